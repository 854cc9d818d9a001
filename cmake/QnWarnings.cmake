# Warning level and sanitizer flags shared by every target of the project.
add_library(qn_options INTERFACE)
# An ignored Result or Status is an error: a failure is handled, passed on, or dropped
# with a visible (void).
target_compile_options(qn_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
                                            -Werror=unused-result)
# Sources are UTF-8 and so are the program's narrow strings: a literal "ö" is the two
# bytes of its UTF-8 form on every compiler and build.
target_compile_options(qn_options INTERFACE $<$<COMPILE_LANGUAGE:C,CXX>:-finput-charset=UTF-8 -fexec-charset=UTF-8>)
if(QN_SANITIZE)
  target_compile_options(qn_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(qn_options INTERFACE -fsanitize=address,undefined)
endif()
if(QN_FUZZ)
  # Every library of a fuzz build carries coverage and sanitizer instrumentation, so
  # the fuzzers are guided by (and check) the code under test, not only their harness.
  target_compile_options(qn_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(qn_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
endif()
if(MINGW)
  target_compile_definitions(qn_options INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 PCRE2_STATIC)
  target_link_options(qn_options INTERFACE -static -static-libgcc -static-libstdc++)
endif()
