#!/usr/bin/env bash
# Opens 64 MiB files with open_path and prints the time beside `cat` and `wc -l` of the
# same files in the same run (the page cache is warm for all of them).
# Usage: bench/app/run.sh   (QN_BENCH_DATA: folder of the inputs, /tmp/qn-bench)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
bench_prepare qn_bench_open
cmake --build "$root/build/linux-release" --target qn_bench_modified_check >/dev/null

files=("$data/code_64m.c" "$data/crlf_64m.txt" "$data/cp1252_64m.txt" "$data/utf16le_32m.txt")
"$root/build/linux-release/bench/app/qn_bench_open" "${files[@]}"
echo
"$root/build/linux-release/bench/app/qn_bench_modified_check" "$data/code_64m.c"
echo

# Median milliseconds of five runs of a command.
median_ms() {
  local times=()
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

printf "%-18s %10s %10s\n" file "cat_ms" "wc_l_ms"
for f in "${files[@]}"; do
  printf "%-18s %10s %10s\n" "$(basename "$f")" "$(median_ms sh -c "cat '$f' > /dev/null")" "$(median_ms wc -l "$f")"
done
