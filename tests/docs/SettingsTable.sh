#!/usr/bin/env bash
# SettingsTable.sh SOURCE: every VARNELL_ variable the code reads (std::getenv or
# the locale's Environment lookup) has a row of its own in docs/settings.md, and
# every row names a variable the code reads.
set -euo pipefail
source=$1
read_by_code=$(grep -rhoE '(getenv|Environment)\("VARNELL_[A-Z0-9_]+"\)' \
    "$source"/platform "$source"/BkEdit "$source"/tributa "$source"/vask "$source"/Glossa "$source"/tools \
    --include='*.cpp' --include='*.h' | grep -oE 'VARNELL_[A-Z0-9_]+' | sort -u)
in_table=$(grep -oE '^\| `VARNELL_[A-Z0-9_]+` \|' "$source/docs/settings.md" | grep -oE 'VARNELL_[A-Z0-9_]+' | sort -u)
status=0
for name in $read_by_code; do
  grep -qx "$name" <<<"$in_table" || { echo "read by the code, no row in docs/settings.md: $name"; status=1; }
done
for name in $in_table; do
  grep -qx "$name" <<<"$read_by_code" || { echo "a row in docs/settings.md, read by no code: $name"; status=1; }
done
[ -n "$read_by_code" ] || { echo "found no VARNELL_ variable in the code: the search is broken"; status=1; }
exit $status
