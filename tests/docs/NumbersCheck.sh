#!/usr/bin/env bash
# NumbersCheck.sh SOURCE FACTS: text becomes a number, and a number its
# digits, only in the numbers module (platform/rt/Numbers.h, docs/numbers.md).
# Judged on what the compiler read (the source checks' plugin,
# tests/docs/SourceFacts.cpp: FACTS is the build tree, or a folder of planted
# facts), so a call is known by what it calls: a call of one of the C and C++
# libraries' readers (strtod and its kin, atoi and its kin, std::stoi and its
# kin, std::from_chars, the scanf family) or a stream's ">>" into a number,
# and the writers: std::to_chars, the printf family with a conversion of a
# floating number (%g, %.3f, ...; with a format that is no literal, a
# floating argument), a string stream (std::ostringstream,
# std::stringstream: "<<" writes a number by the stream's rules), a stream's
# "<<" of a floating number and a stream's float manipulators
# (std::setprecision, std::fixed, ...), in one of our sources (not the tests),
# is named by file:line unless docs/numbers.md lists the file under
# "### Files that read digits". The benchmarks and fuzz targets write their
# reports and fixtures as they please: only their reads are held to the
# module.
set -euo pipefail
source=$1
facts=$2
doc="$source/docs/numbers.md"
source "$(dirname "$0")/ListedFiles.sh"

allowed=$(awk '/^### Files that read digits/ {on = 1; next} /^#/ {on = 0} on' "$doc" |
  grep -o '`[^`]*`' | tr -d '`' | grep '/' || true)
[ -n "$allowed" ] || { echo "$doc: no files under \"### Files that read digits\""; exit 1; }

status=0
while IFS= read -r f; do
  [ -f "$source/$f" ] || { echo "$doc lists $f, which does not exist"; status=1; }
done <<<"$allowed"
found=$(source_facts "$facts" number) || { echo "$found"; exit 1; }

while IFS='|' read -r file line _ name; do
  [ -n "$file" ] || continue
  in_folders "$file" "$our_folders" || continue
  grep -qxF "$file" <<<"$allowed" && continue
  where="$file:$line"
  case $name in
    printf | stringstream | manipulator | to_chars | "<<") in_folders "$file" "benchmarks fuzz" && continue ;;
  esac
  case $name in
    printf) echo "$where: a printf format writes a number outside the numbers module (platform/rt/Numbers.h: PlainDecimal, FixedDecimal, FormatNumber)" ;;
    stringstream) echo "$where: a string stream writes numbers by its own rules outside the numbers module (build the text with platform/rt/Numbers.h)" ;;
    manipulator) echo "$where: a stream's float manipulator writes a number outside the numbers module (platform/rt/Numbers.h)" ;;
    "<<") echo "$where: a stream's \"<<\" writes a floating number by the stream's rules outside the numbers module (platform/rt/Numbers.h)" ;;
    to_chars) echo "$where: to_chars writes a number outside the numbers module (platform/rt/Numbers.h)" ;;
    ">>") echo "$where: a stream's \">>\" reads a number outside the numbers module (read the text, then platform/rt/Numbers.h)" ;;
    *) echo "$where: $name reads a number outside the numbers module (platform/rt/Numbers.h)" ;;
  esac
  status=1
done <<<"$found"
exit $status
