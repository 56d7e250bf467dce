#!/usr/bin/env bash
# Usage: check-completion.sh TRD2HTML COMPLETION
# Checks that the bash completion COMPLETION offers every long option that `TRD2HTML --help`
# lists, and, when bash-completion is installed, that it completes what each option takes.
set -euo pipefail
trd2html=$1
completion=$(realpath "$2")
status=0

# The long options of --help: on the lines that start with an option, the part before the
# description (two spaces or more).
options=$("$trd2html" --help | sed -n 's/^ \{1,\}\(-[^ ].*\)$/\1/p' | sed 's/  .*//' |
  grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u)
[ -n "$options" ] || { echo "no long options found in $trd2html --help"; exit 1; }
for option in $options; do
  if ! grep -qE -- "(^|[^a-z0-9-])$option([^a-z0-9-]|\$)" "$completion"; then
    echo "the completion lacks $option (listed by trd2html --help)"
    status=1
  fi
done
if [ "$status" -eq 0 ]; then
  echo "trd2html --help lists $(wc -w <<<"$options") long options; the completion knows them all"
fi

# What the completion offers, in a bash with bash-completion loaded.
library=/usr/share/bash-completion/bash_completion
if [ ! -r "$library" ]; then
  echo "bash-completion is not installed: the completions themselves are not tried"
  exit "$status"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/html" "$work/more"
touch "$work/a.trd" "$work/B.TRD" "$work/page.htm" "$work/page.html" "$work/notes.txt"

# Prints what the completion offers for the command line WORDS... (the last one is completed;
# "=" is a word of its own, as bash splits "--to=").
offered() {
  (cd "$work" && bash --norc --noprofile -c '
    source "$1" && source "$2"
    shift 2
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"; COMP_LINE=${COMP_LINE// = /=}; COMP_POINT=${#COMP_LINE}
    _trd2html trd2html "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$library" "$completion" "$@")
}
expect() {
  local wanted=$1
  shift
  local got
  got=$(offered "$@")
  if [ "$got" != "$wanted" ]; then
    echo "completing '$*': got '$got', expected '$wanted'"
    status=1
  fi
}
expect "--farsi-yeh --font --font-size " trd2html --f
# The formats --to takes, as --help lists them (from the engine's table of formats).
formats=$("$trd2html" --help | sed -n 's/^ *--to \([a-z|]*\) .*/\1/p' | tr '|' '\n' | sort | tr '\n' ' ')
[ -n "$formats" ] || { echo "no formats of --to found in $trd2html --help"; exit 1; }
expect "$formats" trd2html --to ""
expect "$formats" trd2html --to = ""
# The digits --digits takes, likewise.
digits=$("$trd2html" --help | sed -n 's/^ *--digits \([a-z|]*\).*/\1/p' | tr '|' '\n' | sort | tr '\n' ' ')
[ -n "$digits" ] || { echo "no choices of --digits found in $trd2html --help"; exit 1; }
expect "$digits" trd2html --digits ""
expect "cp437 cp850 " trd2html --plain-encoding cp
expect "html more " trd2html -d ""
expect "html more page.htm page.html " trd2html -t ""
expect "B.TRD a.trd html more " trd2html ""
expect "B.TRD a.trd html more " trd2html -q --farsi-yeh ""
exit "$status"
