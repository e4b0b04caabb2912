#!/usr/bin/env bash
# WriteCheck.sh SOURCE FACTS: nothing is written, moved or deleted but through
# a door (platform::workspace::WriteDoor). Judged on what the compiler read
# (the source checks' plugin, tests/docs/SourceFacts.cpp: FACTS is the build
# tree, or a folder of planted facts): a call or a construction in our
# programs and libraries that writes by its own means — a std::ofstream,
# std::wofstream or std::fstream that may write (or one's open), fopen, fdopen
# or freopen for writing, ::open with a flag that writes, a std::filesystem
# call that changes a file (copy, rename, remove, remove_all, create_directory,
# permissions, resize_file, ...), the C and POSIX calls that do (remove,
# rename, unlink, rmdir, mkdir, chmod, link, mkstemp, ...), a library's own
# save (QPixmap::save, QFile::open for writing, workbook_new, ...) — lies in a
# file of the door's home (docs/architecture.md, "Files written without a
# door", the row "door"), or its line ends with `// writes: KIND` and its file
# is listed under that kind with the reason. A call is known by what it calls,
# so an alias, a call split over lines, a string or a comment hides none. The
# benchmarks and fuzz targets make their own fixtures, as the tests do, and
# are not read. Every failure names file:line.
set -euo pipefail
source=$1
facts=$2
doc="$source/docs/architecture.md"
source "$(dirname "$0")/ListedFiles.sh"

pairs=$(listed_files "$doc" "### Files written without a door") || { echo "$pairs"; exit 1; }
home=$(awk -F'|' '$1 == "door" {print $2}' <<<"$pairs")
[ -n "$home" ] || { echo "$doc: no row \"door\" under \"### Files written without a door\""; exit 1; }
found=$(source_facts "$facts" write) || { echo "$found"; exit 1; }

status=0
seen=()
while IFS='|' read -r file line _ what mark; do
  [ -n "$file" ] || continue
  in_folders "$file" "platform BkEdit tributa vask Glossa tools" || continue
  kind=${mark#writes: }
  [ "$kind" = "$mark" ] && kind=""
  seen+=("$file|$kind")
  grep -qxF "$file" <<<"$home" && continue
  if [ -z "$kind" ]; then
    echo "$file:$line: $what writes around the door; write through a WriteDoor, or mark a write that needs none (see docs/architecture.md, \"Files written without a door\")"
    status=1
  elif ! grep -qxF "$kind|$file" <<<"$pairs"; then
    echo "$file:$line: a write without a door of kind \"$kind\" that docs/architecture.md (\"Files written without a door\") does not list for $file"
    status=1
  fi
done <<<"$found"

# Every file of the table holds a write of its kind (the home: any write).
held=$(printf '%s\n' "${seen[@]+"${seen[@]}"}")
while IFS='|' read -r kind file; do
  if [ "$kind" = door ]; then
    grep -q "^$file|" <<<"$held" && continue
  else
    grep -qxF "$file|$kind" <<<"$held" && continue
  fi
  echo "docs/architecture.md lists $file as written without a door of kind \"$kind\", but it holds none"
  status=1
done <<<"$pairs"
exit $status
