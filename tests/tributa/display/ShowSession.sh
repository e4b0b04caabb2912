#!/usr/bin/env bash
# ShowSession.sh BIN LIB EXAMPLES WORK: plays examples/flowshift.session
# headless, then on a virtual screen with snapshots of the splash and page 1
# of the wizard (by the program, and by tributa_display_check, which checks
# after every line that each widget stands where the model puts it); the
# printed output must be the same each time. The road wizard likewise, on
# the own-data example, with what its pages show. Then a snapshot of the
# Clean tool's form through benchkit. Every picture must be saved and not
# blank.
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

# The road wizard on the screen, on the own-data example's folder W:\mine:
# page 1 lists the road layers by name and says which watershed its
# Continue clips to, the pages after it what the run works on; played
# headless, then with the check of every widget's place, printing the same.
rm -rf "$work/mine" "$work/mine.built"
"$bin/vmac" 'createworkspace W:\mine' >/dev/null
cp "$examples/owndata/sheds.gen" "$examples/owndata/roads.gen" "$work/mine/"
mkdir "$work/mine/elev"
cp "$examples/owndata/w001001.tdf" "$work/mine/elev/"
"$bin/vmac" -w 'W:\mine' <"$examples/owndata/build.vmac" >/dev/null
"$bin/vmac" -w 'W:\mine' 'copy roads Ridge' 'copy roads ash' >/dev/null
cp -r "$work/mine" "$work/mine.built"
cat >"$work/roads.session" <<'SESSION'
click frmSplash.Label7
click Tributa_frm.SP_Cmd
click frmSplash_SP.SPRE_Cmd
click SPRE_frm.Nav_cmd
choose Nav_workspace_frm.Drive1 w:
choose Nav_workspace_frm.Dir1 W:\
choose Nav_workspace_frm.Dir1 mine
click Nav_workspace_frm.OK_cmd
list SPRE_frm.Cover_List
print SPRE_frm.WS_lbl
choose SPRE_frm.Cover_List roads
click SPRE_frm.WS_cmd
choose Choose_WS_frm.Cover_list sheds
choose Choose_WS_frm.Item_List WS_NAME
choose Choose_WS_frm.WS_List West Fork
click Choose_WS_frm.OK_cmd
print SPRE_frm.WS_lbl
type SPRE_frm.NewCov_txt westroads
choose SPRE_frm.PNW_Option
answer OK
click SPRE_frm.Calc_Cmd
print SPRE_frm2.Run_lbl
choose SPRE_frm2.Grid_List elev
click SPRE_frm2.Calc_Grad_Cmd
click SPRE_frm2.Calc_Cmd
print SPRE_PNW_frm.Run_lbl
click SPRE_PNW_frm.Cancel_cmd
click Tributa_frm.SP_Cmd
click frmSplash_SP.SPRE_Cmd
list SPRE_frm.Cover_List
click Tributa_frm.Quit_Cmd
SESSION
"$bin/tributa" --play "$work/roads.session" >"$work/roads-headless.txt"
rm -rf "$work/mine"
cp -r "$work/mine.built" "$work/mine"
DISPLAY_CHECK_SESSION="$work/roads.session" DISPLAY_CHECK_OUTPUT="$work/roads-checked.txt" \
  DISPLAY_CHECK_FORMS="frmSplash Tributa_frm frmSplash_SP SPRE_frm Nav_workspace_frm Choose_WS_frm SPRE_frm2 SPRE_PNW_frm" \
  "${screen[@]}" "$bin/tributa_display_check"
diff -u "$work/roads-headless.txt" "$work/roads-checked.txt"
expected=$(cat <<'SHOWN'
SPRE_frm.Cover_List:
ash
Ridge
roads
shedlines
SPRE_frm.WS_lbl:
Watershed: none (the whole layer)
SPRE_frm.WS_lbl:
Watershed: West Fork (sheds)
SPRE_frm2.Run_lbl:
Road layer: westroads, copied from roads. Watershed: West Fork (sheds).
SPRE_PNW_frm.Run_lbl:
Road layer: westroads, copied from roads. Watershed: West Fork (sheds).
SPRE_frm.Cover_List:
ash
Ridge
roads
shedlines
westroads
SHOWN
)
shown=$(grep -v '^box ' "$work/roads-checked.txt" | grep -v '^Length of roads')
if [ "$shown" != "$expected" ]; then
  echo "The road pages on the screen show:" >&2
  echo "$shown" >&2
  exit 1
fi

# A picture of a form with its controls compresses to more than a blank one
# of its size (a few hundred bytes).
for png in splash flow-page1 clean; do
  size=$(stat -c %s "$work/$png.png")
  if [ "$size" -lt 1000 ]; then
    echo "$png.png is blank or too small ($size bytes)" >&2
    exit 1
  fi
done
