#!/usr/bin/env bash
# SourceLength.sh SOURCE: no file the compiler reads (.cpp, .h, .hpp, .inc and
# their kin) holds more than 1,200 lines; a longer one is named with its count.
# The build folders at the top (build, build-*) are not looked at.
set -euo pipefail
source=$1
limit=1200
long=$(cd "$source" && find . \( -path ./build -o -path './build-*' -o -name .git -o -name .cache \) -prune -o \
         -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.h' -o -name '*.hpp' -o -name '*.hh' \
                    -o -name '*.inc' -o -name '*.ipp' \) -print0 |
       xargs -0 -r awk -v limit=$limit '{ n[FILENAME]++ }
         END { for (f in n) if (n[f] > limit) printf "%s has %d lines, more than %d: split it by subject\n", substr(f, 3), n[f], limit }' |
       sort)
[ -z "$long" ] && exit 0
echo "$long"
exit 1
