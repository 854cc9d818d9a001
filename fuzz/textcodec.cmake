# Decoding of arbitrary file bytes and the round trip through saving.
qn_add_fuzzer(textcodec SOURCES ${CMAKE_CURRENT_LIST_DIR}/textcodec_fuzz.cpp LIBS qn_textcodec)
# Coverage feedback from inside the decoder, not only from the harness.
target_compile_options(qn_textcodec PRIVATE -fsanitize=fuzzer-no-link)
