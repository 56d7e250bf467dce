#!/usr/bin/env bash
# Stands for trd2html in the CLI tests (their TRD2HTML_PROGRAM): starts TRD2HTML_EXE, the
# Windows build's trd2html.exe, under Wine with the same arguments, working folder and exit
# status. Windows ends each line of text with CR LF, which the differential already checks byte
# for byte against the Linux build; here each CR LF of the text becomes LF again, so that the
# suite reads the Linux build's lines. Standard error always holds text. Standard output holds
# text only for --help and --version, and otherwise a page's bytes (-o -), which pass untouched.
set -uo pipefail

# On a terminal, Wine's console draws what the program writes, as a person there sees it.
if [ -t 1 ] || [ -t 2 ]; then
  exec wine "$TRD2HTML_EXE" "$@"
fi

as_lines() { perl -pe 's/\r\n/\n/g'; }

text_out=false
for argument in "$@"; do
  case $argument in
  -h | -help | --help | --version) text_out=true ;;
  esac
done

# Standard error through the filter; standard output through it too where it is text.
if $text_out; then
  { wine "$TRD2HTML_EXE" "$@" 2>&1 >&3 3>&- | as_lines >&2 3>&-; } 3>&1 | as_lines
else
  { wine "$TRD2HTML_EXE" "$@" 2>&1 >&3 3>&- | as_lines >&2 3>&-; } 3>&1
fi
