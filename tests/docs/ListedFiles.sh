# Sourced by the tree checks. Not run on its own.

# The folders of our code: the libraries, the deliverables, the programs, the
# benchmarks and the fuzz targets (not the tests).
our_folders="platform BkEdit tributa vask Glossa tools benchmarks fuzz"

# Our sources under SOURCE, one a line, relative to it: every C++ source and
# header kind the build compiles, in the folders of our code.
our_sources() {
  local source=$1 folder
  for folder in $our_folders; do
    [ -d "$source/$folder" ] || continue
    (cd "$source" && find "$folder" -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.h' \
                                              -o -name '*.hpp' -o -name '*.hh' -o -name '*.inc' -o -name '*.ipp' \) | sort)
  done
}

# What the compiler read, as the source checks' plugin wrote it
# (tests/docs/SourceFacts.cpp): every fact of the files under FACTS (a build
# tree: <object>.facts; the planted checks: a folder of them), of category
# CATEGORY, in the file's order, each once (a header's facts come from every
# unit that reads it). A folder planted-facts below FACTS (the planted
# checks' own) is not read. Fails, saying so, when FACTS holds none: the
# build was made without the plugin.
source_facts() {
  local facts=$1 category=$2 files
  files=$(find "$facts" -mindepth 1 -type d -name planted-facts -prune -o -type f -name '*.facts' -print)
  [ -n "$files" ] || {
    echo "$facts holds no source facts: build it with the source checks' plugin (-DVARNELL_SOURCE_FACTS=ON, clang; docs/build.md)"
    return 1
  }
  tr '\n' '\0' <<<"$files" | xargs -0 cat | awk -F'|' -v c="$category" '$3 == c' | LC_ALL=C sort -t'|' -k1,1 -k2,2n -k3 -u
}

# Whether FILE lies in one of the folders FOLDERS (a list of words).
in_folders() {
  local file=$1 folder
  for folder in $2; do
    case $file in "$folder"/*) return 0 ;; esac
  done
  return 1
}

# Whether FILE is one of our sources or the tests' (not their fixtures).
in_sources_or_tests() {
  case $1 in tests/fixtures/*) return 1 ;; esac
  in_folders "$1" "$our_folders tests"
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

# An awk function for the text checks' programs (awk "$code_awk"'...'): the
# code of a source line with its comments and the insides of its string and
# character literals blanked. A block comment may span lines: `block` carries
# it to the next line; a program resets it at each file's first line
# (FNR == 1 { block = 0 }). A "/*" in a string or after "//" starts nothing.
code_awk='
function code_of(line,   out, i, n, c, d, q) {
  out = ""; n = length(line)
  for (i = 1; i <= n; ++i) {
    c = substr(line, i, 1); d = substr(line, i, 2)
    if (block) { if (d == "*/") { block = 0; ++i }; continue }
    if (d == "/*") { block = 1; ++i; out = out " "; continue }
    if (d == "//") break
    if (c == "\"" || c == "'\''") {
      q = c; out = out c
      for (++i; i <= n; ++i) {
        c = substr(line, i, 1)
        if (c == "\\") { ++i; continue }
        if (c == q) break
      }
      out = out q; continue
    }
    out = out c
  }
  return out
}'
