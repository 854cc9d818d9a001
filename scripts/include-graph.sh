#!/usr/bin/env bash
# The layers of the sources and which folder includes which. Every folder may include
# only folders below it in `layers`, so that the layers point one way: the drawing
# folders sit above the toolkit (Dear ImGui as `imgui.h` with its backends, and GLFW),
# which sits above the document library that does not draw. Dear ImGui's internal
# header is for src/gui alone, so that a later Dear ImGui touches src/gui only; tests
# may look inside the toolkit. posix/ and win32/ count with the folder they implement.
# Usage: include-graph.sh          the table: per folder, what it includes (#include lines)
#        include-graph.sh --edges  one "from to file" line per include between folders
#        include-graph.sh --check  fails and names every include that breaks the layers
# A last argument names another tree to read (default: this checkout).
set -euo pipefail
mode=table
case "${1:-}" in
  --edges | --check)
    mode=${1#--}
    shift
    ;;
esac
cd "${1:-$(dirname "$0")/..}"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files --cached --others --exclude-standard -- src thumbnail
else
  find src thumbnail -type f
fi | grep -E '\.(cpp|h)$' | sort | awk -v mode="$mode" '
  BEGIN {
    layer_count = split("src src/app/window src/app/ui src/gui imgui.h imgui_internal.h GLFW src/app " \
                        "src/instance src/winsys thumbnail/src/lib thumbnail/src/render src/syntax " \
                        "src/platform src/textcodec", layers, " ")
    for (i = 1; i <= layer_count; i++) rank[layers[i]] = i
    # Where a quoted include is looked for after the including file'"'"'s own folder.
    split("src thumbnail/src thumbnail/src/lib/com/posix thumbnail/src/lib/com/win32", roots, " ")
  }
  # The deepest folder of `layers` that holds the file.
  function folder_of(path,    i, best) {
    best = ""
    for (i = 1; i <= layer_count; i++)
      if (index(path, layers[i] "/") == 1 && length(layers[i]) > length(best)) best = layers[i]
    return best
  }
  function dir_of(path) { sub(/\/[^\/]*$/, "", path); return path }
  # The folder an include names; nothing for the standard library, the system and the
  # files that the build makes.
  function target_of(name, file,    r) {
    if (name == "imgui_internal.h") return name
    if (name ~ /^(imgui|imconfig|imgui_impl_.*|imgui_freetype|imgui_stdlib)\.h$/) return "imgui.h"
    if (name ~ /^GLFW\//) return "GLFW"
    if ((dir_of(file) "/" name) in known) return folder_of(dir_of(file) "/" name)
    for (r in roots) if ((roots[r] "/" name) in known) return folder_of(roots[r] "/" name)
    return ""
  }
  { files[NR] = $0; known[$0] = 1 }
  END {
    bad = 0
    for (f = 1; f <= NR; f++) {
      file = files[f]; from = folder_of(file)
      if (from == "") continue
      while ((getline line < file) > 0) {
        if (line !~ /^[ \t]*#[ \t]*include[ \t]*[<"]/) continue
        name = line; sub(/^[^<"]*[<"]/, "", name); sub(/[>"].*$/, "", name)
        to = target_of(name, file)
        if (to == "" || to == from) continue
        count[from, to]++
        if (mode == "edges") print from, to, file
        if (mode == "check" && (rank[to] < rank[from] || (to == "imgui_internal.h" && from != "src/gui"))) {
          printf "include-graph: %s includes %s: %s may not include %s\n", file, name, from, to > "/dev/stderr"
          bad = 1
        }
      }
      close(file)
    }
    if (mode == "check") {
      if (bad) exit 1
      print "include-graph: every include points down the layers"
    }
    if (mode != "table") exit
    print "| folder | includes (number of #include lines) |"
    print "|---|---|"
    for (i = 1; i <= layer_count; i++) {
      if (layers[i] !~ /^(src|thumbnail)/) continue
      row = ""
      for (t = 1; t <= layer_count; t++)
        if ((layers[i], layers[t]) in count)
          row = row (row == "" ? "" : ", ") "`" layers[t] "` " count[layers[i], layers[t]]
      printf "| `%s` | %s |\n", layers[i], (row == "" ? "nothing" : row)
    }
  }'
