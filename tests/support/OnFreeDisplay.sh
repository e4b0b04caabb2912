#!/usr/bin/env bash
# OnFreeDisplay.sh [-w] [-s "SERVER ARGS"] COMMAND [ARG...]: runs COMMAND on a
# virtual X server (Xvfb) of its own, on a display number no other server
# holds, and ends the server after it; the exit status is COMMAND's. With -w
# a window manager (openbox) manages the server's windows, as on a desktop.
#
# The server picks the number itself (-displayfd): it takes the first one
# whose socket it can bind and whose lock it can make, so two runs started
# at once, or a server that holds a number without a lock file in /tmp,
# never meet. (xvfb-run -a only looks for lock files before it starts the
# server, and a program that holds that number makes its run fail with
# "could not connect to display".)
set -euo pipefail
server_args="-screen 0 1280x1024x24"
manager=
if [ "${1:-}" = -w ]; then
  manager=openbox
  shift
fi
if [ "${1:-}" = -s ]; then
  server_args=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: OnFreeDisplay.sh [-w] [-s \"SERVER ARGS\"] COMMAND [ARG...]" >&2; exit 2; }

dir=$(mktemp -d)
server=
wm=
finish() {
  if [ -n "$wm" ]; then
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
  fi
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 130' INT TERM

# -noreset: an X server resets itself when its last client leaves, and a
# client that connects during the reset is turned away. The checks below are
# clients that come and go (xdpyinfo, xprop), so without it the window
# manager or the command could arrive just as the server resets.
# shellcheck disable=SC2086 # the server's arguments are words
Xvfb -displayfd 3 -nolisten tcp -noreset $server_args 3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
for _ in $(seq 300); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$dir/display" ]; then
  echo "OnFreeDisplay.sh: the X server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$dir/display")"
unset WAYLAND_DISPLAY
# A server that has named its display may not take clients yet on a busy
# machine (the first program of a run once said "could not connect to
# display"): wait until a client gets in.
for _ in $(seq 300); do
  xdpyinfo >/dev/null 2>&1 && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if ! xdpyinfo >/dev/null 2>&1; then
  echo "OnFreeDisplay.sh: the X server on $DISPLAY takes no client:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
if [ -n "$manager" ]; then
  command -v "$manager" >/dev/null || { echo "OnFreeDisplay.sh: $manager is not installed (scripts/setup)" >&2; exit 1; }
  "$manager" >"$dir/wm.log" 2>&1 &
  wm=$!
  # Managing once it names itself on the root window.
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "OnFreeDisplay.sh: the window manager did not start:" >&2
    cat "$dir/wm.log" >&2
    exit 1
  fi
fi
status=0
"$@" || status=$?
exit "$status"
