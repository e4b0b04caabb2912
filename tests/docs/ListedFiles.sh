# Sourced by the tree checks. Not run on its own.

# The folders of our code: the libraries, the deliverables and the programs
# (the products), the benchmarks and the fuzz targets (not the tests).
product_folders="platform BkEdit tributa vask Glossa tools"
our_folders="$product_folders benchmarks fuzz"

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

# The facts of category CATEGORY under FACTS (source_facts) that lie in the
# folders FOLDERS, with the mark "MARK: KIND" each may end its line with, as
# "file|line|what|kind" lines (KIND empty when the line has no such mark).
marked_facts() {
  local facts=$1 category=$2 mark=$3 folders=$4 found
  found=$(source_facts "$facts" "$category") || { echo "$found"; return 1; }
  awk -F'|' -v OFS='|' -v mark="$mark: " -v folders="$folders" '
    BEGIN { n = split(folders, folder, " ") }
    {
      for (i = 1; i <= n && index($1, folder[i] "/") != 1; ++i) {}
      if (i > n) next
      print $1, $2, $4, (index($5, mark) == 1 ? substr($5, length(mark) + 1) : "")
    }' <<<"$found"
}

# judge_marks SOURCE DOC HEADING NOUN AS ADVICE [HOME]: judges the facts on
# the input, "file|line|what|kind" (KIND of the line's mark, empty when it has
# none), against the table under "### HEADING" of DOC (a path under SOURCE).
# A fact in a file of the row HOME (the one place allowed to do it; the row
# must be there) passes; an unmarked one is named as "file:line: WHAT
# ADVICE", one whose kind the table does not give its file as "NOUN of kind
# ..."; a file the table lists under a kind but holds no fact of that kind
# (under HOME: none at all) as "DOC lists FILE as AS of kind ...". Fails when
# it names any.
judge_marks() {
  local source=$1 doc=$2 heading=$3 noun=$4 as=$5 advice=$6 home=${7-}
  local pairs status=0 file line what kind
  local -A listed=() homes=() held=()
  pairs=$(listed_files "$source/$doc" "### $heading") || { echo "$pairs"; return 1; }
  while IFS='|' read -r kind file; do
    listed["$kind|$file"]=1
    [ "$kind" = "$home" ] && homes["$file"]=1
  done <<<"$pairs"
  [ -z "$home" ] || [ ${#homes[@]} -gt 0 ] || { echo "$source/$doc: no row \"$home\" under \"### $heading\""; return 1; }
  while IFS='|' read -r file line what kind; do
    [ -n "$file" ] || continue
    held["$file|$kind"]=1 held["$file"]=1
    [ -n "${homes[$file]-}" ] && continue
    if [ -z "$kind" ]; then
      echo "$file:$line: $what $advice"
      status=1
    elif [ -z "${listed[$kind|$file]-}" ]; then
      echo "$file:$line: $noun of kind \"$kind\" that $doc (\"$heading\") does not list for $file"
      status=1
    fi
  done
  # Every file of the table holds a fact of its kind (a home: any).
  while IFS='|' read -r kind file; do
    [ -n "${held[$file|$kind]-}" ] && continue
    [ "$kind" = "$home" ] && [ -n "${held[$file]-}" ] && continue
    echo "$doc lists $file as $as of kind \"$kind\", but it holds none"
    status=1
  done <<<"$pairs"
  return $status
}
