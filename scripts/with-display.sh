#!/usr/bin/env bash
# Runs a command in a private Xvfb display and ends the server afterwards. The server
# picks a free display number itself (-displayfd), so tests started side by side never
# race for one number the way `xvfb-run -a` can.
# -noreset: the server does not start over each time its last client leaves, when a
# program connecting at that moment can be turned away.
# Usage: with-display.sh [-s "SERVER ARGUMENTS"] COMMAND [ARG...]
set -euo pipefail
server_args="-screen 0 1280x800x24"
if [ "${1:-}" = "-a" ]; then shift; fi  # xvfb-run's "any free display", always so here
if [ "${1:-}" = "-s" ]; then
  server_args=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: with-display.sh [-s ARGS] COMMAND..." >&2; exit 2; }

work=$(mktemp -d)
# shellcheck disable=SC2086 # the server arguments are words on purpose
Xvfb -displayfd 3 -nolisten tcp -noreset $server_args 3>"$work/display" 2>"$work/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT

# The server writes its number and a line break once it accepts clients.
for _ in $(seq 400); do
  if [ "$(wc -l <"$work/display")" -ge 1 ]; then break; fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "with-display: Xvfb did not start" >&2
    cat "$work/server.log" >&2
    exit 1
  fi
  sleep 0.05
done
[ "$(wc -l <"$work/display")" -ge 1 ] || { echo "with-display: Xvfb gave no display" >&2; exit 1; }
DISPLAY=:$(head -n1 "$work/display")
export DISPLAY
# The server checks no cookies; a path of this run's own still tells one run's display
# from a later run that gets the same number (the Wine runner keys its server on both).
export XAUTHORITY=$work/no-cookies

set +e
"$@"
status=$?
exit "$status"
