#!/usr/bin/env bash
# CatchCheck.sh SOURCE: a handler of our code catches the error base
# (platform::rt::Error) or a named error it converts. A handler that takes
# everything, `catch (...)`, `catch (const std::exception&)` or
# `catch (const std::runtime_error&)` (the error base's own base: it takes
# every error of ours), in either order of `const`, either rethrows (its block
# ends with a bare `throw;` that no condition guards) or sits at a boundary:
# its line ends with `// boundary: KIND`, and docs/architecture.md ("Catch
# boundaries") lists its file under that kind.
# A handler of the error base (`catch (const platform::rt::Error&)`, also
# written rt::Error or, in rt, Error) that returns without reporting — its
# block neither throws (throw, a Raise call) nor uses what it caught nor
# reports the error in flight (HandleToolError, DescribeCurrentException) —
# turns an error into a
# default: it is allowed only for an expected absence, its line ends with
# `// default: KIND`, and docs/architecture.md ("Handlers that give a
# default") lists its file under that kind. Every failure names file:line.
set -euo pipefail
source=$1
doc="$source/docs/architecture.md"
source "$(dirname "$0")/ListedFiles.sh"

pairs=$(listed_files "$doc" "### Catch boundaries") || { echo "$pairs"; exit 1; }
defaults=$(listed_files "$doc" "### Handlers that give a default") || { echo "$defaults"; exit 1; }

status=0

# Names each handler of $1 ("file:line|kind") that is unmarked ($2 says what
# it is) or marked with a kind that the table $3 ("kind|file" lines, section
# $5 of docs/architecture.md) does not list for its file ($4: "a boundary",
# "a default").
judge() {
  local where kind file
  while IFS='|' read -r where kind; do
    [ -n "$where" ] || continue
    file=${where%%:*}
    if [ -z "$kind" ]; then
      echo "$where: $2"
      status=1
    elif ! grep -qxF "$kind|$file" <<<"$3"; then
      echo "$where: $4 of kind \"$kind\" that docs/architecture.md (\"$5\") does not list for $file"
      status=1
    fi
  done <<<"$1"
}

# Names each file of the table $1 ("kind|file") that holds no handler of its
# kind among $2 ("file:line|kind"); $3: how the table lists it.
each_listed_holds() {
  local kind file
  while IFS='|' read -r kind file; do
    grep -F "$file:" <<<"$2" | grep -q "|$kind\$" ||
      { echo "docs/architecture.md lists $file $3 of kind \"$kind\", but it holds none"; status=1; }
  done <<<"$1"
}
files=()
while IFS= read -r f; do files+=("$f"); done < <(our_sources "$source")
[ ${#files[@]} -gt 0 ] || { echo "found no sources under $source: the search is broken"; exit 1; }

# For each broad handler: "file:line|kind" (kind empty when unmarked), or
# nothing when its block rethrows.
found=$(cd "$source" && awk '
  function report() {
    if (!rethrows) print FILENAME ":" start "|" kind
    open = 0
  }
  FNR == 1 { open = 0 }
  {
    line = $0
    if (!open && match(line, /catch[ \t]*\([ \t]*(\.\.\.|(const[ \t]+)?std::(exception|runtime_error)([ \t]+const)?[ \t]*&[^)]*)\)/)) {
      open = 1; depth = 0; seen = 0; rethrows = 0; start = FNR; kind = ""; body = ""
      if (match(line, /\/\/ boundary: .*$/)) { kind = substr(line, RSTART + 13); sub(/[ \t]+$/, "", kind) }
      line = substr(line, index(line, "catch"))
      sub(/\/\/.*$/, "", line)
    }
    if (!open) next
    code = line
    sub(/\/\/.*$/, "", code)
    # body: the text of the handler, line breaks as blanks. It rethrows when
    # it ends with "throw;" after a whole statement or block (";", "{" or
    # "}"), so that no if, else or loop guards it.
    for (i = 1; i <= length(code); ++i) {
      c = substr(code, i, 1)
      if (c == "{") { ++depth; seen = 1; if (depth == 1) { body = ""; continue } }
      else if (c == "}") {
        --depth
        if (seen && depth == 0) {
          rethrows = body ~ /(^|[;{}])[ \t]*throw[ \t]*;[ \t]*$/
          report(); break
        }
      }
      if (seen && depth >= 1) body = body c
    }
    if (open) body = body " "
  }' "${files[@]}")

judge "$found" "a handler of everything that neither rethrows nor is marked as a boundary (catch the error base, or see docs/architecture.md, \"Catch boundaries\")" \
  "$pairs" "a boundary" "Catch boundaries"

# Each handler of the error base that returns without reporting:
# "file:line|kind" (kind empty when unmarked).
quiet=$(cd "$source" && awk '
  FNR == 1 { open = 0 }
  {
    line = $0
    uncommented = line
    sub(/\/\/.*$/, "", uncommented)
    if (!open && match(uncommented, /catch[ \t]*\([ \t]*(const[ \t]+)?((platform::)?rt::)?Error([ \t]+const)?[ \t]*&[ \t]*[A-Za-z_0-9]*[ \t]*\)/)) {
      head = substr(line, RSTART, RLENGTH)
      name = head; sub(/^.*&[ \t]*/, "", name); sub(/[ \t]*\)$/, "", name)
      open = 1; depth = 0; seen = 0; start = FNR; kind = ""; body = ""
      if (match(line, /\/\/ default: .*$/)) { kind = substr(line, RSTART + 12); sub(/[ \t]+$/, "", kind) }
      line = substr(line, index(line, "catch") + length(head))
      sub(/\/\/.*$/, "", line)
    }
    if (!open) next
    code = line
    sub(/\/\/.*$/, "", code)
    for (i = 1; i <= length(code); ++i) {
      c = substr(code, i, 1)
      if (c == "{") { ++depth; seen = 1; if (depth == 1) continue }
      else if (c == "}") {
        --depth
        if (seen && depth == 0) {
          gsub(/"([^"\\]|\\.)*"/, "\"\"", body)
          throws = body ~ /(^|[^A-Za-z0-9_])(throw|Raise[A-Za-z]*|HandleToolError|DescribeCurrentException)([^A-Za-z0-9_]|$)/
          uses = name != "" && body ~ ("(^|[^A-Za-z0-9_])" name "([^A-Za-z0-9_]|$)")
          if (!throws && !uses) print FILENAME ":" start "|" kind
          open = 0; break
        }
      }
      if (seen && depth >= 1) body = body c
    }
    if (open) body = body " "
  }' "${files[@]}")

judge "$quiet" "a handler of the error base that returns without reporting (hand the error on, or mark an expected absence: see docs/architecture.md, \"Handlers that give a default\")" \
  "$defaults" "a default" "Handlers that give a default"

# Every file of the defaults table holds a handler of its kind.
each_listed_holds "$defaults" "$quiet" "as giving a default"

# Every file of the table holds a boundary of its kind.
each_listed_holds "$pairs" "$found" "as a boundary"
exit $status
