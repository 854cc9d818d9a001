# The session.json reader over arbitrary bytes, with the written form read back.
qn_add_fuzzer(session SOURCES ${CMAKE_CURRENT_LIST_DIR}/session_fuzz.cpp LIBS qn_app)
