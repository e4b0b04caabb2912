#!/usr/bin/env bash
# FactsCheck.sh SOURCE BUILD: every C++ object of the build tree BUILD has the
# facts of its compile (<object>.facts, written by the source checks' plugin,
# tests/docs/SourceFacts.cpp), so the source checks judge every unit the
# build compiled. An object without them was compiled without the plugin, or
# handed back by a compiler cache; each is named. The builds the tests make
# of their own (tests/docs: the quick loop, the planted layers) are not read.
set -euo pipefail
build=$2
objects=$(find "$build" -path "$build/tests/docs" -prune -o -type f \( -name '*.cxx.o' -o -name '*.cpp.o' \) -print | LC_ALL=C sort)
[ -n "$objects" ] || { echo "$build holds no objects: build it first"; exit 1; }
status=0
while IFS= read -r object; do
  [ -f "$object.facts" ] && continue
  echo "${object#"$build"/} has no source facts: compile it with the source checks' plugin (-DVARNELL_SOURCE_FACTS=ON, clang, no compiler cache; docs/build.md)"
  status=1
done <<<"$objects"
exit $status
