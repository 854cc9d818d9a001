#!/usr/bin/env bash
# Builds and runs the thumbnail benchmark (Linux release preset). No peer program
# draws text-file thumbnails here, so it prints our times only.
# Usage: bench/thumbnail/run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cmake --preset linux-release -S "$root" >/dev/null
cmake --build "$root/build/linux-release" --target qn_bench_thumbnail >/dev/null
"$root/build/linux-release/bench/thumbnail/qn_bench_thumbnail"

# A rough reference from the same run: ImageMagick drawing the same first 26 lines in
# one colour into a 200 x 256 bitmap, a whole process per picture as a shell
# extension of its kind would pay.
if command -v convert >/dev/null; then
  lines=$(head -n 26 "$root/tests/thumbnail/samples/ring_buffer.c")
  font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
  start=$(date +%s%N)
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    convert -size 200x256 xc:white -font "$font" -pointsize 5.6 -fill '#23262b' \
      -annotate +18+24 "${lines//%/%%}" bmp:/dev/null
  done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "ImageMagick convert, 26 lines of C at 256 px: %.1f ms wall per picture\n", ns / 10 / 1e6 }'
fi
