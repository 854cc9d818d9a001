qn_add_fuzzer(instance SOURCES ${CMAKE_CURRENT_LIST_DIR}/instance_fuzz.cpp LIBS qn_instance)
