#!/usr/bin/env bash
# Drives the real editor in an X display (scripts/with-display.sh gives one): see editor_e2e's CMake
# entry. Usage: editor_e2e.sh PROGRAM SCREENSHOT_DIR
set -euo pipefail
program=$1
shots=$2
mkdir -p "$shots"
source "$(dirname "$0")/window_helpers.sh"
isolated_session
config=$APPDATA/Quillnote

echo "--- typing survives a kill"
"$program" & pid=$!
win=$(wait_for_window $pid 20) || fail "no window"
sleep 0.5
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
sleep 0.3
xdotool type --delay 30 "Hello from the keyboard"
xdotool key Return
xdotool type --delay 30 "second line"
wait_for_title "$win" "• new 1 – Quillnote" 5 || fail "the typed tab is not marked modified"
sleep 4
kill -9 $pid
wait $pid 2>/dev/null || true
backup=$(grep -l "second line" "$config"/backup/*.txt 2>/dev/null | head -n 1 || true)
[ -n "$backup" ] || fail "the typed text is not in a backup file"
grep -q "Hello from the keyboard" "$backup" || fail "the first line is missing from the backup"

"$program" & pid=$!
win=$(wait_for_window $pid 20) || fail "no window after the restart"
wait_for_title "$win" "• new 1 – Quillnote" 5 || fail "the restored tab is not the unsaved typed one"
grep -q "second line" "$backup" || fail "the backup was lost after the restart"

echo "--- a later start hands its file to the running window"
mkdir -p "$work/docs"
printf 'handed over\n' > "$work/docs/handed.txt"
start=$(date +%s%N)
(cd "$work/docs" && "$program" handed.txt) || fail "the later start did not exit 0"
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "later start: ${elapsed_ms} ms"
[ "$elapsed_ms" -lt 1000 ] || fail "the later start took ${elapsed_ms} ms"
wait_for_title "$win" "handed.txt ($work/docs) – Quillnote" 5 || fail "the running window did not open the file"
[ "$(xdotool search --name Quillnote 2>/dev/null | wc -l)" -ge 1 ] || fail "window gone"

echo "--- a file name that is not UTF-8 crosses the hand-off as the system's bytes"
latin1="$work/docs/caf$(printf '\xe9').txt"
printf 'latin-1 name\n' > "$latin1"
"$program" "$latin1" || fail "the later start with a Latin-1 name did not exit 0"
wait_for_title "$win" "caf*.txt ($work/docs) – Quillnote" 5 || fail "the running window did not open the Latin-1 name"
kill $pid; wait $pid 2>/dev/null || true

echo "--- a FIFO argument: the window opens and tells why the FIFO was not opened"
mkfifo "$work/docs/pipe.txt"
fifo_env=(APPDATA="$work/fifo/appdata" LOCALAPPDATA="$work/fifo/local")
env "${fifo_env[@]}" "$program" "$work/docs/handed.txt" & pid=$!
win=$(wait_for_window $pid 20) || fail "no window for the reference picture"
wait_for_title "$win" "handed.txt ($work/docs) – Quillnote" 5 || fail "the reference start did not open its file"
sleep 0.5
import -window "$win" "$work/without-message.png"
kill $pid; wait $pid 2>/dev/null || true
env "${fifo_env[@]}" "$program" "$work/docs/pipe.txt" "$work/docs/handed.txt" & pid=$!
win=$(wait_for_window $pid 20) || fail "no window: the start waits on the FIFO"
wait_for_title "$win" "handed.txt ($work/docs) – Quillnote" 5 || fail "the start did not go on past the FIFO"
sleep 0.5
import -window "$win" "$shots/fifo-argument.png"
# The message box dims the whole window behind it: most pixels differ from the picture
# of the same start without the FIFO.
differing=$(compare -metric AE "$work/without-message.png" "$shots/fifo-argument.png" null: 2>&1 || true)
awk -v n="${differing%% *}" 'BEGIN { exit !(n > 20000) }' || fail "no message box ($differing pixels differ)"
echo "picture: $shots/fifo-argument.png ($differing pixels differ)"
kill $pid; wait $pid 2>/dev/null || true

echo "--- demo window picture"
QUILLNOTE_DEMO=csv PUBLIC=$work/demo "$program" & pid=$!
win=$(wait_for_window $pid 20) || fail "no demo window"
sleep 1.5
if command -v import >/dev/null; then
  import -window root "$shots/demo-window.png" && echo "picture: $shots/demo-window.png"
fi
kill $pid; wait $pid 2>/dev/null || true
echo "all end-to-end checks passed"
