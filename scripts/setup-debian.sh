#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Safe to run again: apt skips what is already there. Needs root (or sudo).
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

stamp=/var/lib/quillnote-setup.v2
want_windows=1
want_bench=0
for a in "$@"; do
  case "$a" in
    --linux-only) want_windows=0 ;;
    --bench) want_bench=1 ;;
  esac
done

linux_packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates python3
  libglfw3-dev libgl-dev libgl1-mesa-dri dpkg-dev xz-utils
  libpcre2-dev libfreetype-dev nlohmann-json3-dev libhighwayhash-dev libstb-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fontconfig fonts-dejavu-core fonts-material-design-icons-iconfont
  clang libclang-rt-14-dev clang-format
  xvfb xauth xdotool x11-utils x11-xkb-utils imagemagick
  ripgrep source-highlight highlight
  zenity cups-client xdg-utils
  fonts-symbola python3-fonttools
)
# The end-to-end benchmark (bench/e2e): its X probe and the peer editors it compares with.
bench_packages=(
  libx11-dev libxtst-dev libxdamage-dev
  geany mousepad featherpad neovim
)
windows_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  wine wine64
)

# Both builds compile Dear ImGui from Debian's source (32-bit ImWchar); the Windows
# build also GLFW, FreeType and PCRE2.
src_list=/etc/apt/sources.list.d/quillnote-deb-src.sources
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  $SUDO tee "$src_list" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  rm -f "$stamp"
fi

packages=("${linux_packages[@]}")
if [ "$want_windows" = 1 ]; then packages+=("${windows_packages[@]}"); fi
if [ "$want_bench" = 1 ]; then packages+=("${bench_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ ! -f "$stamp" ]; then
  $SUDO apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  $SUDO touch "$stamp" 2>/dev/null || true
fi
