# The highlighter's sources are compiled into the target itself, so that they carry
# the coverage and sanitizer instrumentation; linking the plain library would let
# the fuzzer see only the harness and miss out-of-bounds reads inside it.
get_target_property(qn_syntax_sources qn_syntax SOURCES)
get_target_property(qn_syntax_dir qn_syntax SOURCE_DIR)
list(TRANSFORM qn_syntax_sources PREPEND ${qn_syntax_dir}/)
qn_add_fuzzer(syntax SOURCES ${CMAKE_CURRENT_LIST_DIR}/syntax_fuzz.cpp ${qn_syntax_sources} LIBS qn_platform)
target_include_directories(fuzz_syntax PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests/syntax)
