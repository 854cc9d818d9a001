#!/usr/bin/env bash
# Types characters above U+FFFF into the real editor in an X display (scripts/with-display.sh gives
# one) and checks the saved file byte for byte. Usage: unicode_typing_e2e.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/window_helpers.sh"
isolated_session

echo "--- an emoji, a Gothic letter and a Latin letter typed, then saved"
: >"$work/typed.txt"
"$program" "$work/typed.txt" & pid=$!
win=$(wait_for_window $pid 20) || fail "no window"
sleep 0.5
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
sleep 0.3
# One character per call, with time to spare: xdotool lends each one a spare key code
# and takes it back afterwards, and a key event the editor reads only after that (or
# after the next character took the code over) would give no character at all.
for ch in "😀" "𐍈" "ä"; do
  xdotool type --delay 250 "$ch"
  sleep 0.4
done
wait_for_title "$win" "• typed.txt*" 5 || fail "the typed tab is not marked modified"
# Ctrl held a while around the key: a modifier let go within the frame of the key's tap
# is not seen with it.
xdotool keydown ctrl; sleep 0.2; xdotool key s; sleep 0.2; xdotool keyup ctrl
wait_for_title "$win" "typed.txt*" 5 || fail "the tab was not saved"
printf '\xF0\x9F\x98\x80\xF0\x90\x8D\x88\xC3\xA4' >"$work/expected.txt"
cmp "$work/typed.txt" "$work/expected.txt" ||
  fail "saved bytes: $(od -An -tx1 "$work/typed.txt")"
kill $pid; wait $pid 2>/dev/null || true
echo "all end-to-end checks passed"
