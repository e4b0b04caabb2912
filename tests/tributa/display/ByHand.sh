#!/usr/bin/env bash
# ByHand.sh BIN LIB EXAMPLES WORK: the Flowshift run by hand (tributa_by_hand)
# on a virtual screen under a window manager, over the embedded engine and a
# fresh copy of the example workspace on drive W:, started from a folder
# outside it (so the data-directory dialog opens on another drive).
set -euo pipefail
bin=$1 lib=$2 examples=$3 work=$4
on_display="$(cd "$(dirname "$0")/../../support" && pwd)/OnFreeDisplay.sh"
rm -rf "$work"
mkdir -p "$work"
cp -r "$examples/flowshed" "$work/flowshed"
export VARNELL_REGISTRY="$work/registry.txt"
export VARNELL_DRIVES="W=$work"
export VARNELL_ENGINE=vmac
"$bin/regsvr" "$lib/libvask.so" >/dev/null
cd "$(dirname "$work")"
exec "$on_display" -w -s "-screen 0 1280x1024x24 -dpi 96" "$bin/tributa_by_hand"
