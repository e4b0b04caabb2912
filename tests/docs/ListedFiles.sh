# Sourced by the tree checks that hold a table of listed files in
# docs/architecture.md. Not run on its own.

# Our sources under SOURCE, one a line, relative to it: every C++ source and
# header kind the build compiles, in the folders of our code (the libraries,
# the deliverables, the programs, the benchmarks and the fuzz targets; not the
# tests).
our_sources() {
  local source=$1 folder
  for folder in platform BkEdit tributa vask Glossa tools benchmarks fuzz; do
    [ -d "$source/$folder" ] || continue
    (cd "$source" && find "$folder" -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.h' \
                                              -o -name '*.hpp' -o -name '*.hh' -o -name '*.inc' -o -name '*.ipp' \) | sort)
  done
}

# The rows of the table "| kind | why | `file`, `file` |" between the heading
# HEADING of DOC and the next heading, as "kind|file" lines. Fails, saying so,
# when there is no such table.
listed_files() {
  local doc=$1 heading=$2 table
  table=$(awk -v h="$heading" '$0 == h {on = 1; next} /^#/ {on = 0} on && /^\| / && !/^\|[- |]*$/' "$doc")
  [ -n "$table" ] || { echo "$doc: no table under \"$heading\""; return 1; }
  awk -F'|' 'NR > 1 {
    kind = $2; gsub(/^ +| +$/, "", kind)
    n = split($4, files, ",")
    for (i = 1; i <= n; ++i) { f = files[i]; gsub(/[ `]/, "", f); if (f != "") print kind "|" f }
  }' <<<"$table"
}

# An awk function for the checks' programs (awk "$code_awk"'...'): the code of
# a source line with its comments blanked. A block comment may span lines:
# `block` carries it to the next line; a program resets it at each file's
# first line (FNR == 1 { block = 0 }).
code_awk='
function code_of(line,   out, start, end) {
  out = ""
  while (line != "") {
    if (block) {
      end = index(line, "*/")
      if (end == 0) { line = ""; break }
      line = substr(line, end + 2); block = 0; continue
    }
    start = index(line, "/*")
    if (start == 0) { out = out line; break }
    out = out substr(line, 1, start - 1); line = substr(line, start + 2); block = 1
  }
  sub(/\/\/.*$/, "", out)
  return out
}'
