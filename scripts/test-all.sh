#!/usr/bin/env bash
# Installs what is needed, builds every target of both builds and runs every test:
# the Linux suite natively (release and ASan+UBSan), the fuzz targets briefly, and the
# Windows test executables under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh
jobs=$(nproc)

stage() { printf '\n=== %s (%s)\n' "$1" "$(date +%T)"; }

stage "Format and house rules"
bash scripts/check-format.sh
bash scripts/check-house-rules.sh

stage "Layers"
bash scripts/include-graph.sh --check

stage "Linux release: build"
cmake --preset linux-release >/dev/null
cmake --build build/linux-release -j "$jobs"
stage "Linux release: tests"
ctest --preset linux-release -j "$jobs"

stage "Linux ASan+UBSan: build"
cmake --preset linux-asan >/dev/null
cmake --build build/linux-asan -j "$jobs"
stage "Linux ASan+UBSan: tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset linux-asan -j "$jobs"

stage "Fuzz targets"
cmake --preset linux-fuzz >/dev/null
cmake --build build/linux-fuzz -j "$jobs"
bash scripts/run-fuzzers.sh build/linux-fuzz "${QN_FUZZ_SECONDS:-20}"

stage "Windows x64"
bash scripts/test-windows.sh

stage "All tests passed"
