#!/usr/bin/env bash
# ShowSession.sh BIN LIB EXAMPLES WORK: plays examples/flowshift.session
# headless, then on a virtual screen with snapshots of the splash and page 1
# of the wizard; the printed output must be the same and the pictures saved.
set -euo pipefail
bin=$1 lib=$2 examples=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
export VARNELL_REGISTRY="$work/registry.txt"
export VARNELL_DRIVES="W=$work"
export VARNELL_ENGINE=vmac
"$bin/regsvr" "$lib/libvask.so" >/dev/null

cp -r "$examples/flowshed" "$work/flowshed"
"$bin/tributa" --play "$examples/flowshift.session" >"$work/headless.txt"

rm -rf "$work/flowshed"
cp -r "$examples/flowshed" "$work/flowshed"
# The same session with a snapshot of the splash first and of page 1 once it shows.
{
  echo "snapshot frmSplash $work/splash.png"
  sed "s|^click frmSplash_flow.Continue_Cmd\$|&\nsnapshot flow_frm $work/flow-page1.png|" "$examples/flowshift.session"
} >"$work/shown.session"
VARNELL_PACE=0 xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
  "$bin/tributa" --play "$work/shown.session" --show >"$work/shown.txt"

diff -u "$work/headless.txt" "$work/shown.txt"
grep -q . "$work/headless.txt"
# A picture of a form with its controls compresses to more than a blank one
# of its size (a few hundred bytes).
for png in splash flow-page1; do
  size=$(stat -c %s "$work/$png.png")
  if [ "$size" -lt 1000 ]; then
    echo "$png.png is blank or too small ($size bytes)" >&2
    exit 1
  fi
done
