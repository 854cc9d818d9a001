#!/usr/bin/env bash
# Builds the release preset, generates the inputs, times iconv (and tr for CRLF) on the
# same files, then runs the decoder benchmark twice: with the C library's default
# allocation (every 64 MiB result lands on fresh 4 KiB pages) and with transparent huge
# pages for large allocations, so the cost of first-touch page faults shows apart.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
repo=$root
bench_prepare bench_textcodec

# Best of three wall-clock runs, in MB/s of input.
peer_mbps() {
  local file=$1; shift
  local size best=0
  size=$(stat -c %s "$file")
  for _ in 1 2 3; do
    local start end
    start=$(date +%s%N)
    "$@" <"$file" >/dev/null
    end=$(date +%s%N)
    local mbps=$(( size * 1000 / (end - start) ))
    (( mbps > best )) && best=$mbps
  done
  echo "$best"
}

peers=(
  "iconv_utf8_code=$(peer_mbps "$data/code_64m.c" iconv -f UTF-8 -t UTF-8)"
  "iconv_utf8_german=$(peer_mbps "$data/crlf_64m.txt" iconv -f UTF-8 -t UTF-8)"
  "iconv_utf16le=$(peer_mbps "$data/utf16le_32m.txt" iconv -f UTF-16LE -t UTF-8)"
  "iconv_cp1252=$(peer_mbps "$data/cp1252_64m.txt" iconv -f CP1252 -t UTF-8)"
  "tr_crlf=$(peer_mbps "$data/crlf_64m.txt" tr -d '\r')"
)
printf 'peers (best of 3): %s\n\n' "${peers[*]}"

bench="$repo/build/linux-release/bench/textcodec/bench_textcodec"
status=0
echo "=== default allocation"
"$bench" "$data" "${peers[@]}" || status=$?
echo
echo "=== GLIBC_TUNABLES=glibc.malloc.hugetlb=1 (transparent huge pages for large blocks)"
GLIBC_TUNABLES=glibc.malloc.hugetlb=1 "$bench" "$data" "${peers[@]}" || status=$?
exit "$status"
