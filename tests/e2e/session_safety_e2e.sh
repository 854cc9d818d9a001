#!/usr/bin/env bash
# What a logout and kills at bad moments must not cost: SIGTERM right after typing
# keeps the typed text; SIGKILL during the save of an unmodified 20 MiB file leaves
# the file byte for byte as it was; on a full disk a save fails before the file
# changes, and works once there is room again.
# Usage: session_safety_e2e.sh PROGRAM (inside an X display of its own, from scripts/with-display.sh)
set -euo pipefail
program=$1
source "$(dirname "$0")/window_helpers.sh"

# Presses key $2 with modifier $1 held a while on both sides (one key state per frame).
chord() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool key "$2"
  sleep 0.15
  xdotool keyup "$1"
}

focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  sleep 0.3
}

# Waits up to $2 seconds for process $1 to end by itself; its exit status, or fails.
wait_for_exit() {
  local pid=$1 seconds=$2
  for _ in $(seq $((seconds * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      local status=0
      wait "$pid" || status=$?
      return $status
    fi
    sleep 0.1
  done
  fail "process $pid did not end within ${seconds} s"
}

# The full-disk part runs in a mount namespace of its own, on a 2 MiB tmpfs.
if [ "${2:-}" = "--full-disk" ]; then
  work=$3
  small=$work/small
  mkdir -p "$small"
  mount -t tmpfs -o size=2m tmpfs "$small"
  export APPDATA=$small/appdata
  config=$APPDATA/Quillnote
  doc=$small/doc.txt
  head -c 400000 /dev/zero | tr '\0' 'a' | fold -w 99 > "$doc"
  cp "$doc" "$work/doc.orig"
  "$program" "$doc" & pid=$!
  win=$(wait_for_window $pid 20) || fail "no window"
  wait_for_title "$win" "doc.txt ($small) – Quillnote" 10 || fail "the document did not open"
  focus "$win"
  # Leave about 300 kB: too little for the doubled text, in the backup or in the file.
  avail_kb=$(df -k --output=avail "$small" | tail -n 1)
  head -c $(( (avail_kb - 300) * 1024 )) /dev/zero > "$small/filler" 2>/dev/null || true
  chord ctrl a
  chord ctrl c
  chord ctrl End
  chord ctrl v
  wait_for_title "$win" "• doc.txt ($small) – Quillnote" 5 || fail "the pasted text did not arrive"
  sleep 0.3
  chord ctrl s
  sleep 1
  cmp -s "$doc" "$work/doc.orig" || fail "a save on a full disk changed the file ($(stat -c %s "$doc") bytes)"
  wait_for_title "$win" "• doc.txt ($small) – Quillnote" 2 || fail "the failed save was shown as done"
  ! ls "$config"/backup/*.tmp >/dev/null 2>&1 || fail "a failed backup write left its .tmp sibling"
  echo "full disk: the save failed and the file is unchanged"
  rm -f "$small/filler"
  xdotool key Escape   # the message box
  sleep 0.3
  chord ctrl s
  wait_for_title "$win" "doc.txt ($small) – Quillnote" 5 || fail "the save with room again did not succeed"
  cat "$work/doc.orig" "$work/doc.orig" | cmp -s - "$doc" || fail "the saved file is not the doubled text"
  echo "full disk: with room again the save writes the new text"
  kill -9 $pid
  exit 0
fi

isolated_session
config=$APPDATA/Quillnote

echo "--- SIGTERM right after typing"
"$program" & pid=$!
win=$(wait_for_window $pid 20) || fail "no window"
sleep 0.5
focus "$win"
xdotool type --delay 20 "typed just before the logout"
wait_for_title "$win" "• new 1 – Quillnote" 5 || fail "the typed tab is not marked modified"
kill -TERM $pid
wait_for_exit $pid 5 || fail "SIGTERM did not end the editor cleanly (status $?)"
grep -q "typed just before the logout" "$config"/backup/*.txt || fail "the last typing is not in the backup"
"$program" & pid=$!
win=$(wait_for_window $pid 20) || fail "no window after the restart"
wait_for_title "$win" "• new 1 – Quillnote" 5 || fail "the typed tab did not come back"
kill -9 $pid; wait $pid 2>/dev/null || true

echo "--- SIGKILL during the save of an unmodified 20 MiB file"
mkdir -p "$work/docs"
big=$work/docs/big.txt
python3 -c '
import sys
line = "".join(chr(48 + i % 43) for i in range(99)) + "\n"
sys.stdout.write(line * (21150000 // 100))' > "$big"
cp "$big" "$work/big.orig"
# Kills process $2 at the first sign that file $1 is being written (its size or time
# changes), or after $3 seconds: the moment where a save that truncates first has
# already destroyed the file.
kill_when_written() {
  python3 - "$@" <<'PY'
import os, signal, sys, time
path, pid, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
before = os.stat(path)
end = time.monotonic() + seconds
while time.monotonic() < end:
    now = os.stat(path)
    if now.st_size != before.st_size or now.st_mtime_ns != before.st_mtime_ns:
        break
os.kill(pid, signal.SIGKILL)
PY
}
for moment in 0 40 120 written written written; do
  "$program" "$big" & pid=$!
  win=$(wait_for_window $pid 20) || fail "no window"
  wait_for_title "$win" "big.txt ($work/docs) – Quillnote" 20 || fail "the big file did not open"
  focus "$win"
  xdotool keydown ctrl; sleep 0.15; xdotool key s
  if [ "$moment" = written ]; then
    kill_when_written "$big" $pid 5
  else
    sleep "$(printf '0.%03d' "$moment")"
    kill -9 $pid
  fi
  wait $pid 2>/dev/null || true
  xdotool keyup ctrl
  cmp -s "$big" "$work/big.orig" || fail "killed during the save ($moment), the file changed ($(stat -c %s "$big") bytes)"
done
echo "the file survived every kill"

echo "--- a save on a full disk"
if unshare -rm true 2>/dev/null; then
  unshare -rm bash "$0" "$program" --full-disk "$work"
else
  echo "SKIPPED: no mount namespace here for a small tmpfs; the file layer's fault tests cover it"
fi
echo "all session safety checks passed"
