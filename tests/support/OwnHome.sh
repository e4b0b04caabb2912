#!/usr/bin/env bash
# OwnHome.sh COMMAND [ARG...]: runs COMMAND in a home of its own, as
# TestHome.h gives every test program: HOME is a fresh empty folder under the
# temporary folder, XDG_RUNTIME_DIR another (mode 0700, as a session's), the
# other XDG folders their defaults in that home, and the settings that name
# a person's files (VARNELL_REGISTRY, VARNELL_LOCKS, VARNELL_JOB_SPOOL,
# VARNELL_KEYFILE, VARNELL_JOB_LOG) unset. So nothing the command starts
# (a program, a script, the X server's window manager) writes the registry,
# lock folder, spool, key or log of the person running the tests. Both are
# removed when COMMAND ends; the exit status is COMMAND's. Every ctest entry
# that is not a GoogleTest program runs through it (`VARNELL_OWN_HOME` in
# CMake; OwnHomeTest.sh checks that none is left out).
#
# ccache, when installed, keeps its own cache, settings and folder of files
# being written: their places are named (CCACHE_DIR, CCACHE_CONFIGPATH,
# CCACHE_TEMPDIR) before HOME and XDG_RUNTIME_DIR change, so a compile the
# command makes (the quick loop) still finds the cache.
#
# Sourced, it defines own_home_enter FOLDER (the same, in FOLDER/home and
# FOLDER/runtime, for the current shell: scripts/test runs the whole ctest
# so and checks the two stay empty) and runs nothing.

# own_home_enter FOLDER: makes FOLDER/home and FOLDER/runtime (0700) and
# makes them this shell's home and session folder.
own_home_enter() {
  local folder=$1 conf
  # (Named already, by the person or by an own_home_enter around this one,
  # they are kept as they are: ccache, started, makes its default folder of
  # files being written in XDG_RUNTIME_DIR, so it is not started again.)
  if command -v ccache >/dev/null 2>&1 && { [ -z "${CCACHE_DIR:-}" ] || [ -z "${CCACHE_TEMPDIR:-}" ]; }; then
    # ccache's settings file, in the order ccache looks (with CCACHE_DIR
    # named and no CCACHE_CONFIGPATH it reads CCACHE_DIR's own).
    if [ -z "${CCACHE_CONFIGPATH:-}" ]; then
      for conf in ${CCACHE_DIR:+"$CCACHE_DIR/ccache.conf"} "$HOME/.ccache/ccache.conf" \
        "${XDG_CONFIG_HOME:-$HOME/.config}/ccache/ccache.conf"; do
        if [ -f "$conf" ]; then
          export CCACHE_CONFIGPATH=$conf
          break
        fi
      done
    fi
    # Its cache, and its folder for files being written (by default in
    # XDG_RUNTIME_DIR when that exists).
    CCACHE_DIR=$(ccache -k cache_dir)
    CCACHE_TEMPDIR=$(ccache -k temporary_dir)
    export CCACHE_DIR CCACHE_TEMPDIR
  fi
  mkdir -p "$folder/home" "$folder/runtime"
  chmod 700 "$folder/runtime"
  export HOME="$folder/home" XDG_RUNTIME_DIR="$folder/runtime"
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME \
    VARNELL_REGISTRY VARNELL_LOCKS VARNELL_JOB_SPOOL VARNELL_KEYFILE VARNELL_JOB_LOG
}

# Run, not sourced: the command in a home of its own.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  [ $# -gt 0 ] || { echo "usage: OwnHome.sh COMMAND [ARG...]" >&2; exit 2; }
  own_home=$(mktemp -d "${TMPDIR:-/tmp}/varnell-home-XXXXXX")
  trap 'rm -rf "$own_home"' EXIT
  trap 'exit 130' INT TERM
  own_home_enter "$own_home"
  status=0
  "$@" || status=$?
  exit "$status"
fi
