# Third-party libraries as imported targets with one set of names for both builds:
#   qn::pcre2 qn::freetype qn::json qn::highwayhash qn::stb qn::glfw qn::imgui qn::opengl
# Linux takes Debian's -dev packages; the Windows build takes the prefix that
# scripts/build-windows-deps.sh fills from Debian's source packages.

if(MINGW)
  include(QnDependenciesWindows)
  return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(QN_PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
add_library(qn::pcre2 ALIAS PkgConfig::QN_PCRE2)

find_package(Freetype REQUIRED)
add_library(qn::freetype ALIAS Freetype::Freetype)

find_package(nlohmann_json 3.11 REQUIRED)
add_library(qn::json ALIAS nlohmann_json::nlohmann_json)

add_library(qn_highwayhash INTERFACE)
find_path(QN_HIGHWAYHASH_INCLUDE highwayhash/sip_hash.h REQUIRED)
target_include_directories(qn_highwayhash SYSTEM INTERFACE ${QN_HIGHWAYHASH_INCLUDE})
add_library(qn::highwayhash ALIAS qn_highwayhash)

add_library(qn_stb INTERFACE)
find_path(QN_STB_INCLUDE stb_image.h PATH_SUFFIXES stb REQUIRED)
target_include_directories(qn_stb SYSTEM INTERFACE ${QN_STB_INCLUDE})
add_library(qn::stb ALIAS qn_stb)

pkg_check_modules(QN_GLFW IMPORTED_TARGET glfw3)
pkg_check_modules(QN_IMGUI IMPORTED_TARGET imgui)
find_package(OpenGL)
if(QN_GLFW_FOUND AND QN_IMGUI_FOUND AND OpenGL_FOUND)
  add_library(qn::glfw ALIAS PkgConfig::QN_GLFW)
  add_library(qn_imgui INTERFACE)
  target_link_libraries(qn_imgui INTERFACE PkgConfig::QN_IMGUI qn::freetype)
  add_library(qn::imgui ALIAS qn_imgui)
  add_library(qn::opengl ALIAS OpenGL::GL)
  set(QN_HAVE_GUI ON)
endif()

find_package(GTest)
find_package(benchmark QUIET)
find_package(Threads REQUIRED)
