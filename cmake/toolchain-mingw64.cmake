# Cross-build for 64-bit Windows with MinGW-w64. The posix thread model is required:
# the win32 one has no std::thread or std::mutex. Test executables run under Wine
# through scripts/wine-run.sh, which keeps one fixed, headless Wine prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QN_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${QN_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${QN_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

# Static runtime: the executables need no MinGW DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Look for libraries and headers only in the MinGW sysroot and our dependency prefix.
set(QN_WIN_DEPS_PREFIX "$ENV{QN_WIN_DEPS_PREFIX}" CACHE PATH "Prefix filled by scripts/build-windows-deps.sh")
if(NOT QN_WIN_DEPS_PREFIX)
  get_filename_component(QN_WIN_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps" ABSOLUTE)
  set(QN_WIN_DEPS_PREFIX "${QN_WIN_DEPS_PREFIX}" CACHE PATH "" FORCE)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${QN_MINGW_TRIPLET} ${QN_WIN_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

get_filename_component(QN_WINE_RUN "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${QN_WINE_RUN}" CACHE FILEPATH "Runs Windows executables under Wine")
