#!/usr/bin/env bash
# ColumnsCheck.sh SOURCE FACTS: the tool forms (BkEdit/tools) name their grid
# columns and never count them. Judged on what the compiler read (the source
# checks' plugin, tests/docs/SourceFacts.cpp: FACTS is the build tree, or a
# folder of planted facts), so an alias, a line break, a comment or a string
# hides none: a grid column made from a number (a call of ColumnAt, a cast or
# a list that makes a GridColumn of a value of another type: GridColumn{2},
# GridColumn(n), kTableColumn{3}) and a form's row of cells read by a constant
# place (cells[2], cells.at(2): a list of words that a member function of a
# form takes) are named by file:line. A form declares its columns once, in
# their order (kFirstColumn, then NextColumn of the one before), and reads a
# row's cell by its column (RowCell, FindRowCell). What the compiler already
# refuses (`column == 2`, RowCell(cells, 2)) is not looked for. The
# framework and the grid, which turn the grid's own numbers into columns, are
# not read.
set -euo pipefail
source "$(dirname "$0")/ListedFiles.sh"

found=$(source_facts "$2" column) || { echo "$found"; exit 1; }
status=0
while IFS='|' read -r file line _ what; do
  case $file in BkEdit/tools/*) ;; *) continue ;; esac
  case $what in
    made) echo "$file:$line: a grid column made from a number: name it among the form's columns, in their order (kFirstColumn, NextColumn)" ;;
    *) echo "$file:$line: a row's cell read by its place: read it by its column (RowCell, FindRowCell)" ;;
  esac
  status=1
done <<<"$found"
exit $status
