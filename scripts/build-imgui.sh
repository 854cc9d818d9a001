#!/usr/bin/env bash
# Builds Dear ImGui 1.86 from Debian's source package into a prefix, for the Linux build
# (native compiler) or the Windows build (MinGW-w64): the same pieces as Debian's
# libimgui.a that the editor can use (the core, the std::string helpers, FreeType glyphs,
# the GLFW and OpenGL 3 backends), with 32-bit ImWchar so that every Unicode character
# can be typed and drawn. Debian's own package is built with 16-bit ImWchar.
#
# Usage: build-imgui.sh linux|windows PREFIX
# PREFIX gets include/imgui (with backends/) and lib/libimgui.a. The Windows build
# expects FreeType and GLFW in PREFIX already (scripts/build-windows-deps.sh). A stamp
# naming this recipe makes a finished prefix instant; a lock serialises builders.
set -euo pipefail
target=${1:?usage: build-imgui.sh linux|windows PREFIX}
prefix=${2:?usage: build-imgui.sh linux|windows PREFIX}
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")

case "$target" in
  linux)
    cxx=${QN_IMGUI_CXX:-g++}
    ar=${QN_IMGUI_AR:-ar}
    dep_flags=($(pkg-config --cflags freetype2 glfw3))
    pic=-fPIC
    ;;
  windows)
    cxx=x86_64-w64-mingw32-g++-posix
    ar=x86_64-w64-mingw32-ar
    dep_flags=(-I"$prefix/include" -I"$prefix/include/freetype2")
    pic=
    ;;
  *)
    echo "build-imgui.sh: unknown target '$target' (linux or windows)" >&2
    exit 2
    ;;
esac

mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd -P)
# The script empties parts of its prefix and edits the headers it installs there: a
# system folder (where Debian's libimgui-dev lives) must never be one.
case "$prefix" in
  / | /usr | /usr/* | /etc | /etc/* | /opt | /var | /var/*)
    echo "build-imgui.sh: refusing the system folder '$prefix' as prefix" >&2
    exit 2
    ;;
esac
recipe_id=$( (cat "$script"; echo "$target") | sha256sum | cut -c1-16)
stamp=$prefix/.imgui-built-$recipe_id
[ -f "$stamp" ] && exit 0

exec 8>"$prefix/.imgui.lock"
flock 8
[ -f "$stamp" ] && exit 0

log() { printf '[imgui %s %s] %s\n' "$target" "$(date +%T)" "$*"; }
work=$prefix/imgui-work
rm -rf "$work" "$prefix/include/imgui" "$prefix/lib/libimgui.a" "$prefix"/.imgui-built-*
mkdir -p "$work/src" "$work/obj" "$prefix/include/imgui/backends" "$prefix/lib"

log "fetching the Debian source of imgui"
(cd "$work/src" && apt-get source -qq imgui >/dev/null 2>"$work/apt.log") || {
  cat "$work/apt.log" >&2
  echo "apt-get source imgui failed; is a deb-src line present (scripts/setup-debian.sh adds one)?" >&2
  exit 1
}
imgui=$(ls -d "$work/src"/imgui-*/ 2>/dev/null | head -1)
[ -n "$imgui" ] && [ -f "$imgui/imgui.h" ] || { echo "imgui source missing after apt-get source" >&2; exit 1; }
version=$(sed -n 's/^#define IMGUI_VERSION *"\(.*\)"/\1/p' "$imgui/imgui.h")
[ "$version" = "1.86" ] || { echo "expected Dear ImGui 1.86, the source is '$version'" >&2; exit 1; }

# The headers carry the build's configuration: a unit compiled without
# IMGUI_USE_WCHAR32 would see a 16-bit ImWchar and disagree with the library about the
# layout of ImFont, ImGuiIO and every glyph range, so it must not compile at all.
inc=$prefix/include/imgui
cp "$imgui"/*.h "$imgui"/misc/cpp/*.h "$imgui"/misc/freetype/*.h "$inc/"
cp "$imgui"/backends/*.h "$inc/backends/"
config=$work/imconfig.h
cp "$imgui/imconfig.h" "$config"
cat >>"$config" <<'CONFIG'

// Quillnote: this Dear ImGui is built with 32-bit ImWchar (every Unicode plane).
#ifndef IMGUI_USE_WCHAR32
#error "Dear ImGui in this prefix is built with IMGUI_USE_WCHAR32: compile every unit that includes it with that definition (the qn::imgui target does)"
#endif
CONFIG
rm -f "$inc/imconfig.h"
mv "$config" "$inc/imconfig.h"

log "compiling with $cxx"
sources=("$imgui"/imgui.cpp "$imgui"/imgui_draw.cpp "$imgui"/imgui_tables.cpp
  "$imgui"/imgui_widgets.cpp "$imgui"/imgui_demo.cpp "$imgui"/misc/cpp/imgui_stdlib.cpp
  "$imgui"/misc/freetype/imgui_freetype.cpp
  "$imgui"/backends/imgui_impl_glfw.cpp "$imgui"/backends/imgui_impl_opengl3.cpp)
objects=()
pids=()
for s in "${sources[@]}"; do
  o=$work/obj/$(basename "${s%.cpp}").o
  objects+=("$o")
  $cxx -O2 -w -std=c++17 $pic -DIMGUI_USE_WCHAR32 -I"$imgui" -I"$inc" "${dep_flags[@]}" \
    -c "$s" -o "$o" 2>"$o.log" &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || { cat "${objects[$i]}.log" >&2; failed=1; }
done
[ "$failed" = 0 ] || { echo "compiling Dear ImGui failed" >&2; exit 1; }
"$ar" rcs "$prefix/lib/libimgui.a" "${objects[@]}"

rm -rf "$work"
touch "$stamp"
log "done: $prefix"
