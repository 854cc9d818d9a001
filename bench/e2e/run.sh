#!/usr/bin/env bash
# End-to-end speed as a user feels it: Quillnote and peer editors in real windows under
# one Xvfb, on the same generated files, interleaved, medians of the rounds. Keys go in
# through XTest and latency is the time to the editor window's first DAMAGE report
# (neovim runs in a pty: its first output byte); CPU and memory come from /proc.
# A minimal OpenGL program (gl_floor.c) runs the empty-window sessions beside them: the
# least any OpenGL program pays on this machine's stack. Every editor keeps one Mesa
# shader cache for the whole run, warmed by one untimed start, as a user's later starts
# find it; one row measures the empty window with a fresh cache each time.
#
# Usage: bench/e2e/run.sh [--quick]
#   QN_E2E_ROUNDS   rounds (default 3; --quick: 1)
#   QN_E2E_EDITORS  editors to run (default "quillnote geany mousepad featherpad neovim")
#   QN_E2E_BIN      the Quillnote binary (default: the Linux release build, built here)
#   QN_E2E_BEFORE_BIN  an earlier Quillnote binary, measured in the same run as "before"
#   QN_E2E_SLOW_ONCE   1 (default): geany and mousepad, which take tens of seconds on the
#                   big files, open those in the first round only
#   QN_E2E_IDLE     seconds of each idle measurement (default 6; reported per 30 s)
#   QN_E2E_RAW      file that receives every raw measurement line
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../common.sh"

rounds=${QN_E2E_ROUNDS:-3}
[ "${1:-}" = "--quick" ] && rounds=${QN_E2E_ROUNDS:-1}
editors=${QN_E2E_EDITORS:-quillnote geany mousepad featherpad neovim}
before_bin=${QN_E2E_BEFORE_BIN:-}
[ -n "$before_bin" ] && editors="before $editors"
slow_once=${QN_E2E_SLOW_ONCE:-1}
idle=${QN_E2E_IDLE:-6}

bash "$root/scripts/setup-debian.sh" --linux-only --bench >/dev/null
bench_prepare quillnote
bin=${QN_E2E_BIN:-$root/build/linux-release/src/quillnote}
work=$(mktemp -d /tmp/qn-e2e.XXXXXX)
probe=$work/xprobe
cc -O2 -Wall -o "$probe" "$here/xprobe.c" -lX11 -lXtst -lXdamage -lutil
gl_floor=$work/gl_floor
cc -O2 -Wall -o "$gl_floor" "$here/gl_floor.c" -lglfw -lGL

# Typing must stay below the 2 MiB colouring limit here; code_2m.c itself sits on it.
head -c 2092992 "$data/code_2m.c" >"$work/code_2m_less.c"
head -c 300 "$data/code_2m.c" >"$work/tiny.c"

display=:$((90 + RANDOM % 400))
# -noreset: like a desktop's X server it keeps its state between clients. GTK keeps its
# choice of OpenGL visuals on the root window (GDK_VISUALS); a server that resets when
# the last client leaves makes every GTK start load the OpenGL driver again.
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

raw=${QN_E2E_RAW:-$work/raw.txt}
: >"$raw"

# One session: a fresh home for the editor, then xprobe with the given options. The
# editor's Mesa shader cache lasts the run (a session named *_cold gets a fresh one).
session() {
  local editor=$1 name=$2 file=$3 marker=$4
  shift 4
  local home shader_cache
  home=$(mktemp -d "$work/home.XXXXXX")
  case $name in
    *_cold) shader_cache=$home/mesa-cache ;;
    *) shader_cache=$work/mesa-cache/$editor ;;
  esac
  mkdir -p "$shader_cache"  # Mesa makes only the last folder of the path
  mkdir -p "$home/.config/gtk-3.0"
  printf '[Settings]\ngtk-cursor-blink=false\n' >"$home/.config/gtk-3.0/settings.ini"
  local cmd=() probe_opts=()
  case $editor in
    quillnote) cmd=("$bin") ;;
    before) cmd=("$before_bin") ;;
    geany) cmd=(geany -i -n -p -s -c "$home/geany") ;;
    mousepad) cmd=(mousepad) ;;
    featherpad) cmd=(featherpad) ;;
    neovim) cmd=(nvim -u NONE -i NONE -n); probe_opts=(--pty) ;;
    glfloor) cmd=("$gl_floor") ;;
  esac
  [ -n "$file" ] && cmd+=("$file")
  [ -n "$marker" ] && probe_opts+=(--marker "$marker")
  [ "$editor" = neovim ] && [ -z "$file" ] && probe_opts+=(--marker "~")
  local out
  # A stuck session is killed with the editor: KILL reaches timeout's whole process
  # group, whereas geany busy in a big file outlives TERM and holds the output pipe.
  out=$(env -i PATH="$PATH" DISPLAY="$display" HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home" \
    APPDATA="$home/appdata" LOCALAPPDATA="$home/local" GSETTINGS_BACKEND=memory LANG=C.UTF-8 \
    MESA_SHADER_CACHE_DIR="$shader_cache" \
    timeout -s KILL 200 "$probe" "${probe_opts[@]}" "$@" -- "${cmd[@]}" 2>/dev/null || true)
  while IFS= read -r line; do
    [ -n "$line" ] && echo "$editor $name $line" >>"$raw"
  done <<<"$out"
  rm -rf "$home"
}

