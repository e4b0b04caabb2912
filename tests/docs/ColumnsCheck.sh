#!/usr/bin/env bash
# ColumnsCheck.sh SOURCE: the tool forms (BkEdit/tools) name their grid
# columns and never count them. A column made from a number (ColumnAt(2),
# GridColumn{2}, GridColumn(n), kTableColumn{3}, a cast to GridColumn) or a row's cell read by
# its place (cells[2]) is named by file:line: a form declares its columns once,
# in their order (kFirstColumn, then NextColumn of the one before), and reads
# a row's cell by its column (RowCell, FindRowCell). What the compiler already
# refuses (`column == 2`, RowCell(cells, 2)) is not looked for. Comments and
# strings are not read.
set -euo pipefail
source=$1
source "$(dirname "$0")/ListedFiles.sh"

files=()
while IFS= read -r f; do files+=("$f"); done < <(cd "$source" && find BkEdit/tools -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
[ ${#files[@]} -gt 0 ] || { echo "found no tool forms under $source/BkEdit/tools: the search is broken"; exit 1; }

found=$(cd "$source" && awk "$code_awk"'
  FNR == 1 { block = 0 }
  {
    out = code_of($0)
    gsub(/"([^"\\]|\\.)*"/, "\"\"", out)
    made = out ~ /(^|[^A-Za-z0-9_])ColumnAt[ \t]*\(/ ||
           out ~ /(static_cast|reinterpret_cast)[ \t]*<[ \t]*(platform::batchgrid::)?GridColumn[ \t]*>/ ||
           (out ~ /(^|[^A-Za-z0-9_])GridColumn[ \t]*[({][ \t]*[^ \t)}]/ &&
            out !~ /(^|[^A-Za-z0-9_])GridColumn[ \t]*[({][ \t]*k[A-Z][A-Za-z0-9_]*[ \t]*[)}]/) ||
           (out ~ /(^|[^A-Za-z0-9_])GridColumn[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*\{[ \t]*[^ \t}]/ &&
            out !~ /(^|[^A-Za-z0-9_])GridColumn[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*\{[ \t]*k[A-Z][A-Za-z0-9_]*[ \t]*\}/)
    if (made)
      print FILENAME ":" FNR ": a grid column made from a number: name it among the form'"'"'s columns, in their order (kFirstColumn, NextColumn)"
    else if (out ~ /(^|[^A-Za-z0-9_])cells[ \t]*\[[ \t]*[0-9]/)
      print FILENAME ":" FNR ": a row'"'"'s cell read by its place: read it by its column (RowCell, FindRowCell)"
  }' "${files[@]}")

[ -z "$found" ] && exit 0
echo "$found"
exit 1
