#!/usr/bin/env bash
# NumbersCheck.sh SOURCE: text becomes a number, and a number its digits,
# only in the numbers module (platform/rt/Numbers.h, docs/numbers.md). A call
# of one of the C and C++ libraries' readers (strtod and its kin, atoi and its
# kin, std::stoi and its kin, std::from_chars, the scanf family), of the
# digit writer std::to_chars, or a stream's ">>" into a name, in one of our
# sources (ListedFiles.sh: not the tests), is named by file:line unless
# docs/numbers.md lists the file under "### Files that read digits".
# Comments are not read.
set -euo pipefail
source=$1
doc="$source/docs/numbers.md"
source "$(dirname "$0")/ListedFiles.sh"

allowed=$(awk '/^### Files that read digits/ {on = 1; next} /^#/ {on = 0} on' "$doc" |
  grep -o '`[^`]*`' | tr -d '`' | grep '/' || true)
[ -n "$allowed" ] || { echo "$doc: no files under \"### Files that read digits\""; exit 1; }

status=0
while IFS= read -r f; do
  [ -f "$source/$f" ] || { echo "$doc lists $f, which does not exist"; status=1; }
done <<<"$allowed"

files=()
while IFS= read -r f; do files+=("$f"); done < <(our_sources "$source")
[ ${#files[@]} -gt 0 ] || { echo "found no sources under $source: the search is broken"; exit 1; }

found=$(cd "$source" && awk '
  FNR == 1 { block = 0 }
  {
    line = $0
    # Block comments, then line comments, then string literals are blanked.
    out = ""
    while (line != "") {
      if (block) {
        end = index(line, "*/")
        if (end == 0) { line = ""; break }
        line = substr(line, end + 2); block = 0; continue
      }
      start = index(line, "/*")
      if (start == 0) { out = out line; break }
      out = out substr(line, 1, start - 1); line = substr(line, start + 2); block = 1
    }
    sub(/\/\/.*$/, "", out)
    gsub(/"([^"\\]|\\.)*"/, "\"\"", out)
    if (match(out, /(^|[^A-Za-z0-9_])(strto(d|f|ld|l|ll|ul|ull|imax|umax|d_l)|wcsto[a-z_]+|ato(f|i|l|ll)|sto(i|l|ll|ul|ull|f|d|ld)|from_chars|to_chars|v?s?scanf|fscanf)[ \t]*\(/)) {
      name = substr(out, RSTART, RLENGTH); sub(/^[^A-Za-z_]/, "", name); sub(/[ \t]*\($/, "", name)
      print FILENAME ":" FNR "|" name
    } else if (match(out, /[A-Za-z0-9_][ \t]+>>[ \t]+[A-Za-z_]/)) {
      print FILENAME ":" FNR "|>>"
    }
  }' "${files[@]}")

while IFS='|' read -r where name; do
  [ -n "$where" ] || continue
  file=${where%%:*}
  grep -qxF "$file" <<<"$allowed" && continue
  if [ "$name" = "to_chars" ]; then
    echo "$where: to_chars writes a number outside the numbers module (platform/rt/Numbers.h)"
  elif [ "$name" = ">>" ]; then
    echo "$where: a stream's \">>\" reads a number outside the numbers module (read the text, then platform/rt/Numbers.h)"
  else
    echo "$where: $name reads a number outside the numbers module (platform/rt/Numbers.h)"
  fi
  status=1
done <<<"$found"
exit $status
