# Shared start of every bench/*/run.sh (sourced): finds the repository and the data
# generator, builds the benchmark target in the Linux release preset and makes the
# inputs. Sets `root` and `data`. Usage: source bench/common.sh; bench_prepare TARGET
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
data=${QN_BENCH_DATA:-/tmp/qn-bench}

bench_generator() {
  if [ -n "${QN_GEN_DATA:-}" ]; then echo "$QN_GEN_DATA"; return; fi
  local gen=$root/../shared/bench/gen_data.sh
  if [ ! -f "$gen" ]; then
    # A git worktree lives elsewhere; the shared folder sits beside the main checkout.
    local common
    common=$(git -C "$root" rev-parse --path-format=absolute --git-common-dir)
    gen=$common/../../shared/bench/gen_data.sh
  fi
  [ -f "$gen" ] || { echo "gen_data.sh not found; set QN_GEN_DATA" >&2; return 1; }
  echo "$gen"
}

bench_prepare() {
  local target=$1 gen
  gen=$(bench_generator)
  cmake --preset linux-release -S "$root" >/dev/null
  cmake --build "$root/build/linux-release" --target "$target" >/dev/null
  bash "$gen" "$data" >/dev/null
}
