#!/usr/bin/env bash
# The Windows program under Wine in an X display (scripts/with-display.sh gives one): starts in demo
# mode, shows its window, draws a frame (a picture is kept), and is still running.
# Usage: windows_demo_window.sh QUILLNOTE_EXE WINE_RUN_SCRIPT SCREENSHOT_DIR
set -euo pipefail
exe=$1
wine_run=$2
shots=$3
mkdir -p "$shots"
work=$(mktemp -d)
cleanup() {
  # The window's own process is Wine's, not the launcher's.
  if [ -n "${win:-}" ]; then
    wpid=$(xdotool getwindowpid "$win" 2>/dev/null || true)
    [ -n "$wpid" ] && kill "$wpid" 2>/dev/null || true
  fi
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export QN_WINE_DISPLAY=$DISPLAY QUILLNOTE_DEMO=csv QUILLNOTE_LANG=en
bash "$wine_run" "$exe" >"$work/out.log" 2>&1 &
pid=$!
win=""
for _ in $(seq 600); do
  win=$(xdotool search --onlyvisible --name Quillnote 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/out.log" >&2; fail "the program ended before showing a window"; }
  sleep 0.1
done
[ -n "$win" ] || fail "no window within 60 s"
sleep 3
kill -0 "$pid" 2>/dev/null || fail "the program ended after showing its window"
import -window root "$shots/windows-demo-window.png"
# A drawn frame is mostly the white text area: the picture must not be blank.
mean=$(convert "$shots/windows-demo-window.png" -colorspace Gray -format '%[fx:mean]' info:)
awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' || fail "the window shows nothing (mean brightness $mean)"
title=$(xdotool getwindowname "$win")
[[ "$title" == *"Quillnote"* ]] || fail "unexpected title: $title"
echo "window '$title' drawn; picture: $shots/windows-demo-window.png"
