#!/usr/bin/env bash
# Fails when a C or C++ file of the tree differs from what .clang-format makes of it,
# and names the files. Fix with: git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format missing; run scripts/setup-debian.sh" >&2; exit 1; }
bad=()
while IFS= read -r file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done < <(git ls-files '*.cpp' '*.h' '*.c' ':!fuzz/corpus/**')
if [ ${#bad[@]} -gt 0 ]; then
  printf 'check-format: not formatted by .clang-format:\n' >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "check-format: every C/C++ file follows .clang-format"
