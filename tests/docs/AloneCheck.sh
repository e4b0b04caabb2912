#!/usr/bin/env bash
# AloneCheck.sh SOURCE FACTS: every source and header compiles alone. The
# unity build (docs/build.md) compiles a target's sources in batches, so a
# source sees what the sources before it included; one that uses a name only
# they bring in (a function, a class, a member, a type of the standard
# library) builds in its batch and fails alone, or in another batch. Judged
# on what the compiler read (the source checks' plugin,
# tests/docs/SourceFacts.cpp: FACTS is the build tree, or a folder of planted
# facts): a name used in one of our files or the tests' (not their fixtures)
# that no declaration in that file, in what it includes or in what those
# include declares is named once a file, with the file that declares it.
# What no batch compiles (a header no source includes) is not seen.
set -euo pipefail
source=$1
facts=$2
source "$(dirname "$0")/ListedFiles.sh"

found=$(source_facts "$facts" alone) || { echo "$found"; exit 1; }
status=0
while IFS='|' read -r file line _ name where; do
  [ -n "$file" ] || continue
  in_sources_or_tests "$file" || continue
  echo "$file:$line: uses $name, declared in $where, which it does not include (nor what it includes): it compiles only after another source of its batch; include what it uses"
  status=1
done < <(awk -F'|' '!seen[$1 "|" $4]++' <<<"$found")
exit $status
