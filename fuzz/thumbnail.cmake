# The thumbnail renderer over arbitrary file bytes, extensions and sizes, drawing with
# the test fixture font.
qn_add_fuzzer(thumbnail SOURCES ${CMAKE_CURRENT_LIST_DIR}/thumbnail_fuzz.cpp LIBS qn_thumbnail_render)
target_compile_definitions(fuzz_thumbnail PRIVATE
  QN_FIXTURE_WINDOWS="${PROJECT_SOURCE_DIR}/tests/thumbnail/fixtures/windows")
