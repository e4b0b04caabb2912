#!/usr/bin/env bash
# SettingsTable.sh SOURCE: the settings are read in one place
# (platform/rt/src/Settings.cpp, whose table checks each at the programs'
# start): no other source reads a VARNELL_ variable of the environment; every
# setting of that table has a row of its own in docs/settings.md, and every
# row names a setting of the table.
set -euo pipefail
source=$1
one_place=platform/rt/src/Settings.cpp
status=0
elsewhere=$(cd "$source" && grep -rnE '(getenv|Environment)\("VARNELL_[A-Z0-9_]+"\)' \
    platform BkEdit tributa vask Glossa tools --include='*.cpp' --include='*.h' | grep -v "^$one_place:" || true)
if [ -n "$elsewhere" ]; then
  echo "read past $one_place (read it with platform::rt::ReadSetting):"
  echo "$elsewhere"
  status=1
fi
in_code=$(grep -oE '^ *\{"VARNELL_[A-Z0-9_]+",' "$source/$one_place" | grep -oE 'VARNELL_[A-Z0-9_]+' | sort -u)
in_table=$(grep -oE '^\| `VARNELL_[A-Z0-9_]+` \|' "$source/docs/settings.md" | grep -oE 'VARNELL_[A-Z0-9_]+' | sort -u)
for name in $in_code; do
  grep -qx "$name" <<<"$in_table" || { echo "a setting of $one_place, no row in docs/settings.md: $name"; status=1; }
done
for name in $in_table; do
  grep -qx "$name" <<<"$in_code" || { echo "a row in docs/settings.md, no setting of $one_place: $name"; status=1; }
done
used=$(cd "$source" && grep -rhoE 'ReadSetting\("VARNELL_[A-Z0-9_]+"\)' platform BkEdit tributa vask Glossa tools \
    --include='*.cpp' --include='*.h' | grep -oE 'VARNELL_[A-Z0-9_]+' | sort -u)
for name in $in_code; do
  grep -qx "$name" <<<"$used" || { echo "a setting of $one_place that no code reads: $name"; status=1; }
done
[ -n "$in_code" ] || { echo "found no setting in $one_place: the search is broken"; status=1; }
exit $status
