#!/usr/bin/env bash
# ListingCheck.sh SOURCE: a dataset is its own files, as one description
# names them (FilesOfDataset), and its folder is listed in one place. A line
# of our programs and libraries that lists a folder — a std::filesystem
# directory_iterator or recursive_directory_iterator, opendir, readdir,
# scandir, nftw, fts_open, glob, a QDir's entryList or entryInfoList, a
# QDirIterator — lies in the listing's home (docs/architecture.md, "Folders
# listed outside the one description", the row "home": EntriesOf, which
# FilesOfDataset and the updates' journals and leftovers take their entries
# from), or ends with `// lists: KIND` and its file is listed under that
# kind with the reason: a folder that is no dataset's. Comments and string
# literals are not read. The benchmarks and fuzz targets make their own
# fixtures, as the tests do, and are not read. Every failure names
# file:line.
set -euo pipefail
source=$1
doc="$source/docs/architecture.md"
source "$(dirname "$0")/ListedFiles.sh"

pairs=$(listed_files "$doc" "### Folders listed outside the one description") || { echo "$pairs"; exit 1; }
home=$(awk -F'|' '$1 == "home" {print $2}' <<<"$pairs")
[ -n "$home" ] || { echo "$doc: no row \"home\" under \"### Folders listed outside the one description\""; exit 1; }

files=()
while IFS= read -r f; do
  case $f in benchmarks/* | fuzz/*) continue ;; esac
  files+=("$f")
done < <(our_sources "$source")
[ ${#files[@]} -gt 0 ] || { echo "found no sources under $source: the search is broken"; exit 1; }

# Each listing: "file:line|kind|what" (kind empty when unmarked).
found=$(cd "$source" && awk "$code_awk"'
  FNR == 1 { block = 0 }
  {
    raw = $0
    if (raw ~ /^[ \t]*#[ \t]*include/) next
    kind = ""
    if (match(raw, /\/\/ lists: .*$/)) { kind = substr(raw, RSTART + 10); sub(/[ \t]+$/, "", kind) }
    out = code_of(raw)
    gsub(/"([^"\\]|\\.)*"/, "\"\"", out)
    what = ""
    if (match(out, /(^|[^A-Za-z0-9_])(recursive_)?directory_iterator([^A-Za-z0-9_]|$)/)) what = "a directory_iterator"
    else if (match(out, /(^|[^A-Za-z0-9_.>])(::)?(opendir|fdopendir|readdir|readdir_r|scandir|nftw|ftw|fts_open|glob)[ \t]*\(/)) {
      what = substr(out, RSTART, RLENGTH); sub(/^[^A-Za-z_:]/, "", what); sub(/^::/, "", what); sub(/[ \t]*\($/, "", what)
    } else if (out ~ /(^|[^A-Za-z0-9_])(entryList|entryInfoList)[ \t]*\(/ || out ~ /(^|[^A-Za-z0-9_])QDirIterator([^A-Za-z0-9_]|$)/)
      what = "a QDir listing"
    if (what != "") print FILENAME ":" FNR "|" kind "|" what
  }' "${files[@]}")

status=0
while IFS='|' read -r where kind what; do
  [ -n "$where" ] || continue
  file=${where%%:*}
  grep -qxF "$file" <<<"$home" && continue
  if [ -z "$kind" ]; then
    echo "$where: $what lists a folder by its own means; take a dataset's files from FilesOfDataset (a folder's entries from EntriesOf), or mark a folder that is no dataset's (see docs/architecture.md, \"Folders listed outside the one description\")"
    status=1
  elif ! grep -qxF "$kind|$file" <<<"$pairs"; then
    echo "$where: a listing of kind \"$kind\" that docs/architecture.md (\"Folders listed outside the one description\") does not list for $file"
    status=1
  fi
done <<<"$found"

# Every file of the table holds a listing of its kind (the home: any).
while IFS='|' read -r kind file; do
  if [ "$kind" = home ]; then
    grep -qF "$file:" <<<"$found" && continue
  else
    grep -F "$file:" <<<"$found" | grep -q "^[^|]*|$kind|" && continue
  fi
  echo "docs/architecture.md lists $file as listing a folder of kind \"$kind\", but it holds none"
  status=1
done <<<"$pairs"
exit $status
