#!/usr/bin/env bash
# NumbersCheck.sh SOURCE: text becomes a number, and a number its digits,
# only in the numbers module (platform/rt/Numbers.h, docs/numbers.md). A call
# of one of the C and C++ libraries' readers (strtod and its kin, atoi and its
# kin, std::stoi and its kin, std::from_chars, the scanf family), a stream's
# ">>" into a name, and the writers: std::to_chars, the printf family with a
# conversion of a floating number (%g, %.3f, ...), a string stream
# (std::ostringstream, std::stringstream: "<<" writes a number by the
# stream's rules), a stream's float manipulators (std::setprecision,
# std::fixed, ...) and an include of <charconv>, in one of our sources
# (ListedFiles.sh: not the tests), is named by file:line unless
# docs/numbers.md lists the file under "### Files that read digits".
# Comments are not read; a format is read in its string.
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

found=$(cd "$source" && awk "$code_awk"'
  FNR == 1 { block = 0 }
  {
    # Block comments, then line comments, then string literals are blanked.
    out = code_of($0)
    formats = out
    gsub(/"([^"\\]|\\.)*"/, "\"\"", out)
    # The benchmarks and fuzz targets write their reports and fixtures as
    # they please: only their reads are held to the module.
    writes = FILENAME !~ /^(benchmarks|fuzz)\//
    kind = ""
    if (!writes) kind = ""
    else if (out ~ /^[ \t]*#[ \t]*include[ \t]*<charconv>/) kind = "<charconv>"
    else if (out ~ /(^|[^A-Za-z0-9_])(std::)?(s|sn|f|v|vs|vsn|vf)?printf[ \t]*\(/ &&
             formats ~ /%[-+ #0]*([0-9]+|\*)?(\.([0-9]+|\*))?[lL]?[eEfFgGaA]/) kind = "printf"
    else if (out ~ /(^|[^A-Za-z0-9_])(std::)?(ostringstream|stringstream)([^A-Za-z0-9_]|$)/) kind = "stringstream"
    else if (out ~ /(^|[^A-Za-z0-9_])(std::)?(setprecision|fixed|scientific|hexfloat|defaultfloat)([^A-Za-z0-9_]|$)/ && out ~ /<</) kind = "manipulator"
    if (kind != "") {
      print FILENAME ":" FNR "|" kind
    } else if (match(out, /(^|[^A-Za-z0-9_])(strto(d|f|ld|l|ll|ul|ull|imax|umax|d_l)|wcsto[a-z_]+|ato(f|i|l|ll)|sto(i|l|ll|ul|ull|f|d|ld)|from_chars|to_chars|v?s?scanf|fscanf)[ \t]*\(/)) {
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
  if [ "$name" = "<charconv>" ]; then
    echo "$where: <charconv> is included outside the numbers module: digits are read and written only there (platform/rt/Numbers.h)"
  elif [ "$name" = "printf" ]; then
    echo "$where: a printf format writes a number outside the numbers module (platform/rt/Numbers.h: PlainDecimal, FixedDecimal, FormatNumber)"
  elif [ "$name" = "stringstream" ]; then
    echo "$where: a string stream writes numbers by its own rules outside the numbers module (build the text with platform/rt/Numbers.h)"
  elif [ "$name" = "manipulator" ]; then
    echo "$where: a stream's float manipulator writes a number outside the numbers module (platform/rt/Numbers.h)"
  elif [ "$name" = "to_chars" ]; then
    echo "$where: to_chars writes a number outside the numbers module (platform/rt/Numbers.h)"
  elif [ "$name" = ">>" ]; then
    echo "$where: a stream's \">>\" reads a number outside the numbers module (read the text, then platform/rt/Numbers.h)"
  else
    echo "$where: $name reads a number outside the numbers module (platform/rt/Numbers.h)"
  fi
  status=1
done <<<"$found"
exit $status
