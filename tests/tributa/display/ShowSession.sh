#!/usr/bin/env bash
# ShowSession.sh BIN LIB EXAMPLES WORK: plays examples/flowshift.session
# headless, then on a virtual screen with snapshots of the splash and page 1
# of the wizard (by the program, and by tributa_display_check, which checks
# after every line that each widget stands where the model puts it); the
# printed output must be the same each time. Then a snapshot of the Clean
# tool's form through benchkit. Every picture must be saved and not blank.
set -euo pipefail
bin=$1 lib=$2 examples=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
export VARNELL_REGISTRY="$work/registry.txt"
export VARNELL_DRIVES="W=$work"
export VARNELL_ENGINE=vmac
export VARNELL_PACE=0
"$bin/regsvr" "$lib/libvask.so" >/dev/null
screen=("$(dirname "$0")/../../support/OnFreeDisplay.sh" -s "-screen 0 1280x1024x24 -dpi 96")

fresh_workspace() {
  rm -rf "$work/flowshed"
  cp -r "$examples/flowshed" "$work/flowshed"
}

fresh_workspace
"$bin/tributa" --play "$examples/flowshift.session" >"$work/headless.txt"
grep -q . "$work/headless.txt"

# The same session with a snapshot of the splash first and of page 1 once it shows.
{
  echo "snapshot frmSplash $work/splash.png"
  sed "s|^click frmSplash_flow.Continue_Cmd\$|&\nsnapshot flow_frm $work/flow-page1.png|" "$examples/flowshift.session"
} >"$work/shown.session"
fresh_workspace
"${screen[@]}" "$bin/tributa" --play "$work/shown.session" --show >"$work/shown.txt"
diff -u "$work/headless.txt" "$work/shown.txt"

fresh_workspace
DISPLAY_CHECK_SESSION="$examples/flowshift.session" DISPLAY_CHECK_OUTPUT="$work/checked.txt" \
  "${screen[@]}" "$bin/tributa_display_check"
diff -u "$work/headless.txt" "$work/checked.txt"

# The Clean tool's form on the screen.
fresh_workspace
{
  echo "snapshot frmClean $work/clean.png"
  echo "print frmClean.txtInCov"
  echo "click frmClean.cmdCancel"
} >"$work/clean.session"
"${screen[@]}" "$bin/benchkit" --run BkClean --input 'W:\flowshed\wsheds' --play "$work/clean.session" --show \
  >"$work/clean.txt"
grep -qx 'W:\\flowshed\\wsheds' "$work/clean.txt"

# A picture of a form with its controls compresses to more than a blank one
# of its size (a few hundred bytes).
for png in splash flow-page1 clean; do
  size=$(stat -c %s "$work/$png.png")
  if [ "$size" -lt 1000 ]; then
    echo "$png.png is blank or too small ($size bytes)" >&2
    exit 1
  fi
done
