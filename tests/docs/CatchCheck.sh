#!/usr/bin/env bash
# CatchCheck.sh SOURCE FACTS: a handler of our code catches the error base
# (platform::rt::Error) or a named error it converts. Judged on what the
# compiler read (the source checks' plugin, tests/docs/SourceFacts.cpp: FACTS
# is the build tree, or a folder of planted facts): a handler is known by the
# class it takes, however that is written (an alias, a space, a line break).
# A handler of everything — `catch (...)`, or of std::exception or
# std::runtime_error (the error base's own bases: they take every error of
# ours) — either rethrows (its block ends with a bare `throw;` that no
# condition guards) or sits at a boundary: its `catch` line ends with
# `// boundary: KIND`, and docs/architecture.md ("Catch boundaries") lists its
# file under that kind.
# A handler of any other class — the error base, a narrower class of ours, a
# class of a library — that returns without reporting (its block neither
# throws, nor calls what does not return, nor tells the error in flight
# (HandleToolError, ToolError, DescribeCurrentException), nor tells the
# person (MsgBox) or writes to a stream, nor hands on what it caught:
# passes it to a call, makes or returns a value of it; a handler that only
# mentions or compares it does not report) turns an error into a default: it
# is allowed only for an expected absence, its `catch` line ends with
# `// default: KIND`, and docs/architecture.md ("Handlers that give a
# default") lists its file under that kind. Our sources are read (not the
# tests). Every failure names file:line.
set -euo pipefail
source "$(dirname "$0")/ListedFiles.sh"

found=$(source_facts "$2" catch) || { echo "$found"; exit 1; }
# A handler in a template is seen as written and in each instance: it
# rethrows or reports when it does in any of them. A handler of a class of no
# error (a signal that ends the program, platform::ui::EndProgram) is none.
found=$(awk -F'|' -v OFS='|' '$4 != "signal" {
    key = $1 "|" $2
    if (!(key in row)) { order[++n] = key; row[key] = $0; rethrows[key] = $6; reports[key] = $7; next }
    if ($6 == 1) rethrows[key] = 1
    if ($7 == 1) reports[key] = 1
  }
  END { for (i = 1; i <= n; ++i) { k = order[i]; split(row[k], f, "|"); f[6] = rethrows[k]; f[7] = reports[k]
        print f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8] } }' <<<"$found")

# The handlers of everything that do not rethrow, and the others that do not
# report, as "file|line|what|kind" (the kind of a mark of their own sort).
boundaries=() quiet=()
while IFS='|' read -r file line _ takes class rethrows reports mark; do
  [ -n "$file" ] || continue
  in_folders "$file" "$our_folders" || continue
  kind=${mark#*: }
  [ "$kind" = "$mark" ] && kind=""
  if [ "$takes" = broad ]; then
    [ "$rethrows" = 1 ] && continue
    [ "${mark%%:*}" = boundary ] || kind=""
    boundaries+=("$file|$line|a handler of everything ($class)|$kind")
  else
    [ "$reports" = 1 ] && continue
    [ "${mark%%:*}" = default ] || kind=""
    what="a handler of the error base"
    [ "$takes" = error ] && [ "$class" != platform::rt::Error ] && what="a handler of $class, a class of the error base,"
    [ "$takes" = other ] && what="a handler of $class"
    quiet+=("$file|$line|$what|$kind")
  fi
done <<<"$found"

status=0
printf '%s\n' "${boundaries[@]+"${boundaries[@]}"}" |
  judge_marks "$1" docs/architecture.md "Catch boundaries" "a boundary" "a boundary" \
    "that neither rethrows nor is marked as a boundary (catch the error base, or see docs/architecture.md, \"Catch boundaries\")" ||
  status=1
printf '%s\n' "${quiet[@]+"${quiet[@]}"}" |
  judge_marks "$1" docs/architecture.md "Handlers that give a default" "a default" "giving a default" \
    "that returns without reporting (hand the error on, or mark an expected absence: see docs/architecture.md, \"Handlers that give a default\")" ||
  status=1
exit $status
