# Lays out the bundle folder from res/ (assets kept as data) and the generated assets.
# Generators append their outputs to QUENDRA_BUNDLE_OUTPUTS through quendra_bundle_output().
file(GLOB_RECURSE QUENDRA_RES_FILES CONFIGURE_DEPENDS ${QUENDRA_RES_DIR}/*)
set(QUENDRA_BUNDLE_STAMP ${CMAKE_BINARY_DIR}/bundle_res.stamp)
add_custom_command(
  OUTPUT ${QUENDRA_BUNDLE_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUENDRA_BUNDLE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QUENDRA_RES_DIR} ${QUENDRA_BUNDLE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${QUENDRA_BUNDLE_STAMP}
  DEPENDS ${QUENDRA_RES_FILES}
  COMMENT "Laying out the asset bundle")
add_custom_target(bundle ALL DEPENDS ${QUENDRA_BUNDLE_STAMP})

# The asset-bundle manager reads this folder unless told otherwise (--bundle, $QUENDRA_BUNDLE_DIR).
if(TARGET quendra_bundle)
  get_target_property(_quendra_bundle_type quendra_bundle TYPE)
  if(NOT _quendra_bundle_type STREQUAL "INTERFACE_LIBRARY")
    target_compile_definitions(quendra_bundle PRIVATE QUENDRA_DEFAULT_BUNDLE_DIR="${QUENDRA_BUNDLE_DIR}")
  endif()
endif()
