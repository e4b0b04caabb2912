#!/usr/bin/env bash
# ListingCheck.sh SOURCE FACTS: a dataset is its own files, as one description
# names them (FilesOfDataset), and its folder is listed in one place. Judged
# on what the compiler read (the source checks' plugin,
# tests/docs/SourceFacts.cpp: FACTS is the build tree, or a folder of planted
# facts), so a call is known by what it calls: a call or a construction in
# our programs and libraries that lists a folder — a std::filesystem
# directory_iterator or recursive_directory_iterator made of a folder,
# opendir, readdir, getdents64, scandir, nftw, fts_open, glob, a QDir's entryList or
# entryInfoList, a QDirIterator — lies in the listing's home
# (docs/architecture.md, "Folders listed outside the one description", the
# row "home": NamesOf, which FilesOfDataset and the updates' journals and
# leftovers take their entries from), or ends its line with `// lists: KIND`
# and its file is listed under that kind with the reason: a folder that is no
# dataset's. The benchmarks and fuzz targets make their own fixtures, as the
# tests do, and are not read. Every failure names file:line.
set -euo pipefail
source "$(dirname "$0")/ListedFiles.sh"

found=$(marked_facts "$2" list lists "$product_folders") || { echo "$found"; exit 1; }
judge_marks "$1" docs/architecture.md "Folders listed outside the one description" "a listing" "listing a folder" \
  "lists a folder by its own means; take a dataset's files from FilesOfDataset (a folder's entries from NamesOf), or mark a folder that is no dataset's (see docs/architecture.md, \"Folders listed outside the one description\")" \
  home <<<"$found"