# One untimed start of each editor fills its shader cache, as a user's first start does;
# it runs until the editor is quiet, since Mesa writes the cache from a thread of its own.
for ed in $editors glfloor; do session "$ed" warmup "" ""; done
for ed in $editors glfloor; do
  case $ed in quillnote | before | glfloor)
    [ -n "$(find "$work/mesa-cache/$ed" -type f | head -1)" ] ||
      echo "warning: Mesa wrote no shader cache for $ed (MESA_SHADER_CACHE_DIR)" >&2 ;;
  esac
done

for round in $(seq "$rounds"); do
  echo "round $round of $rounds" >&2
  for ed in $editors; do session "$ed" tiny "$work/tiny.c" "" --keys "tiny:x/BackSpace*20"; done
  for ed in $editors; do
    extra=()
    [ "$ed" != neovim ] && extra=(--idle "$idle")
    session "$ed" c2m "$work/code_2m_less.c" module_0.c --keys "k:x/BackSpace*20" "${extra[@]}"
  done
  big_editors=""
  for ed in $editors; do
    case $ed in geany | mousepad) [ "$slow_once" = 1 ] && [ "$round" -gt 1 ] && continue ;; esac
    big_editors="$big_editors $ed"
  done
  for ed in $big_editors; do
    session "$ed" c64 "$data/code_64m.c" module_0.c --text-cap 40 --quiet-cap 20 \
      --keys "k:x/BackSpace*20,rb:Return*5+BackSpace*5,end:C-End"
  done
  for f in "crlf_64m.txt:nnen Geb" "cp1252_64m.txt:ller fr" "utf16le_32m.txt:Wirklich unter"; do
    for ed in $big_editors; do session "$ed" "${f%%:*}" "$data/${f%%:*}" "${f#*:}" --open-only --text-cap 40; done
  done
  for ed in $editors glfloor; do
    extra=()
    case $ed in quillnote | before | glfloor) extra=(--smaps) ;; esac
    session "$ed" empty "" "" --open-only "${extra[@]}"
  done
  for ed in $editors glfloor; do session "$ed" empty_cold "" "" --open-only; done
  for ed in $editors; do
    case $ed in
      quillnote | before) session "$ed" cross "$data/code_2m.c" module_0.c --keys "k:x/BackSpace*6" ;;
    esac
  done
done

python3 - "$raw" "$editors glfloor" "$idle" <<'PYEOF'
import statistics, sys
raw, editors, idle = sys.argv[1], sys.argv[2].split(), float(sys.argv[3])
values = {}
for line in open(raw):
    parts = line.split(" ", 2)
    if len(parts) < 3 or "=" not in parts[2]:
        continue
    key, _, v = parts[2].strip().partition("=")
    try:
        x = float(v)
    except ValueError:
        continue
    if x < 0:
        continue
    values.setdefault((parts[0], parts[1], key), []).append(x)

def med(ed, name, key):
    xs = values.get((ed, name, key))
    return statistics.median(xs) if xs else None

def fmt(x, unit):
    if x is None:
        return "–"
    if unit == "s":
        return f"{x / 1000:.2f}"
    if unit == "x":
        return f"{x:.1f}×"
    if unit == "MiB":
        return f"{x / 1024:.0f}"
    return f"{x:.1f}" if x < 100 else f"{x:.0f}"

