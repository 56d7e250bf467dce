#!/usr/bin/env bash
# trd2html.exe under Wine against the Linux build's trd2html: the same bytes for every output of
# generated documents in a tree (and in folders with Persian names), in every format, one and
# two documents at a time; the same --help, messages and exit statuses, their line ends CR LF.
# Run inside scripts/with-wine.sh.
#   usage: tests/windows/differential.sh LINUX-BUILD WINDOWS-BUILD
set -euo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")/src/cli/trd2html.exe
work=$(mktemp -d "${TMPDIR:-/tmp}/parsetta-differential.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

"$linux/web/make_web_test_documents" batch 120 archive
# The same documents again under Persian folder and file names.
persian="archive/نامه‌ها/سال ۱۳۷۰"
mkdir -p "$persian"
n=0
for document in $(find archive -name '*.trd' | sort | head -n 20); do
  n=$((n + 1))
  cp "$document" "$persian/نامهٔ $n.trd"
done
count=$(find archive -name '*.trd' | wc -l)

for format in html text odt docx; do
  "$linux/src/cli/trd2html" -q --to "$format" -d "linux-$format" archive
  for jobs in 1 2; do
    wine "$windows" -q --to "$format" -j "$jobs" -d "windows-$format-$jobs" archive
    diff -r "linux-$format" "windows-$format-$jobs"
  done
done
# Persian arguments arrive as they are typed (the wide command line, not the ANSI code page).
wine "$windows" -q -o "$persian/نوروز.html" "$persian/نامهٔ 1.trd"
"$linux/src/cli/trd2html" -q -o linux-persian.html "$persian/نامهٔ 1.trd"
cmp linux-persian.html "$persian/نوروز.html"
# Standard output is binary: CR LF pairs pass as they are.
document=$(find archive -name '*.trd' | sort | head -n 1)
"$linux/src/cli/trd2html" -o - "$document" > linux-stdout.html
wine "$windows" -o - "$document" > windows-stdout.html
cmp linux-stdout.html windows-stdout.html

# Text is text on Windows: --help, --version and the messages have the Linux build's bytes with
# each line end CR LF, and the same exit status.
as_text_on_windows() {
  local want=0 got=0
  "$linux/src/cli/trd2html" "$@" > linux.out 2> linux.err || want=$?
  wine "$windows" "$@" > windows.out 2> windows.err || got=$?
  if [ "$want" != "$got" ]; then
    echo "trd2html.exe $*: exit status $got, the Linux build's $want" >&2
    exit 1
  fi
  sed 's/$/\r/' linux.out | cmp - windows.out
  sed 's/$/\r/' linux.err | cmp - windows.err
}
as_text_on_windows --help
as_text_on_windows --version
as_text_on_windows --jobs 0 "$document"
as_text_on_windows -q missing.trd "$document"
as_text_on_windows -q -o - missing.trd
echo "trd2html.exe gave the Linux build's bytes for $count documents in 4 formats"
