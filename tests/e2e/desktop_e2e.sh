#!/usr/bin/env bash
# The Linux desktop as a person meets it, on the real program in an X display: the
# toolbar draws Material icons (each button's picture differs from the stand-in symbols
# drawn where no icon font is found), F10 opens the main menu, Tab and Space answer the
# save-changes dialog, and nothing is written to stderr.
# Usage: desktop_e2e.sh PROGRAM SCREENSHOT_DIR
set -euo pipefail
program=$1
shots=$2
mkdir -p "$shots"
source "$(dirname "$0")/window_helpers.sh"
isolated_session
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
unset WINDIR

# The toolbar row of a window picture, as raw RGB bytes.
toolbar_strip() { convert "$1" -crop 0x44+0+0 +repage -depth 8 rgb:"$2"; }

# The desktop entry as the run script installs it; xdg-mime then writes the user's
# choice into this run's config folder.
bash "$(dirname "$0")/../../scripts/install-desktop-entry.sh" "$program"
[ -f "$XDG_DATA_HOME/applications/quillnote.desktop" ] || fail "the desktop entry was not installed"

echo "--- toolbar, menu and dialog by keyboard"
QUILLNOTE_DEMO=txt "$program" 2>"$work/stderr.txt" & pid=$!
win=$(wait_for_window $pid 20) || fail "no window"
wait_for_title "$win" "• notes.txt*" 5 || fail "the demo note is not the modified active tab"
sleep 1
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
import -window "$win" "$work/window.png"
convert "$work/window.png" -crop 0x44+0+0 +repage "$shots/toolbar.png"
echo "picture: $shots/toolbar.png"

xdotool key F10
sleep 0.6
import -window "$win" "$shots/menu.png" && echo "picture: $shots/menu.png"
xdotool key Escape
sleep 0.4

echo "--- the menu's default-editor entry, reached by the arrows, makes Quillnote the default"
xdotool key F10
sleep 0.4
for _ in $(seq 13); do xdotool key Down; sleep 0.12; done
xdotool key Return
for _ in $(seq 30); do grep -qs '^text/plain=quillnote.desktop' "$XDG_CONFIG_HOME/mimeapps.list" && break; sleep 0.1; done
grep -qs '^text/plain=quillnote.desktop' "$XDG_CONFIG_HOME/mimeapps.list" || fail "xdg-mime did not make Quillnote the default"
[ "$(XDG_UTILS_DEBUG_LEVEL=0 xdg-mime query default text/plain)" = quillnote.desktop ] || fail "xdg-mime does not name Quillnote"
sleep 0.3

# The modifier is held around the key, as a person's hand does: one burst of events
# could end before the frame that reads Ctrl.
xdotool keydown ctrl
sleep 0.15
xdotool key w
sleep 0.15
xdotool keyup ctrl
sleep 0.5
xdotool key Tab
sleep 0.2
xdotool key Tab
sleep 0.5
import -window "$win" "$shots/dialog-focus.png" && echo "picture: $shots/dialog-focus.png"
xdotool key space
wait_for_title "$win" "backup.cmd*" 5 || fail "Space on the focused Don't save did not close the note"
[ -s "$work/stderr.txt" ] && { cat "$work/stderr.txt" >&2; fail "the editor wrote to stderr"; }
kill $pid; wait $pid 2>/dev/null || true

echo "--- the same toolbar with the stand-in symbols"
mkdir -p "$work/win/Fonts"
dejavu=/usr/share/fonts/truetype/dejavu
cp "$dejavu/DejaVuSans.ttf" "$work/win/Fonts/segoeui.ttf"
cp "$dejavu/DejaVuSans-Bold.ttf" "$work/win/Fonts/segoeuib.ttf"
cp "$dejavu/DejaVuSansMono.ttf" "$work/win/Fonts/consola.ttf"
WINDIR=$work/win QUILLNOTE_DEMO=txt PUBLIC=$work/public2 "$program" 2>/dev/null & pid=$!
win=$(wait_for_window $pid 20) || fail "no window with the stand-ins"
sleep 1.5
import -window "$win" "$work/stand-ins.png"
convert "$work/stand-ins.png" -crop 0x44+0+0 +repage "$shots/toolbar-stand-ins.png"
kill $pid; wait $pid 2>/dev/null || true

toolbar_strip "$work/window.png" "$work/real.rgb"
toolbar_strip "$work/stand-ins.png" "$work/stand.rgb"
# Columns where the two toolbars differ, grouped into runs: one run per button whose
# picture changed. The menu button shows the logo in both and gives no run.
python3 - "$work/real.rgb" "$work/stand.rgb" <<'PY' || fail "the toolbar does not show Material icons"
import sys
a = open(sys.argv[1], 'rb').read()
b = open(sys.argv[2], 'rb').read()
height = 44
width = len(a) // (height * 3)
assert len(a) == len(b) == width * height * 3, "the two windows differ in size"
differs = [any(a[(y * width + x) * 3:(y * width + x) * 3 + 3] != b[(y * width + x) * 3:(y * width + x) * 3 + 3]
               for y in range(height)) for x in range(width)]
runs, inside, gap = 0, False, 0
for d in differs:
    if d:
        if not inside:
            runs += 1
        inside, gap = True, 0
    else:
        gap += 1
        if gap >= 4:
            inside = False
print(f"toolbar pictures that differ from the stand-ins: {runs}")
# New, Open, Save, Save all, Print, Undo, Redo, Find, Replace, Go to line, Word wrap.
sys.exit(0 if runs >= 11 else 1)
PY
echo "all desktop checks passed"
