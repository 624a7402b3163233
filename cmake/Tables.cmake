# The table tool (tools/tabletool), the table file it builds from data/tables into the bundle folder,
# and the libFuzzer target of the table reader. Included from tools/tabletool/CMakeLists.txt.
set(QUENDRA_TABLETOOL_DIR ${CMAKE_SOURCE_DIR}/tools/tabletool)

file(GLOB QUENDRA_TABLETOOL_SRCS CONFIGURE_DEPENDS ${QUENDRA_TABLETOOL_DIR}/*.cpp)
list(REMOVE_ITEM QUENDRA_TABLETOOL_SRCS ${QUENDRA_TABLETOOL_DIR}/main.cpp)
# The tool's code as a library, so the table tests drive it in-process.
add_library(tabletool_core STATIC ${QUENDRA_TABLETOOL_SRCS})
target_include_directories(tabletool_core PUBLIC ${QUENDRA_TABLETOOL_DIR} ${CMAKE_SOURCE_DIR}/src)
target_compile_options(tabletool_core PRIVATE ${QUENDRA_WARNINGS})
target_link_libraries(tabletool_core PUBLIC quendra_tables nlohmann_json::nlohmann_json)

add_executable(tabletool ${QUENDRA_TABLETOOL_DIR}/main.cpp)
target_compile_options(tabletool PRIVATE ${QUENDRA_WARNINGS})
target_link_libraries(tabletool PRIVATE tabletool_core)

# data/tables -> bundle/Assets/Game/GameRes/Texts/TableBytes/Table.bytes, rebuilt when a source or
# the tool changes. The tool refuses to write a file that fails lint, which fails the build.
set(QUENDRA_TABLE_BYTES ${QUENDRA_BUNDLE_DIR}/Assets/Game/GameRes/Texts/TableBytes/Table.bytes)
file(GLOB_RECURSE QUENDRA_TABLE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/data/tables/*.json ${CMAKE_SOURCE_DIR}/data/tables/*.csv)
add_custom_command(
  OUTPUT ${QUENDRA_TABLE_BYTES}
  COMMAND tabletool build ${CMAKE_SOURCE_DIR}/data/tables ${QUENDRA_TABLE_BYTES}
  DEPENDS tabletool ${QUENDRA_TABLE_SOURCES}
  COMMENT "Building the table file from data/tables"
  VERBATIM)
add_custom_target(tables_bytes ALL DEPENDS ${QUENDRA_TABLE_BYTES})
add_dependencies(bundle tables_bytes)

# The table tests and benchmark are declared after this file; link them once they exist.
function(quendra_tables_link_late)
  if(TARGET tables_tests)
    target_link_libraries(tables_tests PRIVATE tabletool_core)
    add_dependencies(tables_tests tables_bytes)
  endif()
  if(TARGET bench_tables_bench)
    target_link_libraries(bench_tables_bench PRIVATE tabletool_core)
    add_dependencies(bench_tables_bench tables_bytes)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quendra_tables_link_late)

# libFuzzer target of the reader: clang only, on request. The reader's sources are compiled into it
# so that they carry the fuzzer's coverage instrumentation.
if(QUENDRA_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(table_reader_fuzz
    ${CMAKE_SOURCE_DIR}/tests/tables/fuzz/TableReaderFuzz.cpp
    ${CMAKE_SOURCE_DIR}/src/tables/TableReader.cpp
    ${CMAKE_SOURCE_DIR}/src/tables/TableRows.cpp
    ${CMAKE_SOURCE_DIR}/src/tables/Table.cpp)
  target_include_directories(table_reader_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(table_reader_fuzz PRIVATE ${QUENDRA_WARNINGS} -fsanitize=fuzzer,address,undefined)
  target_link_options(table_reader_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
