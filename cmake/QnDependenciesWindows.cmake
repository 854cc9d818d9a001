# The Windows build's third-party libraries, from the prefix that
# scripts/build-windows-deps.sh fills; the same target names as the Linux build.

set(QN_WIN_DEPS_PREFIX "${QN_WIN_DEPS_PREFIX}" CACHE PATH "Prefix filled by scripts/build-windows-deps.sh")
if(NOT EXISTS "${QN_WIN_DEPS_PREFIX}/include/pcre2.h")
  message(FATAL_ERROR "Windows dependencies missing in '${QN_WIN_DEPS_PREFIX}': run scripts/build-windows-deps.sh "
                      "(with the same QN_WIN_DEPS_PREFIX) first")
endif()
set(qn_deps_include "${QN_WIN_DEPS_PREFIX}/include")
set(qn_deps_lib "${QN_WIN_DEPS_PREFIX}/lib")

# qn_win_static_library(<target> <archive> [INCLUDE dirs...] [LINK libs...] [DEFINES defs...])
function(qn_win_static_library target archive)
  cmake_parse_arguments(ARG "" "" "INCLUDE;LINK;DEFINES" ${ARGN})
  if(NOT EXISTS "${qn_deps_lib}/${archive}")
    message(FATAL_ERROR "${qn_deps_lib}/${archive} missing: rerun scripts/build-windows-deps.sh")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${qn_deps_lib}/${archive}")
  if(ARG_INCLUDE)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDE}")
  endif()
  if(ARG_LINK)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LINK}")
  endif()
  if(ARG_DEFINES)
    set_target_properties(${target} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
  endif()
endfunction()

# qn_win_header_library(<target> <include dir>)
function(qn_win_header_library target dir)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dir}")
endfunction()

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

qn_win_static_library(qn::pcre2 libpcre2-8.a INCLUDE "${qn_deps_include}" DEFINES PCRE2_STATIC)
qn_win_static_library(qn::freetype libfreetype.a INCLUDE "${qn_deps_include}/freetype2")
qn_win_header_library(qn::json "${qn_deps_include}")
qn_win_header_library(qn::highwayhash "${qn_deps_include}")
qn_win_header_library(qn::stb "${qn_deps_include}/stb")

qn_win_static_library(GTest::gtest libgtest.a INCLUDE "${qn_deps_include}" LINK Threads::Threads)
qn_win_static_library(GTest::gtest_main libgtest_main.a LINK GTest::gtest)
qn_win_static_library(GTest::gmock libgmock.a LINK GTest::gtest)
qn_win_static_library(GTest::gmock_main libgmock_main.a LINK GTest::gmock)
set(GTest_FOUND ON)
set(GTEST_FOUND ON)

if(EXISTS "${qn_deps_lib}/libglfw3.a" AND EXISTS "${qn_deps_lib}/libimgui.a")
  add_library(qn::opengl INTERFACE IMPORTED GLOBAL)
  set_target_properties(qn::opengl PROPERTIES INTERFACE_LINK_LIBRARIES opengl32)
  qn_win_static_library(qn::glfw libglfw3.a INCLUDE "${qn_deps_include}" LINK "gdi32;user32;shell32")
  # Built by scripts/build-imgui.sh with 32-bit ImWchar; its headers refuse any unit
  # compiled without the same definition.
  qn_win_static_library(qn::imgui libimgui.a INCLUDE "${qn_deps_include}/imgui"
                        LINK "qn::freetype;qn::glfw;qn::opengl;imm32" DEFINES IMGUI_USE_WCHAR32)
  set(QN_HAVE_GUI ON)
endif()
