#!/usr/bin/env bash
# ScriptsHelp.sh SOURCE: every script of SOURCE/scripts answers --help with
# what it does (first line "scripts/NAME: ...") and its usage, status 0, and
# an option it does not know with its name and the usage on the standard
# error, status 2; neither does anything. Each runs from a copy of the
# scripts in a folder of its own, with the tools a script would start (cmake,
# apt-get, ...) replaced by stubs that note their call, so that a script that
# would act is caught cheaply and acts on nothing of the clone.
set -euo pipefail
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/varnell-scripts-XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/stubs" "$work/repo"
for tool in cmake ctest ninja make apt-get sudo dpkg-query clang clang++ g++ git xvfb-run; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/called"\nexit 1\n' "$tool" "$work" > "$work/stubs/$tool"
  chmod +x "$work/stubs/$tool"
done
export PATH="$work/stubs:$PATH"

status=0
fail() {
  echo "scripts/$1 $2: $3"
  status=1
}

scripts=()
for f in "$source"/scripts/*; do [ -f "$f" ] && scripts+=("$(basename "$f")"); done
[ ${#scripts[@]} -ge 8 ] || { echo "found ${#scripts[@]} scripts in $source/scripts: the search is broken"; exit 1; }

#        argument        status  the first line (of the output for 0, of the errors otherwise)
cases=("--help|0|scripts/NAME: "
       "--no-such-option|2|scripts/NAME: unknown option '--no-such-option'")

for name in "${scripts[@]}"; do
  for c in "${cases[@]}"; do
    IFS='|' read -r arg want first <<<"$c"
    first=${first//NAME/$name}
    rm -rf "$work/repo" "$work/called"
    mkdir -p "$work/repo/examples"
    cp -r "$source/scripts" "$work/repo/scripts"
    before=$(cd "$work/repo" && find . | sort)
    got=0
    (cd "$work" && timeout 60 "$work/repo/scripts/$name" "$arg" </dev/null >"$work/out" 2>"$work/err") || got=$?
    if [ "$want" = 0 ]; then shown=$work/out; else shown=$work/err; fi
    [ "$got" = "$want" ] || fail "$name" "$arg" "status $got, not $want; it wrote: $(cat "$work/out" "$work/err")"
    line=$(head -n 1 "$shown")
    [[ "$line" == "$first"* ]] || fail "$name" "$arg" "its first line is \"$line\", not \"$first...\""
    grep -q "^usage: scripts/$name" "$shown" || fail "$name" "$arg" "no line \"usage: scripts/$name ...\" in: $(cat "$shown")"
    if [ "$want" = 0 ] && [ -s "$work/err" ]; then fail "$name" "$arg" "it wrote errors: $(cat "$work/err")"; fi
    [ ! -f "$work/called" ] || fail "$name" "$arg" "it started: $(head -n 2 "$work/called" | tr '\n' ' ')"
    after=$(cd "$work/repo" && find . | sort)
    [ "$before" = "$after" ] || fail "$name" "$arg" "it changed the clone: $(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | tr '\n' ' ')"
  done
done
# scripts/fuzz takes words after SECONDS: an option there, or a target that
# no fuzz folder makes, is refused the same way, before anything is configured.
for args in "5 --no-such-option|scripts/fuzz: unknown option '--no-such-option'" \
            "5 fuzz_nothing|scripts/fuzz: no such target: fuzz_nothing"; do
  IFS='|' read -r words first <<<"$args"
  rm -rf "$work/repo" "$work/called"
  mkdir -p "$work/repo"
  cp -r "$source/scripts" "$work/repo/scripts"
  (cd "$source" && find fuzz -name CMakeLists.txt -exec cp --parents {} "$work/repo" \;)
  got=0
  # shellcheck disable=SC2086
  (cd "$work" && timeout 60 "$work/repo/scripts/fuzz" $words </dev/null >"$work/out" 2>"$work/err") || got=$?
  [ "$got" = 2 ] || fail fuzz "$words" "status $got, not 2; it wrote: $(cat "$work/out" "$work/err")"
  [[ "$(head -n 1 "$work/err")" == "$first"* ]] || fail fuzz "$words" "its first line is \"$(head -n 1 "$work/err")\""
  grep -q "^usage: scripts/fuzz" "$work/err" || fail fuzz "$words" "no usage in: $(cat "$work/err")"
  [ ! -f "$work/called" ] || fail fuzz "$words" "it started: $(head -n 2 "$work/called" | tr '\n' ' ')"
done
[ $status -ne 0 ] || echo "${#scripts[@]} scripts answer --help and refuse an unknown option, doing nothing"
exit $status
