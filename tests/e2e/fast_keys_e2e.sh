#!/usr/bin/env bash
# Shortcuts typed faster than frames: Ctrl held over Ctrl+S and a burst of Tabs, let go
# at once, through twelve UTF-8 files with byte-order mark. Every Tab must switch a tab
# and none may become text: the files on disk stay byte for byte what they were.
# Usage: fast_keys_e2e.sh PROGRAM (inside an X display of its own, from scripts/with-display.sh)
set -euo pipefail
program=$1
source "$(dirname "$0")/window_helpers.sh"
isolated_session

mkdir -p "$work/docs" "$work/orig"
files=()
for i in $(seq -w 1 12); do
  printf '\xEF\xBB\xBFline %s\r\nsecond\r\n' "$i" > "$work/docs/f$i.txt"
  cp "$work/docs/f$i.txt" "$work/orig/"
  files+=("$work/docs/f$i.txt")
done

"$program" "${files[@]}" & pid=$!
win=$(wait_for_window $pid 20) || fail "no window"
sleep 0.5
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
sleep 0.3
wait_for_title "$win" "f12.txt (*) – Quillnote" 5 || fail "the last file given is not shown"

# Five bursts of Ctrl+S and n Tabs with a millisecond between the keys, Ctrl let go
# right after the last Tab: 6 + 11 + 4 + 9 + 2 = 32 switches, 8 past f12 of 12 tabs.
moved=0
for n in 6 11 4 9 2; do
  keys=(s)
  for _ in $(seq "$n"); do keys+=(Tab); done
  xdotool keydown ctrl key --delay 1 "${keys[@]}" keyup ctrl
  moved=$(( (moved + n) % 12 ))
  want=$(printf 'f%02d.txt' $(( (11 + moved) % 12 + 1 )))
  wait_for_title "$win" "$want (*) – Quillnote" 5 || fail "a burst of $n Ctrl+Tab did not end on $want"
done
for i in $(seq -w 1 12); do
  cmp "$work/orig/f$i.txt" "$work/docs/f$i.txt" || fail "f$i.txt changed on disk"
done
echo "PASS: fast shortcuts"
