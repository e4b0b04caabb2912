#!/usr/bin/env bash
# ReaderCheck.sh SOURCE FACTS: every text file is read through the one reader
# (platform::files::ReadTextFile, or the workspace's ReadTextFile over it).
# Judged on what the compiler read (the source checks' plugin,
# tests/docs/SourceFacts.cpp: FACTS is the build tree, or a folder of planted
# facts), so a call is known by what it calls: a call or a construction in
# our code (the benchmarks and fuzz targets too) that reads a file by its own
# means — a std::ifstream, or a std::fstream or std::filebuf that may read
# (or one's open), fopen, fdopen or freopen for reading, ::read, ::pread or
# ::readv of a descriptor, or the raw whole-file read (platform::files::
# WholeFile, ReadWholeFile) outside platform/files — ends its line with
# `// bytes: KIND`, and docs/architecture.md ("Files read as bytes") lists
# its file under that kind with the reason. Every failure names file:line.
set -euo pipefail
source "$(dirname "$0")/ListedFiles.sh"

found=$(marked_facts "$2" read bytes "$our_folders") || { echo "$found"; exit 1; }
# The whole-file read is the one reader's own in its home.
found=$(awk -F'|' '!($3 == "the raw whole-file read" && index($1, "platform/files/") == 1)' <<<"$found")
judge_marks "$1" docs/architecture.md "Files read as bytes" "a file read as bytes" "read as bytes" \
  "reads a file by its own means; read a text file through ReadTextFile, or mark a file read as bytes (see docs/architecture.md, \"Files read as bytes\")" \
  <<<"$found"
