#!/usr/bin/env bash
# parsetta.exe driven as a user drives it, under Wine in a virtual desktop of its own: Go! with a
# missing document turns its box red (a pixel of the desktop's screenshot); the document is
# chosen in the open dialog by typing its path into the dialog's name box; Go! then writes the
# Linux build's page, and convert.ini holds the bytes the Linux window writes (with the paths
# Windows gives); closing the window ends the program. Also: --help, --version and a refused
# option as the Linux window answers them (in a file, and a Persian one on a console), and
# `parsetta.exe FILE` with a Persian FILE, as a file association starts it. Run inside
# scripts/with-wine.sh (a display, xdotool and xwd).
#   usage: tests/windows/window-under-wine.sh LINUX-BUILD WINDOWS-BUILD
set -euo pipefail
here=$(dirname "$(realpath "$0")")
linux=$(realpath "$1")
parsetta=$(realpath "$2")/src/app/parsetta.exe
work=$(mktemp -d "${TMPDIR:-/tmp}/parsetta-window.XXXXXX")
desktop=parsetta-window-$$
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
mkdir docs
cp "$here/../../examples/sample.trd" docs/letter.trd
cp "$here/../../examples/template.htm" docs/page.htm

# The working directory as Wine names it: the Linux root is drive Z:.
windows_dir="Z:${work//\//\\}"
settings() { # DOCUMENT OPTIONS: convert.ini as the window writes it, the template in docs
  printf '<TRD>%s</TRD>\r\n<HTM>%s</HTM>\r\n<CBS>%s</CBS>\r\n' "$1" "$windows_dir\\docs\\page.htm" "$2"
}
# The template is there, the document is not: no message box at the start.
settings "$windows_dir\\docs\\missing.trd" 101 >convert.ini

# Waits up to 30 s for `$@` to succeed; fails naming WHAT otherwise.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 150); do
    "$@" && return 0
    sleep 0.2
  done
  echo "timed out waiting for $what" >&2
  xwd -id "$screen" -silent >"${TMPDIR:-/tmp}/parsetta-window-failure.xwd" || true
  echo "the desktop as it was: ${TMPDIR:-/tmp}/parsetta-window-failure.xwd" >&2
  exit 1
}
pixel() { # X Y: the colour of the desktop's pixel, RRGGBB
  xwd -id "$screen" -silent >screen.xwd
  python3 "$here/xwd-pixel.py" screen.xwd "$1,$2"
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
pixel_is_not() { [ "$(pixel "$1" "$2")" != "$3" ]; }
click() { xdotool mousemove --window "$screen" "$1" "$2" click 1; }

# --help and --version print the Linux window's texts, each line ended by CR LF; an unknown
# option is refused alike, with status 2. No window is made.
source "$here/text-as-on-linux.sh"
# Offscreen, where Qt has what it needs and so says nothing of its own.
linux_window() {
  env -u DISPLAY QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" \
    "$linux/src/app/parsetta" "$@"
}
as_text_on_windows() { text_as_on_linux parsetta.exe linux_window "$parsetta" "$@"; }
mkdir -m 700 runtime
as_text_on_windows --help
as_text_on_windows --version
as_text_on_windows --bogus letter.trd

# Started from a console, the program writes there: a Persian option it refuses is shown as the
# Linux window shows it, not as the console code page's reading of its UTF-8 bytes.
LANG=C.UTF-8 linux_window --نامه 2>linux.err || true
LANG=C.UTF-8 script -qec "$(printf '%q ' wine "$parsetta" --نامه)" /dev/null </dev/null |
  perl -p "$here/shown-lines.pl" >console.txt || true
if ! diff linux.err console.txt; then
  echo "parsetta.exe --نامه on a console: not the Linux window's lines (above)" >&2
  exit 1
fi

wine explorer "/desktop=$desktop,800x600" "$parsetta" &
pid=$!
screen=$(xdotool search --sync --name "^$desktop - Wine desktop\$" | head -n 1)
background=$(pixel 2 2)

# The window's design puts it at 249, 214 on the screen; Wine's tool-window frame puts its inner
# area at 253, 236. Places below are the design's inside the window.
at() { echo $((253 + $1)) $((236 + $2)); }
read -r go_x go_y < <(at 100 243)          # Go!
read -r browse_x browse_y < <(at 169 43)   # SpeedButton1
read -r document_x document_y < <(at 134 42) # inside edTRD, right of its text
read -r template_x template_y < <(at 134 90) # inside edHTML
read -r farsi_yeh_x farsi_yeh_y < <(at 20 131) # CheckBox2's box
wait_for "the window" pixel_is_not "$go_x" "$go_y" "$background"

# Go! with the document missing: its box turns red, the template's white; nothing else happens.
click "$go_x" "$go_y"
wait_for "the document's box to turn red" pixel_is "$document_x" "$document_y" ff0000
pixel_is "$template_x" "$template_y" ffffff || {
  echo "the template's box is $(pixel "$template_x" "$template_y"), not white" >&2
  exit 1
}
[ ! -e docs/letter.html ]

# The document chosen in the open dialog: its path typed into the name box, which has the focus.
dialog_x=700
dialog_y=300
covered=$(pixel "$dialog_x" "$dialog_y")
click "$browse_x" "$browse_y"
wait_for "the open dialog" pixel_is_not "$dialog_x" "$dialog_y" "$covered"
xdotool type --delay 30 "$windows_dir\\docs\\letter.trd"
xdotool key Return
saved() { [ "$(od -An -tx1 convert.ini)" = "$(settings "$windows_dir\\docs\\letter.trd" "$1" | od -An -tx1)" ]; }
wait_for "convert.ini to name the chosen document" saved 101
wait_for "the dialog to close" pixel_is "$dialog_x" "$dialog_y" "$covered"

# "Use Farsi YEH" ticked, then Go!: the page is the Linux build's for the window's options
# (numbers, Farsi YEH, no sizes), and the options are saved with it.
click "$farsi_yeh_x" "$farsi_yeh_y"
click "$go_x" "$go_y"
"$linux/src/cli/trd2html" -q -t docs/page.htm --numbers --farsi-yeh --no-font-size \
  -o expected.html docs/letter.trd
# The page is renamed into place whole; convert.ini is saved after it.
wait_for "the page to be the Linux build's" cmp -s expected.html docs/letter.html
wait_for "convert.ini after the conversion" saved 111
pixel_is "$document_x" "$document_y" ffffff || {
  echo "the document's box is $(pixel "$document_x" "$document_y") after Go!, not white" >&2
  exit 1
}
# Closing the window ends the program, and with it its desktop.
xdotool key alt+F4
ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_for "the program to end when its window is closed" ended
pid=

# `parsetta.exe FILE`, as the file association starts it: FILE, a Persian name, is chosen (its
# name read from the wide command line) and saved with what convert.ini held.
mkdir start
cp docs/letter.trd "start/نامهٔ نوروز.trd"
cp convert.ini start/
cd start
wine "$parsetta" "نامهٔ نوروز.trd" &
pid=$!
chosen() {
  [ "$(od -An -tx1 convert.ini)" = "$(settings "$windows_dir\\start\\نامهٔ نوروز.trd" 111 | od -An -tx1)" ]
}
wait_for "convert.ini to name the document given to parsetta.exe" chosen
echo "parsetta.exe converted the document chosen in its dialog and the one it was given, and saved convert.ini"
