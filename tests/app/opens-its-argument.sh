#!/usr/bin/env bash
# Usage: opens-its-argument.sh PARSETTA
# The real program started as a file manager starts it, `parsetta FILE` (offscreen, Qt's own
# -platform option first): once the window is up, convert.ini names FILE, made absolute, with
# the template and options it held before; a second FILE is named on standard error.
set -euo pipefail
parsetta=$1
work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/docs"
touch "$work/docs/letter.trd" "$work/docs/other.trd"
printf '<TRD>old.trd</TRD>\r\n<HTM>/x/page.htm</HTM>\r\n<CBS>010</CBS>\r\n' >"$work/convert.ini"
expected=$(printf '<TRD>%s/docs/letter.trd</TRD>\r\n<HTM>/x/page.htm</HTM>\r\n<CBS>010</CBS>\r' "$work")

cd "$work"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  "$parsetta" -platform offscreen docs/letter.trd docs/other.trd 2>"$work/stderr" &
pid=$!
# The window saves its settings once it has taken FILE, then names what it ignored; it runs
# until it is closed.
note="parsetta: docs/other.trd: ignored, one document at a time"
taken() { [ "$(cat convert.ini)" = "$expected" ] && grep -qx "$note" "$work/stderr"; }
for _ in $(seq 300); do
  taken && exit 0
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
echo "convert.ini:"
cat convert.ini
echo "standard error:"
cat "$work/stderr"
exit 1
