#!/usr/bin/env bash
# The user-interface thread's cost of persistence: a due write of a 64 MiB unsaved tab
# written at once against handed to the writer thread, and forced writes that rewrite
# or skip 500 unchanged backups. Usage: bench/app/run_session_write.sh [MiB]
set -euo pipefail
source "$(dirname "$0")/../common.sh"
bench_prepare qn_bench_session_write
"$root/build/linux-release/bench/app/qn_bench_session_write" "${1:-64}"
