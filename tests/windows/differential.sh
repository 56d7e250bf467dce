#!/usr/bin/env bash
# trd2html.exe under Wine against the Linux build's trd2html: the same bytes for every output of
# generated documents in a tree (and in folders with Persian names), in every format, one and
# two documents at a time; the same --help, messages and exit statuses, their line ends CR LF; and
# on a console, the Linux build's lines. Run inside scripts/with-wine.sh.
#   usage: tests/windows/differential.sh LINUX-BUILD WINDOWS-BUILD
set -euo pipefail
here=$(dirname "$(realpath "$0")")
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
# A device that is no console is no terminal: a binary document may be written into it.
wine "$windows" -q --to docx -o - "$document" > /dev/null

# Text is text on Windows: --help, --version and the messages have the Linux build's bytes with
# each line end CR LF, and the same exit status.
source "$here/text-as-on-linux.sh"
linux_trd2html() { "$linux/src/cli/trd2html" "$@"; }
as_text_on_windows() { text_as_on_linux trd2html.exe linux_trd2html "$windows" "$@"; }
as_text_on_windows --help
as_text_on_windows --version
as_text_on_windows --jobs 0 "$document"
as_text_on_windows -q missing.trd "$document"
as_text_on_windows -q -o - missing.trd

# Run from a terminal, a program gets a console, which Wine draws on that terminal in the
# locale's UTF-8. A person there reads the Linux build's messages, Persian names as they are (not
# the console code page's reading of their UTF-8 bytes), with the progress bar gone from the
# screen before each message and the summary.
export LANG=C.UTF-8
shown_lines() { perl -p "$here/shown-lines.pl"; }
# The same exit status as the Linux build, and its standard error's lines on the console, with
# the seconds of a summary left out.
on_console_as_on_linux() {
  local want=0 got=0
  "$linux/src/cli/trd2html" "$@" 2> linux.err || want=$?
  script -qec "$(printf '%q ' wine "$windows" "$@")" /dev/null < /dev/null > console.raw ||
    got=$?
  if [ "$want" != "$got" ]; then
    echo "trd2html.exe $* on a console: exit status $got, the Linux build's $want" >&2
    exit 1
  fi
  local seconds='s/ in [0-9.]* s$/ in N s/'
  if ! diff <(sed "$seconds" linux.err) <(shown_lines < console.raw | sed "$seconds"); then
    echo "trd2html.exe $* on a console: not the Linux build's lines (above)" >&2
    exit 1
  fi
}
# The engine's failure, the parser's refusal, and a batch with its bar.
other=$(find archive -name '*.trd' | sort | sed -n 2p)
on_console_as_on_linux -q نامه.trd
on_console_as_on_linux -t "نبود.htm" "$document"
on_console_as_on_linux -j 1 -d on-console "$document" نامه.trd "$other"
echo "trd2html.exe gave the Linux build's bytes for $count documents in 4 formats, and its lines on a console"
