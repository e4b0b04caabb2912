#!/usr/bin/env bash
# DescriptorCheck.sh SOURCE FACTS: a file descriptor is closed by its holder,
# platform::rt::Fd, and nowhere else: the C library's close (or close_range,
# closefrom) called, or its address taken, in our programs and libraries
# outside the Fd's own source is named by file:line. A descriptor closed by
# hand leaks on the path that forgets it (an early return, an exception) and
# may close another's after a second close. Judged on what the compiler read
# (the source checks' plugin, tests/docs/SourceFacts.cpp: FACTS is the build
# tree, or a folder of planted facts): a call is known by the declaration it
# calls, so a using-declaration, a macro, a pointer, a call split over lines,
# a string or a comment hides none, and a member or a function of ours named
# close is not taken for it. The benchmarks and fuzz targets run children of
# their own, as the tests do, and are not read.
set -euo pipefail
source=$1
facts=$2
source "$(dirname "$0")/ListedFiles.sh"

home=platform/rt/src/Fd.cpp
found=$(source_facts "$facts" close) || { echo "$found"; exit 1; }
status=0
while IFS='|' read -r file line _ what; do
  [ -n "$file" ] || continue
  in_folders "$file" "$product_folders" || continue
  [ "$file" = "$home" ] && continue
  echo "$file:$line: $what closes a descriptor by hand: hold it in a platform::rt::Fd, which closes it on every path (its Close() reports a failed close where a write must know)"
  status=1
done <<<"$found"
exit $status
