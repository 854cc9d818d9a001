# Decoding of arbitrary file bytes and the round trip through saving.
qn_add_fuzzer(textcodec SOURCES ${CMAKE_CURRENT_LIST_DIR}/textcodec_fuzz.cpp LIBS qn_textcodec)
