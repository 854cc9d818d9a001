#!/usr/bin/env bash
# On a German (QWERTZ) keyboard layout the shortcuts follow the printed letters: Ctrl+Z
# on the key labelled Z undoes, Ctrl+Y redoes, Alt+Z wraps, and the main keyboard's plus
# and minus keys zoom. xdotool presses the key that carries a character in the current
# layout, so "ctrl+z" is the physical key that US keyboards label Y.
# Usage: layout_shortcuts_e2e.sh PROGRAM (inside an X display of its own, from scripts/with-display.sh)
set -euo pipefail
program=$1
source "$(dirname "$0")/window_helpers.sh"
isolated_session
settings=$APPDATA/Quillnote/settings.json

# Presses key $2 while modifier $1 is held a while on both sides, as a person does.
chord() {
  xdotool keydown "$1"
  sleep 0.2
  xdotool key "$2"
  sleep 0.2
  xdotool keyup "$1"
}

# Presses key $2 while modifier $1 is held. The modifier is held a while on both sides:
# a modifier let go within the same frame as the key's tap is not seen with it (each
# frame sees one state of the keys), which a busy machine would otherwise turn into a
# missed shortcut.
chord() {
  xdotool keydown "$1"
  sleep 0.2
  xdotool key "$2"
  sleep 0.2
  xdotool keyup "$1"
}

# Prints settings.json's value of field $1, empty while there is none.
setting() { grep -o "\"$1\": *[^,}]*" "$settings" 2>/dev/null | sed 's/.*: *//' || true; }

# Waits up to 5 seconds for setting $1 to read $2.
wait_for_setting() {
  for _ in $(seq 50); do
    [ "$(setting "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  echo "last $1: $(setting "$1")" >&2
  return 1
}

"$program" & pid=$!
win=$(wait_for_window $pid 20) || fail "no window"
# Set while the editor is connected: the X server resets its keymap once the last
# client leaves.
setxkbmap de
setxkbmap -query | grep -q '^layout: *de$' || fail "the German layout could not be set"
sleep 1
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
sleep 0.3

echo "--- Ctrl+Z and Ctrl+Y on the keys labelled Z and Y"
xdotool type --delay 30 "Hallo"
wait_for_title "$win" "• new 1 – Quillnote" 5 || fail "the typed tab is not marked modified"
chord ctrl z
wait_for_title "$win" "new 1 – Quillnote" 5 || fail "Ctrl+Z did not undo the typing"
chord ctrl y
wait_for_title "$win" "• new 1 – Quillnote" 5 || fail "Ctrl+Y did not redo the typing"

echo "--- Ctrl+Plus and Ctrl+Minus of the main keyboard zoom"
chord ctrl plus
wait_for_setting font_size 15.0 || fail "Ctrl+Plus did not zoom in"
chord ctrl minus
wait_for_setting font_size 14.0 || fail "Ctrl+Minus did not zoom out"

echo "--- Alt+Z on the key labelled Z wraps"
chord alt z
wait_for_setting wrap true || fail "Alt+Z did not turn word wrap on"
kill $pid; wait $pid 2>/dev/null || true
echo "all layout shortcut checks passed"
