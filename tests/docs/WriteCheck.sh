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
source "$(dirname "$0")/ListedFiles.sh"

found=$(marked_facts "$2" write writes "$product_folders") || { echo "$found"; exit 1; }
judge_marks "$1" docs/architecture.md "Files written without a door" "a write without a door" \
  "written without a door" "writes around the door; write through a WriteDoor, or mark a write that needs none (see docs/architecture.md, \"Files written without a door\")" \
  door <<<"$found"
