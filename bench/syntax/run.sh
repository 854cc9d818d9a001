#!/usr/bin/env bash
# Colours a 2 MiB text of every kind with our tokenizers and, in the same run, with
# the GNU source-highlight and highlight programs, and prints MB/s with the ratios.
# Our figures are medians of thread CPU time, beside memchr over the same buffer.
# Usage: bench/syntax/run.sh   (QN_BENCH_DATA: folder of the inputs, /tmp/qn-bench)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
bench_prepare qn_bench_syntax
python3 "$root/bench/syntax/gen_texts.py" "$data/syntax" "$data/log_64m.log"

s=$data/syntax
# kind, input, source-highlight language, highlight language ("-": no such language)
cases=(
  "Batch $s/batch_2m.bat bat bat"
  "Csv $data/csv_2m.csv - -"
  "Ini $s/ini_2m.ini desktop ini"
  "Json $data/json_2m.json json json"
  "Log $s/log_2m.log log -"
  "Markdown $s/md_2m.md - md"
  "PowerShell $s/ps1_2m.ps1 - ps1"
  "Python $s/py_2m.py python python"
  "Shell $s/sh_2m.sh sh sh"
  "Sql $s/sql_2m.sql sql sql"
  "Xml $data/xml_2m.xml xml xml"
  "Html $s/html_2m.html html html"
  "Yaml $s/yaml_2m.yaml - yaml"
  "CLike $data/code_2m.c c c"
  "Css $s/css_2m.css css css"
)

args=()
for c in "${cases[@]}"; do
  read -r kind file _ _ <<<"$c"
  args+=("$kind" "$file")
done
ours=$("$root/build/linux-release/bench/syntax/qn_bench_syntax" "${args[@]}")
echo "$ours"
echo

# Seconds of one run of a command, as a decimal number.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }'
}

mbps() { awk -v b="$1" -v t="$2" 'BEGIN { printf "%.2f", b / 1e6 / t }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0fx", a / b }'; }

# highlight writes its style sheet into the working folder; keep that out of the tree.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs"
printf "%-11s %10s %8s %12s | %12s %9s | %12s %9s\n" kind "ours MB/s" "ours ms" "memchr MB/s" "src-hl MB/s" "ratio" "highlt MB/s" "ratio"
for c in "${cases[@]}"; do
  read -r kind file sh_lang hl_lang <<<"$c"
  bytes=$(stat -c %s "$file")
  line=$(awk -v k="$kind" '$1 == k' <<<"$ours")
  ms=$(awk '{print $4}' <<<"$line")
  our=$(awk '{print $6}' <<<"$line")
  base=$(awk '{print $7}' <<<"$line")
  sh_col="n/a"; sh_ratio="-"; hl_col="n/a"; hl_ratio="-"
  if [ "$sh_lang" != "-" ] && command -v source-highlight >/dev/null; then
    t=$(seconds source-highlight -s "$sh_lang" -f html -i "$file" -o /dev/null)
    sh_col=$(mbps "$bytes" "$t"); sh_ratio=$(ratio "$our" "$sh_col")
  fi
  if [ "$hl_lang" != "-" ] && command -v highlight >/dev/null; then
    t=$(seconds sh -c "highlight -S $hl_lang -O html < '$file'")
    hl_col=$(mbps "$bytes" "$t"); hl_ratio=$(ratio "$our" "$hl_col")
  fi
  printf "%-11s %10s %8s %12s | %12s %9s | %12s %9s\n" "$kind" "$our" "$ms" "$base" "$sh_col" "$sh_ratio" "$hl_col" "$hl_ratio"
done
