qn_add_fuzzer(syntax SOURCES ${CMAKE_CURRENT_LIST_DIR}/syntax_fuzz.cpp LIBS qn_syntax qn_platform)
target_include_directories(fuzz_syntax PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests/syntax)
