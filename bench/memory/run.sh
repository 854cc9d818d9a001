#!/usr/bin/env bash
# Opens a 3.2 MiB file, types two characters, deletes them and closes the tab, 200 times
# in one headless window, and prints the resident memory after 20 and after 200 cycles
# (the goal: within 10 %), then what closing a tab after pasting 8 MiB gives back.
# Usage: bench/memory/run.sh [CYCLES]   (QN_BENCH_DATA: folder of the inputs, /tmp/qn-bench)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
bench_prepare qn_bench_tab_cycles

# 3.2 MiB of the C-like stream, cut at a line end.
file=$data/code_3_2m.c
if [ ! -f "$file" ]; then
  head -c 3355443 "$data/code_64m.c" | sed '$d' > "$file"
fi
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
APPDATA=$config "$root/build/linux-release/bench/memory/qn_bench_tab_cycles" "$file" "${1:-200}"
