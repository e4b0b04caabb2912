#!/usr/bin/env bash
# DocsExamples.sh SOURCE BUILD: plays every example of docs/*.md written as a
# ```console block, as a reader would type it, and compares what each command
# prints with what the doc shows below it.
#
# In a console block a line "$ COMMAND" is a command line (a line ending in
# "\" goes on in the next; a here-document's lines, up to its end word, are
# part of it); the lines after it, up to the next command or the block's end,
# are what it prints, standard output and error together, exactly. A line
# "..." stands for any number of lines. Each block runs in a fresh folder of
# its own, as in a fresh clone: build/bin and build/lib are the build's, and
# examples/ and scripts/ copies of the repository's; the default environment
# (no VARNELL_ setting, a home folder of the block's own, so a fresh default
# registry). The commands of one block share the folder and run one after
# another; each command's status must be 0 unless its line ends in
# "# status N".
set -uo pipefail
source=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The blocks: one file a block, the doc and its line first.
mkdir -p "$work/blocks"
awk -v out="$work/blocks" '
  FNR == 1 { inside = 0 }
  /^```console[ \t]*$/ { inside = 1; n++; file = sprintf("%s/%04d", out, n); print FILENAME ":" FNR > file; next }
  /^```/ && inside { inside = 0; close(file); next }
  inside { print > file }
' "$source"/docs/*.md
blocks=("$work"/blocks/*)
[ -e "${blocks[0]}" ] || { echo "no console block found in docs/*.md"; exit 1; }

# Whether the printed lines (file $1) match the shown ones (file $2), where a
# shown "..." matches any run of lines.
matches() {
  awk '
    FNR == NR { got[++g] = $0; next }
    { want[++w] = $0 }
    function match_from(i, j,    k) {
      # i: next printed line, j: next shown line
      while (j <= w) {
        if (want[j] == "...") {
          if (j == w) return 1
          for (k = i; k <= g + 1; k++) if (match_from(k, j + 1)) return 1
          return 0
        }
        if (i > g || got[i] != want[j]) return 0
        i++; j++
      }
      return i > g
    }
    END { exit match_from(1, 1) ? 0 : 1 }
  ' "$1" "$2"
}

failed=0
played=0
for block in "${blocks[@]}"; do
  where=$(head -n 1 "$block")
  folder="$work/run-$(basename "$block")"
  mkdir -p "$folder/build" "$folder/home"
  ln -s "$build/bin" "$folder/build/bin"
  ln -s "$build/lib" "$folder/build/lib"
  cp -r "$source/examples" "$source/scripts" "$folder/"
  # The commands and what each shows, in order.
  commands=() shown=()
  current="" expected="" heredoc="" continuing=""
  while IFS= read -r line; do
    if [ -n "$heredoc" ]; then
      current+=$'\n'"$line"
      [ "$line" = "$heredoc" ] && heredoc=""
      continue
    fi
    if [[ "$line" == '$ '* ]] || [ -n "$continuing" ]; then
      if [ -z "$continuing" ]; then
        [ -n "$current" ] && { commands+=("$current"); shown+=("$expected"); }
        current=${line#'$ '} expected=""
      else
        current+=$'\n'"$line"
      fi
      continuing=""
      [[ "$line" == *\\ ]] && continuing=1
      if [[ "$line" =~ \<\<-?\'?([A-Za-z_]+)\'?[[:space:]]*$ ]]; then heredoc=${BASH_REMATCH[1]}; fi
      continue
    fi
    [ -z "$current" ] && { echo "FAILED: $where: output before the first command: $line"; failed=1; continue; }
    expected+="$line"$'\n'
  done < <(tail -n +2 "$block")
  [ -n "$current" ] && { commands+=("$current"); shown+=("$expected"); }
  for i in "${!commands[@]}"; do
    command=${commands[$i]}
    status=0
    [[ "$command" =~ \#\ status\ ([0-9]+)$ ]] && status=${BASH_REMATCH[1]}
    (
      cd "$folder" || exit 99
      for name in $(compgen -e | grep '^VARNELL_'); do unset "$name"; done
      unset XDG_CONFIG_HOME
      export HOME="$folder/home" VARNELL_PACE=0
      env -u DISPLAY -u WAYLAND_DISPLAY bash -c "$command"
    ) >"$work/printed" 2>&1
    got=$?
    printf '%s' "${shown[$i]}" >"$work/shown"
    played=$((played + 1))
    if [ "$got" != "$status" ] || ! matches "$work/printed" "$work/shown"; then
      echo "FAILED: $where: \$ $command"
      echo "  status $got (the doc's: $status); printed:"
      sed 's/^/    | /' "$work/printed"
      echo "  the doc shows:"
      sed 's/^/    | /' "$work/shown"
      failed=1
    fi
  done
done
echo "$played commands of ${#blocks[@]} console blocks played"
[ "$played" -ge 5 ] || { echo "FAILED: too few commands found"; failed=1; }
exit $failed
