#!/usr/bin/env bash
# LastWindow.sh BIN LIB WORK: each program ends with its last window, however
# the window goes. Run under a window manager (OnFreeDisplay.sh -w): tributa
# (its splash), benchkit (its tool tree) and a tool form started with
# `benchkit --run CLASS --show` are each started, their window is destroyed
# from outside as `xdotool windowclose` destroys it, and the process must end
# within ten seconds; benchkit's per-process key
# HKCU\Software\Varnell\Benchkit\<pid> must be gone after it.
set -euo pipefail
bin=$1 lib=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
export VARNELL_REGISTRY="$work/registry.txt"
export VARNELL_DRIVES="W=$work"
export VARNELL_PACE=0
"$bin/regsvr" "$lib/libvask.so" >/dev/null
status=0

# check NAME COMMAND...: starts the command, closes its window from outside
# once it is shown, and waits for the process to end.
check() {
  local name=$1
  shift
  "$@" >"$work/$name.out" 2>&1 &
  local pid=$! window=
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "$name: no window was shown" >&2
    cat "$work/$name.out" >&2
    kill "$pid" 2>/dev/null || true
    status=1
    return
  fi
  # Closed once the window manager manages it (its WM_STATE says so), and
  # for benchkit's tree once its key is there (at most 10 s).
  for _ in $(seq 100); do
    xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'Normal' && break
    sleep 0.05
  done
  if [ "$name" = tree ]; then
    local keyed=
    for _ in $(seq 100); do
      "$bin/reg" query "HKCU\\Software\\Varnell\\Benchkit\\$pid" >/dev/null 2>&1 && keyed=1 && break
      sleep 0.1
    done
    if [ -z "$keyed" ]; then
      echo "$name: benchkit made no key of its own" >&2
      status=1
    fi
  fi
  xdotool windowclose "$window"
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$name: the process runs on without a window" >&2
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    status=1
    return
  fi
  if ! wait "$pid"; then
    echo "$name: the process ended with a failure" >&2
    cat "$work/$name.out" >&2
    status=1
  fi
  if [ "$name" != splash ] && "$bin/reg" query "HKCU\\Software\\Varnell\\Benchkit\\$pid" >/dev/null 2>&1; then
    echo "$name: benchkit's key HKCU\\Software\\Varnell\\Benchkit\\$pid stayed" >&2
    status=1
  fi
}

check splash "$bin/tributa"
check tree "$bin/benchkit"
check tool "$bin/benchkit" --run BkClean --show
exit $status
