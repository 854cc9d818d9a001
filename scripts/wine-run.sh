#!/usr/bin/env bash
# Runs a Windows executable under Wine, headless, in one fixed Wine prefix
# ($QN_WINEPREFIX, else build/wineprefix of this tree); CTest uses it as the emulator
# of the Windows build. The program's exit status is passed through.
#
# The first call creates the prefix (about 20 s). Every call makes sure a persistent
# wineserver with Wine's system services runs, started detached from our output, so
# that later starts are fast. Both steps run under a lock, so parallel tests never race.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

export WINEPREFIX=${QN_WINEPREFIX:-$here/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko install prompts: console programs need neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Headless by default. GUI checks pass a display in QN_WINE_DISPLAY (e.g. from
# xvfb-run). A wineserver's desktop stays bound to the display it first met, so those
# runs get a prefix of their own and a server that ends with them: the next run may
# bring another display.
display=${QN_WINE_DISPLAY:-}
if [ -n "$display" ]; then export WINEPREFIX=${QN_WINEPREFIX_DISPLAY:-$WINEPREFIX-display}; fi
unset DISPLAY WAYLAND_DISPLAY

# Runs a command in its own session with nothing of ours open but /dev/null.
detached() {
  (
    for fd in /proc/$BASHPID/fd/*; do
      n=${fd##*/}
      if [ "$n" -gt 2 ] 2>/dev/null; then eval "exec $n>&-" 2>/dev/null || true; fi
    done
    exec setsid "$@" </dev/null >/dev/null 2>&1
  )
}

mkdir -p "$(dirname "$WINEPREFIX")"
{
  flock 8
  if [ ! -f "$WINEPREFIX/.qn-ready" ]; then
    rm -rf "$WINEPREFIX"
    # The registry files are written when the server flushes; on a busy machine that
    # can come after wineboot has returned, so wait for them, and try once more.
    for attempt in 1 2; do
      detached wineboot --init || true
      detached wineserver -w || true
      for _ in $(seq 120); do
        [ -f "$WINEPREFIX/system.reg" ] && break
        sleep 0.5
      done
      [ -f "$WINEPREFIX/system.reg" ] && break
      echo "wine-run: the Wine prefix is not ready yet, starting wineboot again" >&2
    done
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "wine-run: could not create the Wine prefix $WINEPREFIX" >&2
      exit 1
    fi
    touch "$WINEPREFIX/.qn-ready"
  fi
  if [ -n "$display" ]; then
    # The server of an earlier display run ends a few seconds after its programs; wait
    # for it, unless it serves this very display (xvfb-run gives each run its own
    # XAUTHORITY), so that the programs of one run (an instance and its later starts, a
    # probe of its dialogs) share one server.
    seat="$display ${XAUTHORITY:-}"
    if [ "$(cat "$WINEPREFIX.display" 2>/dev/null || true)" != "$seat" ]; then
      detached wineserver -w || true
      printf '%s' "$seat" >"$WINEPREFIX.display"
    fi
  elif detached wineserver -p; then
    # Exit status 0: no server ran and a persistent one has just been started.
    detached wine cmd.exe /c exit || true
  fi
} 8>"$WINEPREFIX.lock"
if [ -n "$display" ]; then export DISPLAY=$display; fi

# Wine starts more helpers on demand (explorer.exe for the desktop, for one) that
# outlive the program; they must not hold CTest's output pipe open. So the output goes
# to a file of our own, shown once the program has ended.
output=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
batch=""
trap 'rm -f "$output" $batch' EXIT

# Wine sets these folders for every program itself, over what the caller's environment
# says. A caller that sets one (a test pointing WINDIR at its fixtures) gets it through
# a batch file that sets it inside Wine and then runs the program.
windows_path() {  # a Linux absolute path as seen through Wine's drive Z:, else as given
  case "$1" in /*) printf 'Z:%s' "${1//\//\\}" ;; *) printf '%s' "$1" ;; esac
}
passed=()
for name in WINDIR PUBLIC APPDATA LOCALAPPDATA; do
  if [ -n "${!name+set}" ]; then passed+=("$name"); fi
done
command=("$@")
if [ ${#passed[@]} -gt 0 ]; then
  batch=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
  mv "$batch" "$batch.bat"
  batch=$batch.bat
  {
    printf '@echo off\r\n'
    for name in "${passed[@]}"; do
      value=$(windows_path "${!name}")
      printf 'set "%s=%s"\r\n' "$name" "${value//%/%%}"
    done
    line=""
    for arg in "$@"; do
      case "$arg" in *'"'*) echo "wine-run: cannot pass an argument with a double quote through cmd: $arg" >&2; exit 1 ;; esac
      [ -z "$line" ] && arg=$(windows_path "$arg")
      line+="\"${arg//%/%%}\" "
    done
    printf '%s\r\nexit /b %%ERRORLEVEL%%\r\n' "$line"
  } >"$batch"
  command=(cmd.exe /c "$(windows_path "$batch")")
fi

status=0
wine "${command[@]}" </dev/null >"$output" 2>&1 || status=$?
cat "$output"
exit "$status"
