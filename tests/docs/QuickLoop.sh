#!/usr/bin/env bash
# QuickLoop.sh SOURCE BUILD: runs the quick loop of docs/build.md as a
# developer runs it from the top folder, its lines word for word, with its
# build folder (build-quick) put in BUILD so that a developer's own stays as
# it is. Its build compiles every source alone (no unity batch lends a source
# the includes of the sources before it), so a source or header of its area
# that does not stand alone fails here, and so does its test.
set -euo pipefail
source=$1
build=$2
lines=$(awk '/^## The quick loop/ { inside = 1; next } /^## / { inside = 0 } inside && /^    [a-z]/ { sub(/^    /, ""); print }' \
  "$source/docs/build.md")
[ "$(grep -c . <<<"$lines")" -ge 3 ] || { echo "found no quick loop (three indented lines) in docs/build.md"; exit 1; }
grep -q -- '-DVARNELL_UNITY=OFF' <<<"$lines" || { echo "the quick loop does not build without unity batches"; exit 1; }
rm -rf "$build"
# The flags the quick loop leaves open (the Debug build's debug information)
# are the test's own: tests/docs/QuickLoopFlags.cmake.
export CMAKE_TOOLCHAIN_FILE=$source/tests/docs/QuickLoopFlags.cmake
cd "$source"
while IFS= read -r line; do
  echo "+ $line"
  eval "${line//build-quick/$build}"
done <<<"$lines"
rm -rf "$build"
