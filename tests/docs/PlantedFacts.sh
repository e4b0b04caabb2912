#!/usr/bin/env bash
# PlantedFacts.sh CXX PLUGIN FIXTURES OUT CHECK: a source check on planted
# faults, as the build runs it. Every planted source under FIXTURES (not its
# include folder, which holds stand-ins for the headers they read) is parsed
# by the compiler CXX with the source checks' plugin PLUGIN, its facts going
# to the folder OUT; then CHECK judges them (CHECK FIXTURES OUT) and its
# status is printed. A planted source that does not compile fails at once.
set -uo pipefail
cxx=$1 plugin=$2 fixtures=$3 out=$4 check=$5
rm -rf "$out"
mkdir -p "$out"
n=0
while IFS= read -r f; do
  n=$((n + 1))
  "$cxx" -std=c++20 -fsyntax-only -w -I"$fixtures/include" -I"$fixtures" -fplugin="$plugin" \
    -fplugin-arg-facts-root="$fixtures" -fplugin-arg-facts-out="$out/$n.facts" "$fixtures/$f" ||
    { echo "the planted source $f does not compile"; exit 1; }
done < <(cd "$fixtures" && find . -path ./include -prune -o -type f -name '*.cpp' -print | sed 's|^\./||' | LC_ALL=C sort)
[ "$n" -gt 0 ] || { echo "found no planted sources under $fixtures"; exit 1; }
# A planted batch made with a precompiled header, as a target's batches are
# (lent/Lent.hpp, precompiled with the plugin, then every lent/*.cxx with it).
if [ -f "$fixtures/lent/Lent.hpp" ]; then
  "$cxx" -std=c++20 -x c++-header -w -I"$fixtures/include" -I"$fixtures" -fplugin="$plugin" \
    -fplugin-arg-facts-root="$fixtures" "$fixtures/lent/Lent.hpp" -o "$out/Lent.pch" ||
    { echo "the planted header lent/Lent.hpp does not compile"; exit 1; }
  for f in "$fixtures"/lent/*.cxx; do
    n=$((n + 1))
    "$cxx" -std=c++20 -fsyntax-only -w -I"$fixtures/include" -I"$fixtures" -include-pch "$out/Lent.pch" \
      -fplugin="$plugin" -fplugin-arg-facts-root="$fixtures" -fplugin-arg-facts-out="$out/$n.facts" "$f" ||
      { echo "the planted source ${f#"$fixtures"/} does not compile"; exit 1; }
  done
fi
"$check" "$fixtures" "$out"
echo "status $?"
