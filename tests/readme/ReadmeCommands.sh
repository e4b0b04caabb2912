#!/usr/bin/env bash
# ReadmeCommands.sh SOURCE BUILD: runs every command line of the README's
# "On a desktop" and "Run a tool or the interpreter by hand" sections as it
# is written, from a folder that holds the build (build/bin, build/lib) and a
# copy of the examples, after the set-up of scripts/demo. Lines that put a
# window on the screen run on an X server of our own: a session played there
# must end well; a program that waits for a person must show its window (the
# test then ends it). Without a display those lines say so and exit with 2.
set -euo pipefail
source=$1 build=$2
if [ -z "${READMECOMMANDS_ON_X:-}" ]; then
  READMECOMMANDS_ON_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build"
ln -s "$build/bin" "$work/build/bin"
ln -s "$build/lib" "$work/build/lib"
cd "$work"

fresh() {
  rm -rf examples demo
  cp -r "$source/examples" examples
  mkdir -p demo
  cp -r "$source/examples/flowshed" demo/flowshed
}

# The set-up of scripts/demo.
export VARNELL_REGISTRY="$work/registry.txt"
export VARNELL_DRIVES="W=$work/demo"
export VARNELL_ENGINE=vmac
export VARNELL_PACE=0
build/bin/regsvr build/lib/libvask.so >/dev/null

# The command lines: indented lines of the two sections (a line ending in
# "\" goes on in the next), without their comments, and the line the
# desktop section gives in backquotes.
mapfile -t lines < <(awk '
  /^## / { keep = ($0 == "## On a desktop" || $0 == "## Run a tool or the interpreter by hand") }
  !keep { next }
  /^    [^ ]/ || pending != "" {
    line = $0; sub(/^ +/, "", line)
    if (line ~ /\\$/) { sub(/ *\\$/, " ", line); pending = pending line; next }
    line = pending line; pending = ""
    sub(/ +# .*$/, "", line); print line; next
  }
  match($0, /`xvfb-run [^`]*`/) { print substr($0, RSTART + 1, RLENGTH - 2) }
' "$source/README.md")
[ "${#lines[@]}" -ge 10 ] || { echo "only ${#lines[@]} command lines found in the README" >&2; exit 1; }

failed=0
for line in "${lines[@]}"; do
  echo "== $line"
  fresh
  shows=0 plays=0
  case "$line" in *--show*|"build/bin/tributa"|"build/bin/benchkit") shows=1 ;; esac
  case "$line" in *--play*) plays=1 ;; esac
  if [ "$shows" = 1 ] && [ "$plays" = 0 ]; then
    # It waits for a person: its window must come up while it runs.
    bash -c "exec $line" >out.txt 2>&1 &
    pid=$!
    shown=0
    while kill -0 "$pid" 2>/dev/null; do
      if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then shown=1; break; fi
      sleep 0.2
    done
    if [ "$shown" = 1 ]; then
      echo "window shown"
    else
      echo "FAILED: it ended without a window" >&2; cat out.txt >&2; failed=1
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  elif bash -c "$line" >out.txt 2>&1 && [ -s out.txt ]; then
    tail -n 3 out.txt
  else
    echo "FAILED (status or no output):" >&2; cat out.txt >&2; failed=1
  fi
  if [ "$shows" = 1 ] && [[ "$line" != xvfb-run* ]]; then
    # Without a display it says so and exits with 2.
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash -c "$line" >out.txt 2>&1 || status=$?
    if [ "$status" != 2 ] || ! grep -qi "display" out.txt; then
      echo "FAILED without a display: status $status" >&2; cat out.txt >&2; failed=1
    fi
  fi
done
exit $failed
