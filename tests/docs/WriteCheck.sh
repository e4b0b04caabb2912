#!/usr/bin/env bash
# WriteCheck.sh SOURCE: nothing is written, moved or deleted but through a
# door (platform::workspace::WriteDoor). A line of our programs and libraries
# that writes by its own means — a std::ofstream or std::fstream, fopen for
# writing, ::open with a flag that writes, a filesystem copy, rename, remove,
# remove_all or create_directory, rename, unlink, rmdir or mkdir, the
# spreadsheet library's workbook_new — lies in a file of the door's home
# (docs/architecture.md, "Files written without a door", the row "door"), or
# ends with `// writes: KIND` and its file is listed under that kind with the
# reason. Comments and string literals are not read. The benchmarks and fuzz
# targets make their own fixtures, as the tests do, and are not read. Every
# failure names file:line.
set -euo pipefail
source=$1
doc="$source/docs/architecture.md"
source "$(dirname "$0")/ListedFiles.sh"

pairs=$(listed_files "$doc" "### Files written without a door") || { echo "$pairs"; exit 1; }
home=$(awk -F'|' '$1 == "door" {print $2}' <<<"$pairs")
[ -n "$home" ] || { echo "$doc: no row \"door\" under \"### Files written without a door\""; exit 1; }

files=()
while IFS= read -r f; do
  case $f in benchmarks/* | fuzz/*) continue ;; esac
  files+=("$f")
done < <(our_sources "$source")
[ ${#files[@]} -gt 0 ] || { echo "found no sources under $source: the search is broken"; exit 1; }

# Each write by own means: "file:line|kind|what" (kind empty when unmarked).
found=$(cd "$source" && awk "$code_awk"'
  FNR == 1 { block = 0 }
  {
    raw = $0
    if (raw ~ /^[ \t]*#[ \t]*include/) next
    kind = ""
    if (match(raw, /\/\/ writes: .*$/)) { kind = substr(raw, RSTART + 11); sub(/[ \t]+$/, "", kind) }
    # Block comments, then line comments, then string literals are blanked.
    out = code_of(raw)
    modes = out
    gsub(/"([^"\\]|\\.)*"/, "\"\"", out)
    what = ""
    if (out ~ /(^|[^A-Za-z0-9_])(std::)?(ofstream|fstream)([^A-Za-z0-9_]|$)/) what = "a file stream"
    else if (out ~ /(^|[^A-Za-z0-9_])(std::)?f(re)?open[ \t]*\(/ &&
             (modes !~ /"rb?"/ || modes ~ /"[^"]*[wa+][^"]*"/)) what = "fopen for writing"
    else if (match(out, /(^|[^A-Za-z0-9_])(fs|filesystem)::(copy|copy_file|copy_symlink|rename|remove|remove_all|create_directory|create_directories|create_symlink|create_directory_symlink|create_hard_link|resize_file)[ \t]*\(/)) {
      what = substr(out, RSTART, RLENGTH); sub(/^[^A-Za-z_]/, "", what); sub(/[ \t]*\($/, "", what)
    } else if (match(out, /(^|[^A-Za-z0-9_.>])(::|std::)?(rename|renameat|renameat2|unlink|unlinkat|rmdir|mkdir|mkdirat|creat)[ \t]*\(/)) {
      what = substr(out, RSTART, RLENGTH); sub(/^[^A-Za-z_:]/, "", what); sub(/[ \t]*\($/, "", what)
    } else if (out ~ /(^|[^A-Za-z0-9_.>])(::)?open(at)?[ \t]*\(/ && out ~ /O_(WRONLY|RDWR|CREAT|TRUNC|APPEND)/) what = "open for writing"
    else if (out ~ /(^|[^A-Za-z0-9_])workbook_new(_opt)?[ \t]*\(/) what = "workbook_new"
    if (what != "") print FILENAME ":" FNR "|" kind "|" what
  }' "${files[@]}")

status=0
while IFS='|' read -r where kind what; do
  [ -n "$where" ] || continue
  file=${where%%:*}
  grep -qxF "$file" <<<"$home" && continue
  if [ -z "$kind" ]; then
    echo "$where: $what writes around the door; write through a WriteDoor, or mark a write that needs none (see docs/architecture.md, \"Files written without a door\")"
    status=1
  elif ! grep -qxF "$kind|$file" <<<"$pairs"; then
    echo "$where: a write without a door of kind \"$kind\" that docs/architecture.md (\"Files written without a door\") does not list for $file"
    status=1
  fi
done <<<"$found"

# Every file of the table holds a write of its kind (the home: any write).
while IFS='|' read -r kind file; do
  if [ "$kind" = door ]; then
    grep -qF "$file:" <<<"$found" && continue
  else
    grep -F "$file:" <<<"$found" | grep -q "^[^|]*|$kind|" && continue
  fi
  echo "docs/architecture.md lists $file as written without a door of kind \"$kind\", but it holds none"
  status=1
done <<<"$pairs"
exit $status
