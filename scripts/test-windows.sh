#!/usr/bin/env bash
# Builds the Windows x64 targets with MinGW-w64 and runs every test executable under
# Wine, headless. Third-party libraries come from scripts/build-windows-deps.sh (its
# prefix can be shared through QN_WIN_DEPS_PREFIX); Wine runs in one fixed prefix
# (QN_WINEPREFIX, else build/wineprefix), see scripts/wine-run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

export QN_WIN_DEPS_PREFIX=${QN_WIN_DEPS_PREFIX:-$root/build/windows-deps}
step() { printf -- '--- %s (%s)\n' "$1" "$(date +%T)"; }

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres wine wineserver apt-get flock setsid; do
  command -v "$tool" >/dev/null || { echo "test-windows: $tool missing; run scripts/setup-debian.sh" >&2; exit 1; }
done

step "Windows dependencies"
bash scripts/build-windows-deps.sh

step "Windows build"
cmake --preset windows-release -DQN_WIN_DEPS_PREFIX="$QN_WIN_DEPS_PREFIX" >/dev/null
cmake --build build/windows-release -j "$jobs"

step "Wine prefix"
# Created here once, before the tests start in parallel (about 20 s on a fresh machine).
bash scripts/wine-run.sh cmd.exe /c exit

step "Windows tests under Wine"
# Every test of the Windows build registered with CTest runs through wine-run.sh
# (those labelled xvfb in an Xvfb display of their own, scripts/with-display.sh). A few parallel
# runs are enough: Wine is slower than native code, and a test with a time budget (the
# search's one second) must not starve behind a dozen others.
ctest --preset windows-release -j "$(( jobs < 4 ? jobs : 4 ))"
