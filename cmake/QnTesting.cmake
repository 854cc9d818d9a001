# qn_add_gtest(<name> SOURCES ... LIBS ...): one GoogleTest executable registered with
# CTest. When cross-building for Windows, CTest runs it through
# CMAKE_CROSSCOMPILING_EMULATOR (wine), so the same sources are tested on both builds.
function(qn_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT QN_BUILD_TESTS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main qn_options qn_test_support)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# Tests that need an X display run under scripts/with-display.sh, whose Xvfb picks a
# free display itself: `xvfb-run -a` lets two tests started at once race for one number.
# Set here, before any area looks for xvfb-run, so every area's find_program keeps it.
find_program(QN_XVFB Xvfb)
if(QN_XVFB)
  set(QN_XVFB_RUN ${PROJECT_SOURCE_DIR}/scripts/with-display.sh CACHE FILEPATH "Runs a command in a private X display" FORCE)
endif()
