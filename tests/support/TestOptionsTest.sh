#!/usr/bin/env bash
# TestOptionsTest.sh PROGRAM...: each test program names an option it does
# not know, and refuses a word that is no option, with its usage (status 2)
# and without running a test (GoogleTest's own options work as ever:
# the tests run them, --gtest_filter=... among others).
set -uo pipefail
failed=0
fail() {
  echo "FAILED: $1" >&2
  failed=1
}
# One start of each program checks both: every word left over is named.
for program in "$@"; do
  name=$(basename "$program")
  out=$("$program" --bogus stray 2>"${TMPDIR:-/tmp}/options-err.$$")
  status=$?
  err=$(cat "${TMPDIR:-/tmp}/options-err.$$")
  [ "$status" = 2 ] || fail "$name --bogus stray: status $status"
  [ -z "$out" ] || fail "$name --bogus stray ran tests: $(head -n 2 <<<"$out")"
  [ "$(head -n 1 <<<"$err")" = "$name: unknown option '--bogus'" ] || fail "$name --bogus said: $err"
  grep -q "^usage: $name " <<<"$err" || fail "$name --bogus gave no usage: $err"
  grep -q "'stray'" <<<"$err" || fail "$name stray: not named: $err"
done
rm -f "${TMPDIR:-/tmp}/options-err.$$"
[ $# -ge 30 ] || fail "only $# test programs given"
exit $failed
