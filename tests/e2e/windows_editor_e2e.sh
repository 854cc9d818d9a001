#!/usr/bin/env bash
# The Windows program end to end under Wine in an X display (scripts/with-display.sh gives one), as a
# user meets it: a UTF-16 LE .reg file exported by regedit and a windows-1252 file
# opened from the command line, typed into and saved byte for byte; the save-as and
# open dialogs with their filters, a typed path and a cancel; typing that survives a
# kill; a later start that hands its file over. A picture of the window is kept.
# Usage: windows_editor_e2e.sh QUILLNOTE_EXE WINE_RUN_SCRIPT DIALOG_PROBE_EXE SCREENSHOT_DIR
set -euo pipefail
exe=$1
wine_run=$2
probe=$3
shots=$4
mkdir -p "$shots"
rm -f "$shots/windows-editor-failure.png"
work=$(mktemp -d)
docs=$work/docs
mkdir -p "$docs" "$work/appdata" "$work/local"
source "$(dirname "$0")/window_helpers.sh"
# A failure keeps a picture of the screen beside the others.
fail() {
  import -window root "$shots/windows-editor-failure.png" 2>/dev/null || true
  echo "FAIL: $* (screen: $shots/windows-editor-failure.png)" >&2
  exit 1
}

export QN_WINE_DISPLAY=$DISPLAY QUILLNOTE_LANG=en APPDATA=$work/appdata LOCALAPPDATA=$work/local
unset QUILLNOTE_DEMO
session=$APPDATA/Quillnote/session.json

cleanup() {
  if [ -n "${wine_pid:-}" ]; then kill -9 "$wine_pid" 2>/dev/null || true; fi
  kill -9 $(jobs -p) 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A Linux path as Windows programs see it through Wine's drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Starts the editor with the given arguments and waits for its window: sets win (the X
# window) and wine_pid (the Linux process that runs Quillnote.exe).
start_editor() {
  bash "$wine_run" "$exe" "$@" >"$work/editor.log" 2>&1 &
  win=""
  for _ in $(seq 300); do
    win=$(xdotool search --onlyvisible --name 'Quillnote$' 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { cat "$work/editor.log" >&2; fail "no window within 30 s"; }
  wine_pid=$(xdotool getwindowpid "$win")
}

# Wine has no window manager here to give focus: focus the window and click into the
# text area.
focus_text() {
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  sleep 0.3
}

# A shortcut with its modifiers held around the key, each step in a frame of its own.
chord() {
  local key=${*: -1} modifiers=("${@:1:$#-1}")
  xdotool keydown "${modifiers[@]}"
  sleep 0.15
  xdotool key "$key"
  sleep 0.15
  xdotool keyup "${modifiers[@]}"
  sleep 0.2
}

type_text() {
  xdotool type --delay 40 "$1"
  sleep 0.2
}

expect_bytes() {  # FILE EXPECTED_FILE WHAT
  cmp -s "$1" "$2" && return 0
  echo "got:" >&2
  xxd "$1" | head -n 8 >&2
  echo "expected:" >&2
  xxd "$2" | head -n 8 >&2
  fail "$3"
}

# Runs the dialog probe on the dialog titled $1; its report goes to $work/probe.txt.
probe_dialog() {
  bash "$wine_run" "$probe" "$1" 10 >"$work/probe.txt" 2>&1 || { cat "$work/probe.txt" >&2; fail "no dialog titled '$1'"; }
  tr -d '\r' <"$work/probe.txt" >"$work/probe.clean"
}

# Clicks the Cancel button of the dialog titled $1, in its bottom right corner (Wine's
# item dialog does not take Escape from a synthetic keyboard).
click_cancel() {
  local dialog geometry
  dialog=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
  geometry=$(xdotool getwindowgeometry --shell "$dialog")
  local x y width height
  x=$(sed -n 's/^X=//p' <<<"$geometry")
  y=$(sed -n 's/^Y=//p' <<<"$geometry")
  width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  xdotool mousemove $((x + width - 40)) $((y + height - 16)) click 1
}

# Waits up to $2 seconds until no window titled $1 is shown.
wait_for_no_window() {
  for _ in $(seq $(($2 * 10))); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}

# The file names of the session's tabs, in order.
session_tabs() {
  python3 -c 'import json, sys
tabs = json.load(open(sys.argv[1], encoding="utf-8"))["tabs"]
print(" ".join(t["path"].split("\\")[-1] if t["path"] else "-" for t in tabs))' "$session"
}

echo "--- files of two encodings from the command line, typed into and saved"
# regedit writes its export as UTF-16 LE with a byte-order mark and CRLF line ends; the
# value's umlauts and the windows-1252 file's accents must come back unchanged when the
# whole text is written again. (Only ASCII is typed: under Wine some letters that
# xdotool types through borrowed keys never reach the editor.)
# The value goes in through a file of our own: an argument would pass through cmd's code
# page on its way in.
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\QuillnoteE2E]\r\n"Greeting"="Grüße"\r\n' |
  iconv -f UTF-8 -t UTF-16 >"$work/import.reg"
bash "$wine_run" regedit.exe /S "$(windows_path "$work/import.reg")"
bash "$wine_run" regedit.exe /E "$(windows_path "$docs/settings.reg")" 'HKEY_CURRENT_USER\Software\QuillnoteE2E'
[ "$(head -c 2 "$docs/settings.reg" | xxd -p)" = "fffe" ] || fail "regedit did not write UTF-16 LE"
iconv -f UTF-16 -t UTF-8 "$docs/settings.reg" | grep -q '"Greeting"="Grüße"' || fail "the export lacks the value"
cp "$docs/settings.reg" "$work/settings.reg.orig"
printf 'Caf\xe9 cr\xe8me\r\nna\xefve\r\n' >"$docs/menu.txt"
cp "$docs/menu.txt" "$work/menu.txt.orig"

start=$(date +%s%N)
start_editor "$(windows_path "$docs/menu.txt")" "$(windows_path "$docs/settings.reg")"
# The last file of the command line is the active tab; the first frame sets the title.
wait_for_title "$win" "settings.reg (*) – Quillnote" 10 || fail "settings.reg is not the active tab"
echo "start to first frame: $(( ($(date +%s%N) - start) / 1000000 )) ms"
xprop -id "$win" _NET_WM_ICON | grep -q "Icon (" || fail "the window has no icon"

focus_text
chord ctrl Home
type_text "; typed line"
xdotool key Return
wait_for_title "$win" "• settings.reg (*) – Quillnote" 5 || fail "typing did not mark the tab modified"
chord ctrl s
wait_for_title "$win" "settings.reg (*) – Quillnote" 5 || fail "Ctrl+S did not save the .reg file"
{
  printf '\xff\xfe'
  printf '; typed line\r\n' | iconv -f UTF-8 -t UTF-16LE
  tail -c +3 "$work/settings.reg.orig"
} >"$work/settings.reg.expected"
expect_bytes "$docs/settings.reg" "$work/settings.reg.expected" "the .reg file is not UTF-16 LE with CRLF and the typed line"

echo "--- save as keeps the tab's encoding and line ending"
chord ctrl shift s
probe_dialog "Save"
grep -qx "edit=settings.reg" "$work/probe.clean" || { cat "$work/probe.clean" >&2; fail "the save dialog does not propose settings.reg"; }
grep -qx "combo=All files|Text file" "$work/probe.clean" || { cat "$work/probe.clean" >&2; fail "the save dialog's filters differ"; }
chord ctrl a
type_text "$(windows_path "$docs/copy.reg")"
xdotool key Return
wait_for_title "$win" "copy.reg (*) – Quillnote" 10 || fail "save as did not name the tab copy.reg"
expect_bytes "$docs/copy.reg" "$work/settings.reg.expected" "save as did not write the tab's encoding and line ending"
expect_bytes "$docs/settings.reg" "$work/settings.reg.expected" "save as touched the old file"

# The first tab of the strip is menu.txt.
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 40)) $((Y + 68)) click 1
wait_for_title "$win" "menu.txt (*) – Quillnote" 5 || fail "a click on the first tab did not show menu.txt"
focus_text
chord ctrl Home
type_text "Typed "
chord ctrl s
wait_for_title "$win" "menu.txt (*) – Quillnote" 5 || fail "Ctrl+S did not save menu.txt"
{ printf 'Typed '; cat "$work/menu.txt.orig"; } >"$work/menu.txt.expected"
expect_bytes "$docs/menu.txt" "$work/menu.txt.expected" "the windows-1252 file is not saved byte for byte"
import -window root "$shots/windows-editor.png"
echo "picture: $shots/windows-editor.png"

