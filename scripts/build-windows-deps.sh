#!/usr/bin/env bash
# Builds the third-party libraries of the Windows build with MinGW-w64 into one prefix:
# PCRE2, FreeType and GLFW from Debian's source packages (Debian ships no MinGW builds
# of them), Dear ImGui through scripts/build-imgui.sh (the recipe the Linux build uses
# too), GoogleTest from /usr/src/googletest, and the header-only libraries copied from
# the installed Debian packages.
#
# Prefix: $QN_WIN_DEPS_PREFIX, else build/windows-deps. Several worktrees may share
# one prefix; a lock serialises builders and a stamp makes a finished prefix instant.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

prefix=${QN_WIN_DEPS_PREFIX:-$root/build/windows-deps}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
# The script empties its prefix before a rebuild: never do that to a folder it did not make.
if [ ! -f "$prefix/.qn-windows-deps" ]; then
  if [ -n "$(ls -A "$prefix")" ]; then
    echo "$prefix is not empty and was not made by $0; choose another QN_WIN_DEPS_PREFIX" >&2
    exit 1
  fi
  touch "$prefix/.qn-windows-deps"
fi

# The stamp names the recipe: change the recipe and every prefix rebuilds.
recipe_id=$( (cat "$0" "$root/scripts/build-imgui.sh" "$root/cmake/toolchain-mingw64.cmake") | sha256sum | cut -c1-16)
stamp=$prefix/.built-$recipe_id
[ -f "$stamp" ] && exit 0

exec 9>"$prefix/.lock"
flock 9
[ -f "$stamp" ] && exit 0

log() { printf '[windows-deps %s] %s\n' "$(date +%T)" "$*"; }
jobs=$(nproc)
toolchain=$root/cmake/toolchain-mingw64.cmake
src=$prefix/src
work=$prefix/work
find "$prefix" -mindepth 1 -maxdepth 1 ! -name .lock ! -name .qn-windows-deps -exec rm -rf {} +
mkdir -p "$src" "$work" "$prefix/include" "$prefix/lib"

fetch() {  # fetch <source package[=version]> <folder glob>
  (cd "$src" && apt-get source -qq "$1" >/dev/null 2>"$src/$2.apt.log") || {
    cat "$src/$2.apt.log" >&2
    echo "apt-get source $1 failed; is a deb-src line present (scripts/setup-debian.sh adds one)?" >&2
    exit 1
  }
}

cmake_build() {  # cmake_build <name> <source dir> <cmake options...>
  local name=$1 dir=$2
  shift 2
  cmake -S "$dir" -B "$work/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DBUILD_SHARED_LIBS=OFF -DQN_WIN_DEPS_PREFIX="$prefix" "$@" >"$work/$name.configure.log" 2>&1 ||
    { cat "$work/$name.configure.log" >&2; exit 1; }
  cmake --build "$work/$name" -j "$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -50 "$work/$name.build.log" >&2; exit 1; }
  cmake --install "$work/$name" >"$work/$name.install.log" 2>&1 ||
    { cat "$work/$name.install.log" >&2; exit 1; }
}

log "fetching Debian sources"
fetch pcre2=10.42-1 pcre2 &
fetch freetype freetype &
fetch glfw3 glfw3 &
wait
for f in pcre2 freetype glfw3; do
  ls -d "$src/$f"-*/ >/dev/null 2>&1 || { echo "source of $f missing" >&2; exit 1; }
done
dir_of() { ls -d "$src/$1"-*/ | head -1; }

log "building PCRE2, FreeType, GLFW, GoogleTest"
cmake_build pcre2 "$(dir_of pcre2)" -DBUILD_STATIC_LIBS=ON -DPCRE2_SUPPORT_JIT=ON \
  -DPCRE2_BUILD_TESTS=OFF -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_SUPPORT_LIBREADLINE=OFF \
  -DPCRE2_SUPPORT_LIBEDIT=OFF -DPCRE2_SUPPORT_LIBZ=OFF -DPCRE2_SUPPORT_LIBBZ2=OFF &
p1=$!
cmake_build freetype "$(dir_of freetype)" -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE \
  -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE &
p2=$!
cmake_build glfw "$(dir_of glfw3)" -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF \
  -DGLFW_BUILD_DOCS=OFF -DGLFW_INSTALL=ON &
p3=$!
cmake_build googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON &
p4=$!
for p in $p1 $p2 $p3 $p4; do wait "$p"; done

log "building Dear ImGui"
bash "$root/scripts/build-imgui.sh" windows "$prefix"

log "copying header-only libraries"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/include/highwayhash "$prefix/include/"
mkdir -p "$prefix/include/stb"
cp /usr/include/stb/*.h "$prefix/include/stb/"

for f in lib/libpcre2-8.a lib/libfreetype.a lib/libglfw3.a lib/libimgui.a lib/libgtest.a \
  lib/libgtest_main.a include/pcre2.h include/GLFW/glfw3.h include/nlohmann/json.hpp \
  include/highwayhash/sip_hash.h include/stb/stb_image.h; do
  [ -f "$prefix/$f" ] || { echo "windows deps: $prefix/$f missing after build" >&2; exit 1; }
done
rm -rf "$work" "$src"
touch "$stamp"
log "done: $prefix"
