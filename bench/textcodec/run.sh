#!/usr/bin/env bash
# Builds the release preset, generates the inputs (and 64 MiB of UTF-16 in both byte
# orders from them), times iconv (and tr for CRLF) on the same files, then runs the
# decoder throughput benchmark (the program's own operator new gives large blocks huge
# pages, as in the editor) and the start-up reader's chain (read, decode, hash, count
# lines) per file, each run a fresh process. With QN_BENCH_BEFORE_BUILD set to the
# release build folder of an earlier commit, its throughput run comes first and its
# chain runs are interleaved with this build's, for a before/after table in one run.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
repo=$root
bench_prepare bench_textcodec
cmake --build "$repo/build/linux-release" --target qn_bench_reader_chain >/dev/null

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
before=${QN_BENCH_BEFORE_BUILD:-}
status=0

# 64 MiB of UTF-16 in both byte orders, made from the generated 32 MiB text.
python3 - "$data" <<'PYEOF'
import os, sys
d = sys.argv[1]
src = open(os.path.join(d, "utf16le_32m.txt"), "rb").read()[2:]
le = (src * 2)[: (64 << 20) - 2]
be = bytes(b for pair in zip(le[1::2], le[0::2]) for b in pair)
for name, data in (("utf16le_64m.txt", b"\xff\xfe" + le), ("utf16be_64m.txt", b"\xfe\xff" + be)):
    path = os.path.join(d, name)
    if not os.path.exists(path) or os.path.getsize(path) != len(data):
        open(path, "wb").write(data)
PYEOF

# The throughput bench of an earlier build first, then this build's, when one is given.
if [ -n "$before" ]; then
  echo "=== before ($before)"
  "$before/bench/textcodec/bench_textcodec" "$data" "${peers[@]}" || true
  echo
fi
echo "=== after (this build)"
"$bench" "$data" "${peers[@]}" || status=$?

chain="$repo/build/linux-release/bench/textcodec/qn_bench_reader_chain"
rounds=${QN_BENCH_ROUNDS:-7}
results=$(mktemp)
for _ in $(seq "$rounds"); do
  for file in code_64m.c crlf_64m.txt cp1252_64m.txt utf16le_64m.txt utf16be_64m.txt; do
    for build in after ${before:+before}; do
      bin=$chain
      [ "$build" = before ] && bin="$before/bench/textcodec/qn_bench_reader_chain"
      echo "$build $file $("$bin" "$data/$file")" >>"$results"
    done
  done
done
echo
echo "=== start-up reader chain, median of $rounds fresh processes (ms)"
printf '%-16s %-7s %8s %8s %8s %8s %8s\n' file build read decode hash lines total
sort -k2,2 -k1,1r "$results" | awk '
  function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return a[int((n + 1) / 2)]
  }
  { key = $2 " " $1; keys[key] = 1
    for (k = 3; k <= 11; k += 2) v[key, $k] = v[key, $k] " " $(k + 1) }
  END {
    for (key in keys) {
      split(key, kb, " ")
      printf "%-16s %-7s %8.1f %8.1f %8.1f %8.1f %8.1f\n", kb[1], kb[2], median(v[key, "read"]),
             median(v[key, "decode"]), median(v[key, "hash"]), median(v[key, "lines"]), median(v[key, "total"])
    }
  }' | sort
rm -f "$results"
exit "$status"
