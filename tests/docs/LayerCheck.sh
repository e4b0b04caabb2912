#!/usr/bin/env bash
# LayerCheck.sh BUILD [NINJA]: holds every target of cmake/layers.txt to its
# line, by what the build really uses, after the build:
# - its links as the build resolves them (<BUILD>/layers-targets.txt, written
#   by the configure: generator expressions evaluated, aliases named by their
#   target) name only what its line may use;
# - its include paths (the same file, those it gives itself and those its
#   links give it) reach only folders of what its line may reach, and of
#   another folder only an include folder (<folder>/include, <folder>/*/include);
# - every file the compiler read for it (the dependency output: Ninja's log, read
#   with NINJA, or the compiler's .d files) is, when it lies in another line's
#   folder, a public header of a library its line may reach.
# The targets of the folders of tests, benchmarks and fuzz targets (a "test"
# folder in that file) are on no line: each may link every library of the
# lines and its own folder's targets, and read its own folder, the tests'
# support folder (tests/support, shared by all of them) and any header of a
# line's folder outside its src folders, never such a source.
# Each failure names the target and what it may not use. A target of a line
# whose sources have no dependency output (not built) fails too: build first;
# a test not built is checked by its links and include paths only.
set -euo pipefail
build=$1
ninja=${2:-ninja}
targets="$build/layers-targets.txt"
[ -f "$targets" ] || { echo "$targets is missing: configure $build first"; exit 1; }

# The dependency output as "object" lines, each followed by "\t<file>" lines.
deps=$(mktemp)
trap 'rm -f "$deps"' EXIT
if [ -f "$build/.ninja_deps" ]; then
  "$ninja" -C "$build" -t deps | awk '/^[^ \t].*: #deps/ { sub(/: #deps.*$/, ""); print; next }
                                      /^[ \t]+[^ \t]/ { sub(/^[ \t]+/, ""); print "\t" $0 }' >"$deps"
else
  find "$build" -name '*.o.d' -print0 | xargs -0 -r awk '
    { gsub(/\\$/, "") }
    FNR == 1 { n = index($0, ":"); print substr($0, 1, n - 1); $0 = substr($0, n + 1) }
    { for (i = 1; i <= NF; ++i) print "\t" $i }' >"$deps"
fi
[ -s "$deps" ] || { echo "$build has no dependency output: build it first (cmake --build $build)"; exit 1; }

