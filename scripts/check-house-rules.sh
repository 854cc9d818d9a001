#!/usr/bin/env bash
# Fails when a constant is not UPPER_SNAKE_CASE or a visible non-ASCII character in a
# literal is written as an escape, and names file and line. The check's own cases run
# first, so a broken check cannot pass the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v python3 >/dev/null || { echo "check-house-rules: python3 missing; run scripts/setup-debian.sh" >&2; exit 1; }
if ! cases=$(python3 scripts/check_house_rules_test.py 2>&1); then
  printf '%s\ncheck-house-rules: its own cases fail\n' "$cases" >&2
  exit 1
fi
exec python3 scripts/check_house_rules.py "$@"