echo "--- the open dialog: its filters, a typed path, a cancel"
printf '# Notes\r\n\r\nfirst point\r\n' >"$docs/notes.md"
cp "$docs/notes.md" "$work/notes.md.orig"
chord ctrl o
probe_dialog "Open"
grep -qx "combo=All files|Text files|XML / HTML|Scripts|Configuration" "$work/probe.clean" ||
  { cat "$work/probe.clean" >&2; fail "the open dialog's filters differ"; }
type_text "$(windows_path "$docs/notes.md")"
xdotool key Return
wait_for_title "$win" "notes.md (*) – Quillnote" 10 || fail "the typed path did not open notes.md"
sleep 2  # the session follows within 1.5 s
[ "$(session_tabs)" = "menu.txt copy.reg notes.md" ] || fail "notes.md is not a new tab: $(session_tabs)"

chord ctrl o
probe_dialog "Open"
click_cancel "Open"
wait_for_no_window "Open" 5 || fail "Cancel did not close the open dialog"
sleep 2
wait_for_title "$win" "notes.md (*) – Quillnote" 1 || fail "cancelling the open dialog changed the window"
[ "$(session_tabs)" = "menu.txt copy.reg notes.md" ] || fail "cancelling the open dialog changed the tabs: $(session_tabs)"

echo "--- typing survives a kill"
focus_text
chord ctrl Home
type_text "unsaved words "
wait_for_title "$win" "• notes.md (*) – Quillnote" 5 || fail "typing did not mark notes.md modified"
sleep 4
kill -9 "$wine_pid"
wait_for_no_window ".*Quillnote" 10 || fail "the killed editor's window stays"
wine_pid=""
start_editor
wait_for_title "$win" "• notes.md (*) – Quillnote" 10 || fail "the unsaved tab did not come back"
# Saving the restored tab writes what was typed before the kill.
focus_text
chord ctrl s
wait_for_title "$win" "notes.md (*) – Quillnote" 5 || fail "the restored tab did not save"
{ printf 'unsaved words '; cat "$work/notes.md.orig"; } >"$work/notes.md.expected"
expect_bytes "$docs/notes.md" "$work/notes.md.expected" "the restored tab lost the typed text"

echo "--- a later start hands its file to the running window"
printf 'handed over\r\n' >"$docs/handed.txt"
start=$(date +%s%N)
(cd "$docs" && bash "$wine_run" "$exe" handed.txt) || fail "the later start did not exit 0"
echo "later start: $(( ($(date +%s%N) - start) / 1000000 )) ms"
wait_for_title "$win" "handed.txt (*) – Quillnote" 5 || fail "the running window did not open handed.txt"
[ "$(xdotool search --onlyvisible --name 'Quillnote$' | wc -l)" -eq 1 ] || fail "the later start opened a window of its own"
echo "all Windows end-to-end checks passed"
