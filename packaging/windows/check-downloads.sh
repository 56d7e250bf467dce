#!/usr/bin/env bash
# The Windows downloads, under Wine (scripts/with-wine.sh gives a prefix of its own): the
# installer installs silently the files laid out as they should be, with the Start-menu entry,
# the .trd association and the Add/Remove Programs entry; the installed trd2html runs; a .trd
# document opened through the association starts the installed window with it chosen; the
# uninstaller removes all of it silently, leaving only what is not Parsetta's (a file of the
# user's, a .trd association another program took over); the portable zip holds exactly the
# same files.
#   usage: check-downloads.sh VERSION SETUP ZIP STAGE CMAKE WITH_WINDOW(ON|OFF)
set -euo pipefail
version=$1 setup=$2 zip=$3 stage=$4 cmake=$5 with_window=$6

fail() {
  echo "check-downloads: $*" >&2
  exit 1
}

files=(README.md bin/trd2html.exe share/parsetta/template.htm)
if [ "$with_window" = ON ]; then
  files+=(bin/parsetta.exe)
fi

# The zip: a folder named as the zip, with the files and their folders, nothing else.
expected_zip=$(
  name=$(basename "$zip" .zip)
  for f in "${files[@]}"; do
    echo "$name/$f"
    dir=$(dirname "$f")
    while [ "$dir" != . ]; do
      echo "$name/$dir/"
      dir=$(dirname "$dir")
    done
  done
  echo "$name/"
)
[ "$("$cmake" -E tar tf "$zip" | sort)" = "$(sort -u <<<"$expected_zip")" ] ||
  fail "the zip holds: $("$cmake" -E tar tf "$zip")"

# The default value (or the value named $2) of a registry key; fails when there is none.
reg_value() {
  local line
  if [ $# -eq 1 ]; then
    line=$(wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | grep '^ *(Default) ') || return 1
  else
    line=$(wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | grep "^ *$2 ") || return 1
  fi
  sed -E 's/^ *[^ ]+( [^ ]+)* {4}REG_[A-Z_]+ {4}//' <<<"$line"
}
has_key() {
  wine reg query "$1" >/dev/null 2>&1
}

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Parsetta'
classes='HKLM\Software\Classes'
install_dir=$(winepath -u 'C:\Program Files\Parsetta' | tr -d '\r')
shortcut=$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Parsetta.lnk' |
  tr -d '\r')
[ ! -e "$install_dir" ] || fail "$install_dir is there before the installer ran"

wine "$setup" /S || fail "the installer failed ($?)"

