#!/usr/bin/env bash
# UsingCheck.sh SOURCE FACTS: no `using namespace` at file scope. The unity
# build (docs/build.md) compiles a target's sources in batches, one
# translation unit a batch, so a using-directive at namespace scope (in a
# named or an anonymous namespace, or outside any) reaches every source after
# it in the batch; names are brought in one by one (`using a::B;`). A
# directive inside a function body or a lambda stays there and is allowed.
# Judged on what the compiler read (the source checks' plugin,
# tests/docs/SourceFacts.cpp: FACTS is the build tree, or a folder of planted
# facts), in our sources and the tests (not their fixtures); each one found
# is named by file:line.
set -euo pipefail
source=$1
facts=$2
source "$(dirname "$0")/ListedFiles.sh"

found=$(source_facts "$facts" using) || { echo "$found"; exit 1; }
status=0
while IFS='|' read -r file line _ name; do
  [ -n "$file" ] || continue
  in_sources_or_tests "$file" || continue
  echo "$file:$line: a using-directive at file scope (of $name) reaches every source after it in its unity batch: bring the names in one by one (using a::B;)"
  status=1
done <<<"$found"
exit $status
