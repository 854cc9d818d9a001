#!/usr/bin/env bash
# Counts matches over the 64 MiB C-like text for a literal, a case-insensitive literal,
# a whole word and a pattern with groups, then the same kinds over 64 MiB of German
# text (characters outside ASCII, Unicode classes), and in the same run counts the
# same with ripgrep, and prints MB/s with the ratios. ripgrep runs with --count-matches in every
# case (matches, like the find bar; -c would count matching lines).
# Usage: bench/search/run.sh   (QN_BENCH_DATA: folder of the inputs, /tmp/qn-bench;
#        QN_BENCH_RUNS: runs per case, median taken, default 5)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
runs=${QN_BENCH_RUNS:-5}
command -v rg >/dev/null || { echo "ripgrep (rg) is not installed" >&2; exit 1; }
bench_prepare qn_bench_search

# file, then per case: name, query, our flags, ripgrep flags ("-": none)
code_cases=(
  "literal|return|-|-"
  "caseless|return|i|-i"
  "word|return|w|-w"
  "groups|(\\w+)\\s*\\(|r|-"
)
german_cases=(
  "literal|und|-|-"
  "caseless|über|i|-i"
  "word|und|w|-w"
  "groups|(\\w+)\\s*\\(|r|-"
  "umlaut|\\w+ß\\w*|r|-"
)

# Median seconds of $runs runs of ripgrep; its count goes to the file named by $1.
rg_median() {
  local out=$1; shift
  local times=()
  for ((r = 0; r < runs; r++)); do
    local start end
    start=$(date +%s.%N)
    rg "$@" >"$out" || true
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc -l)")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n "$((runs / 2 + 1))p"
}

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT

# Measures one file: $1 the file, the rest its cases.
measure() {
  local file=$1; shift
  local cases=("$@")
  local bytes args=() c name query flags rg_flags ours line count ms our rg_args t rg_count rg_ms rg_mbps ratio
  bytes=$(stat -c %s "$file")
  for c in "${cases[@]}"; do
    IFS='|' read -r name query flags _ <<<"$c"
    args+=("$name" "$query" "$flags")
  done
  cat "$file" >/dev/null  # warm the page cache for both sides
  ours=$("$root/build/linux-release/bench/search/qn_bench_search" "$file" "$runs" "${args[@]}")
  echo "$(basename "$file") ($bytes bytes)"
  printf "%-9s %9s %9s %9s | %9s %9s %9s | %7s\n" case matches "ours ms" "ours MB/s" "rg count" "rg ms" "rg MB/s" "rg/ours"
  for c in "${cases[@]}"; do
    IFS='|' read -r name query _ rg_flags <<<"$c"
    line=$(awk -v k="$name" '$1 == k' <<<"$ours")
    count=$(awk '{print $2}' <<<"$line")
    ms=$(awk '{print $3}' <<<"$line")
    our=$(awk '{print $4}' <<<"$line")
    rg_args=(--count-matches --no-config --no-ignore)
    [ "$rg_flags" != "-" ] && rg_args+=("$rg_flags")
    t=$(rg_median "$tmp" "${rg_args[@]}" -e "$query" "$file")
    rg_count=$(cat "$tmp")
    rg_count=${rg_count:-0}  # no output when nothing matches
    rg_ms=$(echo "scale=1; $t * 1000 / 1" | bc -l)
    rg_mbps=$(echo "scale=0; $bytes / 1000000 / $t" | bc -l)
    ratio=$(echo "scale=2; $rg_mbps / $our" | bc -l)
    printf "%-9s %9s %9s %9s | %9s %9s %9s | %6sx\n" "$name" "$count" "$ms" "$our" "$rg_count" "$rg_ms" "$rg_mbps" "$ratio"
  done
  echo
}

measure "$data/code_64m.c" "${code_cases[@]}"
measure "$data/crlf_64m.txt" "${german_cases[@]}"
echo "ours: compile, check the text, count (text already in memory). rg: whole process, file included."
echo "rg/ours: how many times faster ripgrep is (below 2 meets the target)."
