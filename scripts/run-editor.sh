#!/usr/bin/env bash
# Installs what is needed, builds the editor (Linux release), installs its desktop entry
# and icon for the user, and starts it with the given file arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh --linux-only
cmake --preset linux-release >/dev/null
cmake --build build/linux-release -j "$(nproc)" --target quillnote
bash scripts/install-desktop-entry.sh build/linux-release/src/quillnote
exec build/linux-release/src/quillnote "$@"
