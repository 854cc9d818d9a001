#!/usr/bin/env bash
# Drives the text area headless over the 64 MiB C-like text (too big to colour, so one
# plain section) and the 2 MiB C file (coloured), and prints: the first frame after
# opening (layout included), the layout alone, the first keystroke, a keystroke at the
# start and in the middle (medians), an unchanged frame, and the galley's bytes per
# text byte; then the editor peers of ../shared/bench/PEERS.md for scale, and the font
# atlas's memory.
# Usage: bench/gui/run.sh   (QN_BENCH_DATA: folder of the inputs, /tmp/qn-bench;
#        QN_BENCH_RUNS: runs per median, default 7)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
runs=${QN_BENCH_RUNS:-7}
bench_prepare qn_bench_gui
cat "$data/code_64m.c" "$data/code_2m.c" >/dev/null  # warm the page cache

bench=$root/build/linux-release/bench/gui/qn_bench_gui
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f "%M" -o /tmp/qn-bench-gui-rss.$$ "$bench" "$data" "$runs"
  rss_kib=$(tail -1 /tmp/qn-bench-gui-rss.$$)
  rm -f /tmp/qn-bench-gui-rss.$$
  echo "peak resident memory of the whole run (both files, their caches, ImGui): $((rss_kib / 1024)) MiB"
else
  "$bench" "$data" "$runs"
fi
echo "targets: a keystroke frame under 16 ms, the first 64 MiB layout well under 500 ms, B/B below 1."
echo
echo "editor peers on the same files (../shared/bench/PEERS.md, under Xvfb, window mapped):"
echo "  geany (Scintilla)        code_64m.c: window after 45 s, still busy, 473 MiB; code_2m.c: 0.8 s, 106 MiB"
echo "  mousepad (GtkSourceView) code_64m.c: window after 3.3 s, busy over 30 s, 471 MiB; code_2m.c: 0.4 s, 71 MiB"
for peer in geany mousepad; do
  command -v "$peer" >/dev/null || echo "  ($peer is not installed here, so it was not measured in this run)"
done
echo
echo "font atlas memory (the editor's font chains, Latin text, then emoji; qn_bench_atlas_memory):"
cmake --build "$root/build/linux-release" --target qn_bench_atlas_memory >/dev/null
"$root/build/linux-release/bench/gui/qn_bench_atlas_memory"