problems=$(awk -F'|' -v deps_from="$build" '
  function normal(path,    parts, n, i, out, m) {
    if (path !~ /^\//) path = build "/" path
    n = split(path, parts, "/"); m = 0
    for (i = 1; i <= n; ++i) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == "..") { if (m > 0) --m; continue }
      out[++m] = parts[i]
    }
    path = ""
    for (i = 1; i <= m; ++i) path = path "/" out[i]
    return path
  }
  # The line folder a path lies in ("" when none), and in place its rest
  # within that folder (in REST), whether it is a generated file (GENERATED).
  function folder_of(path,    rel, f, best) {
    GENERATED = 0
    if (index(path "/", build "/") == 1) { rel = substr(path, length(build) + 2); GENERATED = 1 }
    else if (index(path "/", source "/") == 1) rel = substr(path, length(source) + 2)
    else return ""
    best = ""
    for (f in targets_of) if ((rel == f || index(rel, f "/") == 1) && length(f) > length(best)) best = f
    REST = best == "" ? rel : substr(rel, length(best) + 2)
    return best
  }
  # Whether target t may reach folder f (its own, or one of whose targets its
  # line may reach).
  function reaches(t, f,    n, i, list) {
    if (f == "" || f == folder[t]) return 1
    # The support folder of the tests is shared by every folder of tests: a fuzz
    # target drives the same model a test does (tests/support/TableModel.h).
    if (folder[t] in tests && f == "tests" && REST ~ /^support(\/|$)/) return 1
    n = split(targets_of[f], list, ";")
    for (i = 1; i <= n; ++i) if ((t SUBSEP list[i]) in reach) return 1
    return 0
  }
  function public_part(rest) { return GENERATED || rest ~ /^include(\/|$)/ || rest ~ /^[^\/]+\/include(\/|$)/ }
  # What a target of a folder of tests may not read of another folder: its
  # src folders (a deliverable without include folders publishes to its tests
  # the headers of its other folders).
  function source_part(rest) { return !GENERATED && rest ~ /(^|\/)src(\/|$)/ }
  function problem(text) { if (!(text in said)) { said[text] = 1; print text } }
  function check_links(t, list,    n, i, name, entries) {
    n = split(list, entries, ";")
    for (i = 1; i <= n; ++i) {
      name = entries[i]
      if (name in alias) name = alias[name]
      if (name in folder && name != t && !((t SUBSEP name) in uses))
        problem(t " (" folder[t] ") links " name ", which " rule(t) " does not allow")
    }
  }
  function check_paths(t, list,    n, i, dir, f, g, dirs) {
    n = split(list, dirs, ";")
    for (i = 1; i <= n; ++i) {
      if (dirs[i] == "") continue
      dir = normal(dirs[i])
      f = folder_of(dir)
      if (f != "") {
        if (!reaches(t, f))
          problem(t " (" folder[t] ") has the include path " dir ", which reaches " f " (" shown(f) "), which " rule(t) " does not allow")
        else if (f != folder[t] && folder[t] in tests && source_part(REST))
          problem(t " (" folder[t] ") has the include path " dir ", a source folder of " f " (a test reaches another folder through its headers, never its src folder)")
        else if (f != folder[t] && !(folder[t] in tests) && !public_part(REST))
          problem(t " (" folder[t] ") has the include path " dir ", a private folder of " f " (another folder is reached through its include folder)")
        continue
      }
      # A path above the line folders (the source root, "platform") reaches
      # every one below it.
      if (index(dir "/", source "/") != 1) continue
      for (g in targets_of) if (index(source "/" g "/", dir "/") == 1 && !reaches(t, g))
        problem(t " (" folder[t] ") has the include path " dir ", which reaches " g " (" shown(g) "), which " rule(t) " does not allow")
    }
  }
  function shown(f,    s) { if (f in tests) return f; s = targets_of[f]; gsub(/;/, " ", s); return s }
  function rule(t) { return folder[t] in tests ? "the rule of the targets of " folder[t] : "its line of the layers file" }
  NR == FNR && $1 == "root" { source = $2; build = $3 }
  NR == FNR && $1 == "folder" { targets_of[$2] = $3; if ($4 == "test") tests[$2] = 1 }
  NR == FNR && $1 == "alias" { alias[$2] = $3 }
  NR == FNR && $1 == "target" {
    t = $2; folder[t] = $3; type[t] = $4; order[++count] = t
    n = split($5, list, ";"); for (i = 1; i <= n; ++i) uses[t, list[i]] = 1
    n = split($6, list, ";"); for (i = 1; i <= n; ++i) reach[t, list[i]] = 1
    links[t] = $7 ";" $8; paths[t] = $9 ";" $10
    next
  }
  NR != FNR && /^[^\t]/ {
    current = ""
    if (match($0, /CMakeFiles\/[^\/]+\.dir\//)) {
      current = substr($0, RSTART + 11, RLENGTH - 16)
      if (!(current in folder)) current = ""
      else built[current] = 1
    }
    next
  }
  NR != FNR && current != "" {
    path = normal(substr($0, 2))
    f = folder_of(path)
    if (f == "" || f == folder[current]) next
    if (!reaches(current, f))
      problem(current " (" folder[current] ") reads " f "/" REST " of " shown(f) ", which " rule(current) " does not allow")
    else if (folder[current] in tests) {
      if (source_part(REST))
        problem(current " (" folder[current] ") reads " f "/" REST ", a source of " f " (a test reaches another folder through its headers, never its src folder)")
    } else if (!public_part(REST))
      problem(current " (" folder[current] ") reads " f "/" REST ", a private header of " f " (another folder is reached through its include folder)")
  }
  END {
    for (i = 1; i <= count; ++i) {
      t = order[i]
      check_links(t, links[t])
      check_paths(t, paths[t])
      if (type[t] != "INTERFACE_LIBRARY" && !(t in built) && !(folder[t] in tests))
        problem(t " (" folder[t] ") has no dependency output in " deps_from ": build every target before the layer check")
    }
  }' "$targets" "$deps" | LC_ALL=C sort)
[ -z "$problems" ] && exit 0
echo "The layer check failed:"
sed 's/^/  /' <<<"$problems"
exit 1
