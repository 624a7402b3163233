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