MiB64 = 64 * 1024  # KiB
rows = [
    ("key → pixels, tiny file, median (ms)", lambda e: med(e, "tiny", "tiny_median"), "ms"),
    ("CPU per key, tiny file (ms)", lambda e: med(e, "tiny", "tiny_cpu_per_key"), "ms"),
    ("key → pixels, 2 MiB C, median (ms)", lambda e: med(e, "c2m", "k_median"), "ms"),
    ("key → pixels, 2 MiB C, max (ms)", lambda e: med(e, "c2m", "k_max"), "ms"),
    ("CPU per key, 2 MiB C (ms)", lambda e: med(e, "c2m", "k_cpu_per_key"), "ms"),
    ("key → pixels, 64 MiB at start, median (ms)", lambda e: med(e, "c64", "k_median"), "ms"),
    ("key → pixels, 64 MiB at start, max (ms)", lambda e: med(e, "c64", "k_max"), "ms"),
    ("CPU per key, 64 MiB (ms)", lambda e: med(e, "c64", "k_cpu_per_key"), "ms"),
    ("Return ×5 + BackSpace ×5, 64 MiB, median (ms)", lambda e: med(e, "c64", "rb_median"), "ms"),
    ("Ctrl+End in 64 MiB, first paint (ms)", lambda e: med(e, "c64", "end_median"), "ms"),
    ("idle CPU per 30 s, focused (s)", lambda e: None if med(e, "c2m", "idle_focused_cpu_ms") is None else med(e, "c2m", "idle_focused_cpu_ms") * 30 / idle, "s"),
    ("idle CPU per 30 s, unfocused (s)", lambda e: None if med(e, "c2m", "idle_unfocused_cpu_ms") is None else med(e, "c2m", "idle_unfocused_cpu_ms") * 30 / idle, "s"),
    ("2 MiB C: exec → text on screen (s)", lambda e: med(e, "c2m", "text_ms"), "s"),
    ("64 MiB C: exec → text on screen (s)", lambda e: med(e, "c64", "text_ms"), "s"),
    ("64 MiB CRLF: exec → text (s)", lambda e: med(e, "crlf_64m.txt", "text_ms"), "s"),
    ("64 MiB windows-1252: exec → text (s)", lambda e: med(e, "cp1252_64m.txt", "text_ms"), "s"),
    ("32 MiB UTF-16: exec → text (s)", lambda e: med(e, "utf16le_32m.txt", "text_ms"), "s"),
    ("peak RSS for 64 MiB C (× file)", lambda e: None if med(e, "c64", "rss_peak_kib") is None else med(e, "c64", "rss_peak_kib") / MiB64, "x"),
    ("empty window: first frame (s)", lambda e: med(e, "empty", "first_page_ms" if e != "neovim" else "text_ms"), "s"),
    ("empty window: first frame, cold shader cache (s)", lambda e: med(e, "empty_cold", "first_page_ms" if e != "neovim" else "text_ms"), "s"),
    ("empty window: peak RSS (MiB)", lambda e: med(e, "empty", "rss_peak_kib"), "MiB"),
]
names = {"before": "Quillnote before", "quillnote": "Quillnote", "geany": "geany", "mousepad": "mousepad", "featherpad": "featherpad",
         "neovim": "neovim (pty)", "glfloor": "gl floor"}
ours = [e for e in ("before", "quillnote") if e in editors]
# The gl floor is a yardstick, not a peer: it edits nothing.
peers = [e for e in editors if e not in ours and e != "glfloor"]
print("| what (same run, medians) | " + " | ".join(names.get(e, e) for e in editors) + " | "
      + " | ".join(f"{names[e]} ÷ best peer" for e in ours) + " |")
print("|---|" + "---:|" * (len(editors) + len(ours)))
for label, get, unit in rows:
    vals = {e: get(e) for e in editors}
    best = [vals[e] for e in peers if vals[e] is not None]
    ratios = []
    for e in ours:
        q = vals.get(e)
        ratios.append(f"{q / min(best):.2f}" if q is not None and best and min(best) > 0 else "–")
    print(f"| {label} | " + " | ".join(fmt(vals[e], unit) for e in editors) + " | " + " | ".join(ratios) + " |")
print()
for e in ours:
    cross = [med(e, "cross", k) for k in ("k_median", "k_max")]
    if None not in cross:
        print(f"{names[e]}, typing across the 2 MiB colouring limit: median {cross[0]:.1f} ms, max {cross[1]:.1f} ms")

# Where an empty window's RSS goes: resident memory per mapped file at the first frame,
# the largest files first (medians of the rounds); the rest, small files included, summed.
shown = [e for e in ours + ["glfloor"] if med(e, "empty", "smaps_total_kib") is not None]
if shown:
    files = {k[2][len("smaps."):] for k in values if k[1] == "empty" and k[2].startswith("smaps.") and k[0] in shown}
    size = {f: max(med(e, "empty", "smaps." + f) or 0 for e in shown) for f in files}
    top = sorted(files, key=lambda f: -size[f])[:14]
    def mib(x):
        return "–" if x is None else f"{x / 1024:.1f}"
    print()
    print("| where an empty window's RSS goes (MiB) | " + " | ".join(names[e] for e in shown) + " |")
    print("|---|" + "---:|" * len(shown))
    for f in top:
        print(f"| {f} | " + " | ".join(mib(med(e, "empty", "smaps." + f)) for e in shown) + " |")
    def rest(e):
        total = med(e, "empty", "smaps_total_kib")
        return total - sum(med(e, "empty", "smaps." + f) or 0 for f in top)
    print("| everything else | " + " | ".join(mib(rest(e)) for e in shown) + " |")
    print("| RSS at the first frame | " + " | ".join(mib(med(e, "empty", "smaps_total_kib")) for e in shown) + " |")
    print("| peak RSS (VmHWM) | " + " | ".join(mib(med(e, "empty", "rss_peak_kib")) for e in shown) + " |")
PYEOF
