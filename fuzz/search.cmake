# The match walk, replace-all and replacement expansion over arbitrary patterns and texts.
qn_add_fuzzer(search SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_fuzz.cpp LIBS qn_app qn::pcre2)
