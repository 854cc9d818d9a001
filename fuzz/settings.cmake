# The settings.json reader over arbitrary bytes, with the written form read back.
qn_add_fuzzer(settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_fuzz.cpp LIBS qn_app)