installed=$(cd "$install_dir" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$(printf '%s\n' "${files[@]}" uninstall.exe | sort)" ] ||
  fail "installed: $installed"
for f in "${files[@]}"; do
  cmp "$stage/$f" "$install_dir/$f" || fail "$f is not the build's"
done
said=$(wine 'C:\Program Files\Parsetta\bin\trd2html.exe' --version | tr -d '\r')
[ "$said" = "trd2html $version" ] || fail "the installed trd2html says: $said"

[ "$(reg_value "$uninstall_key" DisplayName)" = Parsetta ] || fail "no Add/Remove Programs entry"
[ "$(reg_value "$uninstall_key" UninstallString)" = '"C:\Program Files\Parsetta\uninstall.exe"' ] ||
  fail "uninstall string: $(reg_value "$uninstall_key" UninstallString)"
[ "$(reg_value "$uninstall_key" QuietUninstallString)" = \
  '"C:\Program Files\Parsetta\uninstall.exe" /S' ] || fail "no quiet uninstall string"

if [ "$with_window" = ON ]; then
  [ -f "$shortcut" ] || fail "no Start-menu entry"
  [ "$(reg_value "$classes\\.trd")" = Parsetta.Document ] || fail ".trd is not associated"
  [ "$(reg_value "$classes\\Parsetta.Document\\shell\\open\\command")" = \
    '"C:\Program Files\Parsetta\bin\parsetta.exe" "%1"' ] || fail "the .trd command is wrong"
else
  [ ! -e "$shortcut" ] && ! has_key "$classes\\.trd" || fail "a window's entries without a window"
fi

# Explorer's way of opening a document, through the association (ShellExecute, as `start`
# does): the installed window starts, shows itself with the document chosen, and saves it in the
# convert.ini of the folder it started in. Other tests' windows may be on the display: this one
# is the window of the installed program's process.
installed_window='C:\Program Files\Parsetta\bin\parsetta.exe'
# The process of the installed window, found by the program its command line starts with;
# nothing when there is none.
installed_window_pid() {
  local entry program
  for entry in /proc/[0-9]*; do
    { IFS= read -r -d '' program <"$entry/cmdline"; } 2>/dev/null || continue
    if [ "$program" = "$installed_window" ]; then
      echo "${entry#/proc/}"
      return
    fi
  done
}
if [ "$with_window" = ON ]; then
  work=$(mktemp -d)
  window_pid=
  trap '[ -z "$window_pid" ] || kill "$window_pid" 2>/dev/null; rm -rf "$work"' EXIT
  document="$work/نامه نوروز.trd"
  printf 'x\0\6' >"$document"
  # Settings of an earlier start, so that no "File Error" box waits for a click.
  printf '<TRD>old.trd</TRD>\r\n<HTM>C:\\x\\page.htm</HTM>\r\n<CBS>010</CBS>\r\n' \
    >"$work/convert.ini"
  chosen="<TRD>$(winepath -w "$document" | tr -d '\r')</TRD>"
  [ -z "$(installed_window_pid)" ] || fail "the installed window runs already"
  (cd "$work" && wine start /unix "$document") || fail "start failed ($?)"
  window=
  for _ in $(seq 600); do
    [ -n "$window_pid" ] || window_pid=$(installed_window_pid)
    if [ -n "$window_pid" ]; then
      window=$(xdotool search --pid "$window_pid" --name '^Parsetta  \[v' 2>/dev/null | head -1 || true)
      [ -z "$window" ] || break
    fi
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window opened the document"
  for _ in $(seq 100); do
    grep -qF "$chosen" "$work/convert.ini" && break
    sleep 0.1
  done
  grep -qF "$chosen" "$work/convert.ini" ||
    fail "the window did not choose the document: $(cat "$work/convert.ini")"
  # Closed, and gone before the uninstaller removes its program.
  kill "$window_pid"
  for _ in $(seq 100); do
    [ -e "/proc/$window_pid" ] || break
    sleep 0.1
  done
  window_pid=
fi

# Runs the uninstaller silently and waits for it: it goes on from a copy of itself in the
# temporary folder, so that it can remove itself.
uninstall() {
  wine 'C:\Program Files\Parsetta\uninstall.exe' /S || fail "the uninstaller failed ($?)"
  for _ in $(seq 600); do
    [ -e "$install_dir/uninstall.exe" ] || has_key "$uninstall_key" || break
    sleep 0.1
  done
}

# A template of the user's own beside the installed one stays, and so does its folder.
echo '<!- farsi ->' >"$install_dir/share/parsetta/mine.htm"
uninstall
left=$(cd "$install_dir" && find . | sort)
[ "$left" = "$(printf '%s\n' . ./share ./share/parsetta ./share/parsetta/mine.htm)" ] ||
  fail "left after uninstalling: $left"
[ ! -e "$shortcut" ] || fail "the Start-menu entry is left"
for key in "$uninstall_key" "$classes\\.trd" "$classes\\Parsetta.Document"; do
  ! has_key "$key" || fail "$key is left"
done

# .trd taken over by another program after the installation stays that program's.
if [ "$with_window" = ON ]; then
  wine "$setup" /S || fail "the second installation failed ($?)"
  wine reg add "$classes\\.trd" /ve /d Other.Document /f >/dev/null
  uninstall
  [ "$(reg_value "$classes\\.trd")" = Other.Document ] || fail "another program's .trd is gone"
  ! has_key "$classes\\Parsetta.Document" || fail "$classes\\Parsetta.Document is left"
fi
echo "check-downloads: the installer, its uninstaller and the zip are as they should be"
