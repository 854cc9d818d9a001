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

# Dear ImGui comes from Debian's source package, built by scripts/build-imgui.sh with
# 32-bit ImWchar (Debian's libimgui-dev has 16-bit ImWchar, which turns every character
# above U+FFFF into U+FFFD). Configuring builds it when the prefix lacks it; a finished
# prefix costs nothing. (Not QN_IMGUI_PREFIX: pkg_check_modules(QN_IMGUI) of earlier
# configures left that name in build caches, pointing at /usr.)
set(QN_LINUX_IMGUI_PREFIX "${PROJECT_SOURCE_DIR}/build/imgui-linux" CACHE PATH "Prefix filled by scripts/build-imgui.sh linux")
pkg_check_modules(QN_GLFW IMPORTED_TARGET glfw3)
find_package(OpenGL)
if(QN_GLFW_FOUND AND OpenGL_FOUND)
  execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/build-imgui.sh" linux "${QN_LINUX_IMGUI_PREFIX}"
                  RESULT_VARIABLE qn_imgui_result)
  if(NOT qn_imgui_result EQUAL 0 OR NOT EXISTS "${QN_LINUX_IMGUI_PREFIX}/lib/libimgui.a")
    message(FATAL_ERROR "Dear ImGui could not be built into '${QN_LINUX_IMGUI_PREFIX}' (scripts/build-imgui.sh linux)")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/scripts/build-imgui.sh")
  add_library(qn::glfw ALIAS PkgConfig::QN_GLFW)
  add_library(qn::opengl ALIAS OpenGL::GL)
  add_library(qn_imgui STATIC IMPORTED GLOBAL)
  set_target_properties(qn_imgui PROPERTIES
    IMPORTED_LOCATION "${QN_LINUX_IMGUI_PREFIX}/lib/libimgui.a"
    INTERFACE_INCLUDE_DIRECTORIES "${QN_LINUX_IMGUI_PREFIX}/include/imgui"
    INTERFACE_COMPILE_DEFINITIONS IMGUI_USE_WCHAR32
    INTERFACE_LINK_LIBRARIES "qn::freetype;PkgConfig::QN_GLFW;OpenGL::GL;${CMAKE_DL_LIBS}")
  add_library(qn::imgui ALIAS qn_imgui)
  set(QN_HAVE_GUI ON)
endif()

find_package(GTest)
find_package(benchmark QUIET)
find_package(Threads REQUIRED)
