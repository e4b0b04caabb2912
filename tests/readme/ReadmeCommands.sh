#!/usr/bin/env bash
# ReadmeCommands.sh SOURCE BUILD: runs every command line of the README's
# "On a desktop" and "Run a tool or the interpreter by hand" sections as it
# is written, as a newcomer would: in a fresh clone of the repository (its
# files as they are in SOURCE, committed into a repository of their own) with
# the build's programs and libraries as its build/bin and build/lib, each
# line from a fresh registry and in the default environment (no drive map,
# no engine chosen), twice in a row. After all lines the clone must be as it
# was: `git status` clean. Lines that put a window on the screen run on an X
# server of our own: a session played there must end well; a program that
# waits for a person must show its window (the test then ends it). Without a
# display those lines say so and exit with 2.
set -euo pipefail
source=$1 build=$2
if [ -z "${READMECOMMANDS_ON_X:-}" ]; then
  READMECOMMANDS_ON_X=1 exec "$(dirname "$0")/../support/OnFreeDisplay.sh" "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The README's xvfb-run line runs on this test's X server: xvfb-run
# would start one more, on a number it picks by the lock files alone, and
# fail where a program holds that number without one.
mkdir -p "$work/path"
cat >"$work/path/xvfb-run" <<'SHIM'
#!/usr/bin/env bash
while [ $# -gt 0 ]; do
  case "$1" in
    -a|--auto-servernum) shift ;;
    -s|--server-args|-n|--server-num) shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
exec "$@"
SHIM
chmod +x "$work/path/xvfb-run"
export PATH="$work/path:$PATH"

# The fresh clone: the files git would hold (tracked, and new ones not
# ignored), committed.
clone="$work/clone"
mkdir -p "$clone" "$work/home"
git -C "$source" ls-files -z --cached --others --exclude-standard |
  tar -C "$source" --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -C "$clone" -xf -
cd "$clone"
git init -q .
git add -A
git -c user.name=readme -c user.email=readme@localhost commit -qm "fresh clone"
mkdir -p build
ln -s "$build/bin" build/bin
ln -s "$build/lib" build/lib

# The default environment, with the registry and the home folder of this
# test; sessions played on the screen go at full speed.
unset VARNELL_DRIVES VARNELL_ENGINE VARNELL_JOB_SPOOL VARNELL_LOCKS
export HOME="$work/home" VARNELL_PACE=0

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
' README.md)
[ "${#lines[@]}" -ge 10 ] || { echo "only ${#lines[@]} command lines found in the README" >&2; exit 1; }

failed=0
out="$work/out.txt"
n=0
for line in "${lines[@]}"; do
  n=$((n + 1))
  export VARNELL_REGISTRY="$work/registry-$n.txt"
  rm -f "$VARNELL_REGISTRY"
  shows=0 plays=0
  case "$line" in *--show*|"build/bin/tributa"|"build/bin/benchkit") shows=1 ;; esac
  case "$line" in *--play*) plays=1 ;; esac
  for run in 1 2; do
    echo "== ($run) $line"
    if [ "$shows" = 1 ] && [ "$plays" = 0 ]; then
      # It waits for a person: its window must come up while it runs.
      bash -c "exec $line" >"$out" 2>&1 &
      pid=$!
      shown=0
      while kill -0 "$pid" 2>/dev/null; do
        if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then shown=1; break; fi
        sleep 0.2
      done
      if [ "$shown" = 1 ]; then
        echo "window shown"
      else
        echo "FAILED: it ended without a window" >&2; cat "$out" >&2; failed=1
      fi
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    elif bash -c "$line" >"$out" 2>&1 && [ -s "$out" ]; then
      tail -n 3 "$out"
      # A tool played from a session must do its work, not fail politely.
      if [ "$plays" = 1 ] && grep -q "Execution Error\|Severity = 2" "$out"; then
        echo "FAILED: the run reports an error" >&2; cat "$out" >&2; failed=1
      fi
    else
      echo "FAILED (status or no output):" >&2; cat "$out" >&2; failed=1
    fi
  done
  if [ "$shows" = 1 ] && [[ "$line" != xvfb-run* ]]; then
    # Without a display it says so and exits with 2.
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash -c "$line" >"$out" 2>&1 || status=$?
    if [ "$status" != 2 ] || ! grep -qi "display" "$out"; then
      echo "FAILED without a display: status $status" >&2; cat "$out" >&2; failed=1
    fi
  fi
done

# The clone is as it was.
changed=$(git status --porcelain)
if [ -n "$changed" ]; then
  echo "FAILED: the README lines changed the repository:" >&2; echo "$changed" >&2; failed=1
fi
exit $failed
