#!/usr/bin/env bash
# OwnHomeTest.sh SOURCE BUILD PROGRAM...: OwnHome.sh runs its command in a
# home and session folder of its own, fresh and removed after, without the
# settings that name a person's files, with ccache's cache and settings where
# they were, and with the command's exit status; and every ctest entry of
# BUILD runs through it, or is one of the GoogleTest programs PROGRAM...
# (their main gives them a home: TestHome.h). The second check is also shown
# a planted list, where it must name exactly the test that goes without.
set -uo pipefail
source=$1 build=$2
shift 2
own_home=$source/tests/support/OwnHome.sh
failed=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/varnell-ownhome-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The wrapper, started as a person's shell would start it: their home holds
# ccache's settings (naming a cache of theirs) and their registry setting.
mkdir -p "$work/person/.config/ccache"
echo "cache_dir = $work/person-cache" >"$work/person/.config/ccache/ccache.conf"
status=0
# shellcheck disable=SC2016 # expanded by the shell inside
env -u XDG_CONFIG_HOME -u CCACHE_DIR -u CCACHE_CONFIGPATH -u CCACHE_TEMPDIR HOME="$work/person" XDG_RUNTIME_DIR="$work/person-runtime" \
  VARNELL_REGISTRY="$work/person/registry.txt" VARNELL_LOCKS="$work/person/locks" \
  "$own_home" bash -c '
    echo "home=$HOME"
    echo "runtime=$XDG_RUNTIME_DIR"
    echo "runtime mode=$(stat -c %a "$XDG_RUNTIME_DIR")"
    echo "home entries=$(ls -A "$HOME" | wc -l)"
    echo "runtime entries=$(ls -A "$XDG_RUNTIME_DIR" | wc -l)"
    echo "set=${XDG_CONFIG_HOME+config}${XDG_DATA_HOME+data}${XDG_STATE_HOME+state}${XDG_CACHE_HOME+cache}${VARNELL_REGISTRY+registry}${VARNELL_LOCKS+locks}"
    if command -v ccache >/dev/null; then
      echo "ccache=$(ccache -k cache_dir)"
      echo "ccache temp=$(ccache -k temporary_dir)"
    fi
    touch "$HOME/written" "$XDG_RUNTIME_DIR/written"
    exit 3' >"$work/inside" 2>&1 || status=$?
[ "$status" = 3 ] || fail "OwnHome.sh gave status $status, not its command's 3: $(cat "$work/inside")"
value() { sed -n "s/^$1=//p" "$work/inside"; }
home=$(value home) runtime=$(value runtime)
case $home in "${TMPDIR:-/tmp}"/varnell-home-*/home) ;; *) fail "the home was $home, not a fresh folder under the temporary folder" ;; esac
[ "$runtime" = "$(dirname "$home")/runtime" ] || fail "the session folder was $runtime"
[ "$(value 'runtime mode')" = 700 ] || fail "the session folder's mode was $(value 'runtime mode'), not 700"
if [ "$(value 'home entries')" != 0 ] || [ "$(value 'runtime entries')" != 0 ]; then
  fail "the home or the session folder was not empty at the start"
fi
[ -z "$(value set)" ] || fail "set inside: $(value set)"
if [ -e "$home" ] || [ -e "$runtime" ]; then fail "the home or session folder stayed after the command: $home"; fi
if command -v ccache >/dev/null; then
  [ "$(value ccache)" = "$work/person-cache" ] || fail "ccache's cache inside was $(value ccache), not the person's"
  [ "$(value 'ccache temp')" = "$work/person-cache/tmp" ] ||
    fail "ccache's folder of files being written was $(value 'ccache temp') inside, not the person's"
fi
[ "$(ls -A "$work/person")" = .config ] || fail "the person's home was written: $(ls -A "$work/person")"
[ ! -e "$work/person-runtime" ] || fail "the person's session folder was written"

# test_lists FOLDER: the CTestTestfile.cmake of the build folder FOLDER and
# of its folders, as ctest reads them (a build tree a test makes inside it,
# as the quick loop's, is none of them).
test_lists() {
  local sub
  [ -f "$1/CTestTestfile.cmake" ] || return 0
  echo "$1/CTestTestfile.cmake"
  sed -n -E 's/^subdirs\("([^"]+)"\)$/\1/p' "$1/CTestTestfile.cmake" | while read -r sub; do
    case $sub in /*) test_lists "$sub" ;; *) test_lists "$1/$sub" ;; esac
  done
}

# without_own_home FOLDER PROGRAM...: names each ctest entry of the build
# folder FOLDER whose command neither goes through OwnHome.sh nor is one of
# the PROGRAMs.
without_own_home() {
  local folder=$1
  shift
  test_lists "$folder" | xargs cat |
    sed -n -E 's/^add_test\((\[=\[)?([^] "]+)(\]=\])? "([^"]*)".*/\2 \4/p' |
    while read -r name command; do
      [ "$command" = "$own_home" ] && continue
      local program known=
      for program in "$@"; do [ "$command" = "$program" ] && known=1; done
      [ -n "$known" ] || echo "$name runs $command without a home of its own (tests/support/OwnHome.sh)"
    done | sort
}

count=$(test_lists "$build" | xargs cat | grep -c '^add_test(')
[ "$count" -ge 60 ] || fail "only $count tests found in $build: the search is broken"
left_out=$(without_own_home "$build" "$@")
[ -z "$left_out" ] || fail "$left_out"

mkdir -p "$work/planted/sub"
cat >"$work/planted/CTestTestfile.cmake" <<PLANTED
add_test([=[wrapped]=] "$own_home" "/src/tests/docs/Check.sh" "/src")
set_tests_properties([=[wrapped]=] PROPERTIES  TIMEOUT "300")
add_test([=[program]=] "/build/bin/test_program")
subdirs("sub")
PLANTED
cat >"$work/planted/sub/CTestTestfile.cmake" <<PLANTED
add_test([=[bare_script]=] "/src/tests/docs/Bare.sh" "/src")
add_test(old_style "/build/bin/fuzz_thing" "/src/fuzz/corpus")
PLANTED
named=$(without_own_home "$work/planted" /build/bin/test_program)
expected="bare_script runs /src/tests/docs/Bare.sh without a home of its own (tests/support/OwnHome.sh)
old_style runs /build/bin/fuzz_thing without a home of its own (tests/support/OwnHome.sh)"
[ "$named" = "$expected" ] || fail "on the planted list the check named: $named"

[ "$failed" = 0 ] && echo "OwnHome.sh gives a home of its own; all $count tests run in one"
exit "$failed"
