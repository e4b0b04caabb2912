#!/usr/bin/env bash
# ReaderCheck.sh SOURCE: every text file is read through the one reader
# (platform::files::ReadTextFile, or the workspace's ReadTextFile over it). A
# line of our code that reads a file by its own means — a std::ifstream or
# std::fstream, std::fopen, ::read or ::pread of a descriptor, or the raw
# whole-file read (WholeFile, ReadWholeFile) outside platform/files — ends
# with `// bytes: KIND`, and docs/architecture.md ("Files read as bytes")
# lists its file under that kind with the reason. Every failure names
# file:line.
set -euo pipefail
source=$1
doc="$source/docs/architecture.md"
source "$(dirname "$0")/ListedFiles.sh"

pairs=$(listed_files "$doc" "### Files read as bytes") || { echo "$pairs"; exit 1; }

files=()
while IFS= read -r f; do files+=("$f"); done < <(our_sources "$source")
[ ${#files[@]} -gt 0 ] || { echo "found no sources under $source: the search is broken"; exit 1; }

# Each read by own means: "file:line|kind" (kind empty when unmarked).
# Comments and #include lines are no reads.
found=$(cd "$source" && awk '
  {
    line = $0
    if (line ~ /^[ \t]*(#[ \t]*include|\/\/)/) next
    kind = ""
    if (match(line, /\/\/ bytes: .*$/)) { kind = substr(line, RSTART + 10); sub(/[ \t]+$/, "", kind) }
    code = line
    sub(/\/\/.*$/, "", code)
    own = code ~ /(^|[^A-Za-z0-9_])(std::)?(ifstream|fstream)([^A-Za-z0-9_]|$)/ ||
          code ~ /(^|[^A-Za-z0-9_])(std::)?fopen[ \t]*\(/ ||
          code ~ /(^|[^A-Za-z0-9_])::p?read[ \t]*\(/ ||
          (FILENAME !~ /^platform\/files\// && code ~ /(^|[^A-Za-z0-9_])(ReadWholeFile|WholeFile)([^A-Za-z0-9_]|$)/)
    if (own) print FILENAME ":" FNR "|" kind
  }' "${files[@]}")

status=0
while IFS='|' read -r where kind; do
  [ -n "$where" ] || continue
  file=${where%%:*}
  if [ -z "$kind" ]; then
    echo "$where: a file read by its own means; read a text file through ReadTextFile, or mark a file read as bytes (see docs/architecture.md, \"Files read as bytes\")"
    status=1
  elif ! grep -qxF "$kind|$file" <<<"$pairs"; then
    echo "$where: a file read as bytes of kind \"$kind\" that docs/architecture.md (\"Files read as bytes\") does not list for $file"
    status=1
  fi
done <<<"$found"

# Every file of the table holds a read of its kind.
while IFS='|' read -r kind file; do
  grep -F "$file:" <<<"$found" | grep -q "|$kind\$" ||
    { echo "docs/architecture.md lists $file as read as bytes of kind \"$kind\", but it holds none"; status=1; }
done <<<"$pairs"
exit $status
