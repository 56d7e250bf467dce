#!/usr/bin/env bash
# Runs a command with a Wine of its own: a new prefix in a temporary folder (so that no run
# sees another's registry or files), a display, its server kept alive for the whole command, no
# Mono or Gecko installer, no menu entries and no crash dialog (a crash is a failure, not a
# window waiting for a click). The prefix is removed afterwards.
#   usage: scripts/with-wine.sh COMMAND [ARGUMENT...]
set -euo pipefail

# Windows need a display: without one, an X server of its own (24-bit colour, so that a
# screenshot's pixels are the colours drawn).
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

prefix=$(mktemp -d "${TMPDIR:-/tmp}/parsetta-wine.XXXXXX")
export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT

# A persistent server: every program of the command reuses it instead of starting its own.
wineserver -p
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1

"$@"
