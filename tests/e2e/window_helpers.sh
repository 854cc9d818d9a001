# Shell helpers of the end-to-end scripts: waiting for the editor's window and title.
# Sourced, not run.

fail() { echo "FAIL: $*" >&2; exit 1; }

# A scratch folder `work`, removed with every background job at the end, holding the
# editor's own folders; English texts, no demo.
isolated_session() {
  work=$(mktemp -d)
  trap 'kill -9 $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
  export APPDATA=$work/appdata LOCALAPPDATA=$work/local PUBLIC=$work/public QUILLNOTE_LANG=en
  unset QUILLNOTE_DEMO
}

# Waits up to $2 seconds for a window of process $1 and prints its id.
wait_for_window() {
  local pid=$1 seconds=$2 id=""
  for _ in $(seq $((seconds * 10))); do
    id=$(xdotool search --pid "$pid" --onlyvisible --name Quillnote 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits up to $3 seconds for window $1's title to match the pattern $2.
wait_for_title() {
  local id=$1 want=$2 seconds=$3 title=""
  for _ in $(seq $((seconds * 10))); do
    title=$(xdotool getwindowname "$id" 2>/dev/null || true)
    [[ "$title" == $want ]] && return 0
    sleep 0.1
  done
  echo "last title: $title" >&2
  return 1
}
