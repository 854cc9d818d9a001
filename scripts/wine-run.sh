#!/usr/bin/env bash
# Runs a Windows executable under Wine, headless, in one fixed Wine prefix
# ($QN_WINEPREFIX, else build/wineprefix of this tree); CTest uses it as the emulator
# of the Windows build. The program's exit status is passed through.
#
# The first call creates the prefix (about 20 s). Every call makes sure a persistent
# wineserver with Wine's system services runs, started detached from our output:
# otherwise the services would be started by the test itself, inherit its output
# pipe and outlive it, and CTest would wait for that pipe to close. Both steps run
# under a lock, so parallel tests never race.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

export WINEPREFIX=${QN_WINEPREFIX:-$here/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko install prompts: console programs need neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Headless by default; GUI checks pass a display in QN_WINE_DISPLAY (e.g. from xvfb-run).
if [ -n "${QN_WINE_DISPLAY:-}" ]; then export DISPLAY=$QN_WINE_DISPLAY; else unset DISPLAY; fi
unset WAYLAND_DISPLAY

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
    detached wineboot --init || true
    detached wineserver -w || true
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "wine-run: could not create the Wine prefix $WINEPREFIX" >&2
      exit 1
    fi
    touch "$WINEPREFIX/.qn-ready"
  fi
  # Exit status 0: no server ran and a persistent one has just been started.
  if detached wineserver -p; then
    detached wine cmd.exe /c exit || true
  fi
} 8>"$WINEPREFIX.lock"

exec wine "$@"
