#!/usr/bin/env bash
# QtHelpTest.sh PROGRAM...: each test program that shows widgets answers
# --help and --gtest_list_tests without a display (status 0, GoogleTest's
# text), names an option it does not know (status 2, no display needed),
# and without a display otherwise says so with status 2.
set -uo pipefail
failed=0
for program in "$@"; do
  for option in --help --gtest_list_tests; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$option" 2>&1)
    status=$?
    if [ "$status" != 0 ] || [ -z "$out" ] || { [ "$option" = --help ] && ! grep -q -- "--gtest_filter" <<<"$out"; }; then
      echo "FAILED: $program $option without a display: status $status" >&2
      echo "$out" | tail -n 5 >&2
      failed=1
    fi
  done
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --bogus 2>&1)
  status=$?
  if [ "$status" != 2 ] || ! grep -q "^$(basename "$program"): unknown option '--bogus'" <<<"$out"; then
    echo "FAILED: $program --bogus: status $status" >&2
    echo "$out" | tail -n 5 >&2
    failed=1
  fi
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)
  status=$?
  if [ "$status" != 2 ] || ! grep -q "no display" <<<"$out"; then
    echo "FAILED: $program without a display: status $status" >&2
    echo "$out" | tail -n 5 >&2
    failed=1
  fi
done
exit $failed
