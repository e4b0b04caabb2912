#!/usr/bin/env bash
# FreeDisplayTest.sh SOURCE: a test's X server takes a display number no other
# program holds. Beside a server that holds the first number without a lock
# file, two runs of OnFreeDisplay.sh at once each get a display of their own;
# and every test that needs a display starts its server through it.
set -euo pipefail
source=$1
on="$source/tests/support/OnFreeDisplay.sh"
failed=0

if grep -rn --include=CMakeLists.txt --include='*.sh' -e 'xvfb-run -' -e 'XVFB_RUN' "$source/tests" | grep -v "^$source/tests/support/"; then
  echo "FAILED: the tests above start an X server by xvfb-run, not tests/support/OnFreeDisplay.sh" >&2
  failed=1
fi

# The holding server takes its number as every test's server does, then
# gives up its lock file: it holds the number without one, and never takes
# the socket of a server another test started at the same time (a server
# started on a fixed number with -nolock would unlink that server's socket).
out=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp 3>"$out/holder" >/dev/null 2>&1 &
holder=$!
trap 'kill "$holder" 2>/dev/null || true; wait "$holder" 2>/dev/null || true; rm -rf "$out"' EXIT
for _ in $(seq 300); do
  [ -s "$out/holder" ] && break
  kill -0 "$holder" 2>/dev/null || break
  sleep 0.1
done
[ -s "$out/holder" ] || { echo "FAILED: the holding server did not start" >&2; exit 1; }
n=$(head -n 1 "$out/holder")
rm -f "/tmp/.X$n-lock"

pids=()
for i in 1 2; do
  "$on" bash -c 'echo "$DISPLAY"; xdotool getdisplaygeometry' >"$out/$i" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for i in 1 2; do
  display=$(head -n 1 "$out/$i")
  if [ "$status" != 0 ] || [ "$display" = ":$n" ] || ! grep -q '^1280 1024$' "$out/$i"; then
    echo "FAILED: run $i beside the server on :$n:" >&2
    cat "$out/$i" >&2
    failed=1
  fi
done
if [ "$(head -n 1 "$out/1")" = "$(head -n 1 "$out/2")" ]; then
  echo "FAILED: both runs took $(head -n 1 "$out/1")" >&2
  failed=1
fi
exit $failed
