#!/usr/bin/env bash
# Usage: refuses-unknown-option.sh PARSETTA
# An unknown option is a usage error, with or without a display: named on standard error,
# nothing on standard output, status 2, no window. Without a display Qt cannot start at all, so
# the refusal must not wait for it; Qt's own options for its display are still taken out first.
set -uo pipefail
parsetta=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Qt warns on standard error without a runtime folder of its own.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
failed=0

# check DISPLAY OPTION ARGUMENTS...: DISPLAY is none or offscreen; OPTION the one named.
check() {
  local setup=$1 option=$2
  shift 2
  local status=0
  case $setup in
  none) env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$parsetta" "$@" >out 2>err || status=$? ;;
  offscreen) env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$parsetta" "$@" >out 2>err || status=$? ;;
  esac
  local want
  want=$(printf "parsetta: Unknown option '%s'.\nTry 'parsetta --help' for more information." "$option")
  if [ "$status" != 2 ] || [ -s out ] || [ "$(cat err)" != "$want" ] || [ -e convert.ini ]; then
    echo "parsetta $* ($setup display): status $status, standard output:"
    cat out
    echo "standard error:"
    cat err
    echo "expected status 2 and: $want"
    failed=1
  fi
}

for setup in none offscreen; do
  check $setup x -x
  check $setup bogus --bogus letter.trd
  check $setup x letter.trd -x
  # -platform is Qt's: taken out before the rest is read.
  check $setup x -platform offscreen -x
done
exit $failed
