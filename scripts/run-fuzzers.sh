#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time, starting from its
# seed corpus in fuzz/corpus/<target>. Usage: run-fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
build=${1:?build folder}
seconds=${2:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
found=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  found=1
  name=$(basename "$target")
  work=$(mktemp -d)
  seeds="$root/fuzz/corpus/${name#fuzz_}"
  dirs=("$work")
  [ -d "$seeds" ] && dirs+=("$seeds")
  echo "--- $name for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=0 -artifact_prefix="$work/" "${dirs[@]}" >"$work.log" 2>&1 || { tail -n 60 "$work.log"; exit 1; }
  tail -n 1 "$work.log"
  rm -rf "$work" "$work.log"
done
[ "$found" = 1 ] || echo "(no fuzz targets built)"
