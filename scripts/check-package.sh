#!/usr/bin/env bash
# Usage: scripts/check-package.sh BUILD_DIR
# Builds the Debian package in BUILD_DIR (a configured and built folder, such as build/release)
# and checks it as a user would get it: lintian, the installed layout, the installed trd2html
# converting the sample (with the installed example template too), the desktop entry and the
# MIME type valid, and a desktop that sees .trd files as Tovarel documents and offers Parsetta
# to open them.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)
started=$SECONDS
fail() {
  echo "check-package: $*" >&2
  exit 1
}
step() { echo "== $*"; }

step "cpack -G DEB"
rm -f "$build_dir"/parsetta_*.deb
(cd "$build_dir" && cpack -G DEB >"$build_dir/cpack.log" 2>&1) || fail "cpack: $(cat "$build_dir/cpack.log")"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
deb=$build_dir/parsetta_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb: $(ls "$build_dir"/*.deb 2>/dev/null)"
[ "$(dpkg-deb -f "$deb" Package Version)" = "$(printf 'Package: parsetta\nVersion: %s' "$version")" ] ||
  fail "wrong name or version in $deb"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes; Depends: $(dpkg-deb -f "$deb" Depends)"

step "lintian (fails on errors and warnings)"
lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg-deb -x "$deb" "$root"

step "hardening"
# Built with the flags of Debian's own packages: lintian finds nothing missing, and each program
# is a PIE with full RELRO (read-only after start, every symbol bound at once), a stack
# protector and fortified functions.
hardening_tags=$(lintian --info --pedantic "$deb" 2>/dev/null | grep -E 'hardening-no-' || true)
[ -z "$hardening_tags" ] || fail "lintian: $hardening_tags"
for program in trd2html parsetta; do
  elf=$root/usr/bin/$program
  readelf -h "$elf" | grep -Eq 'Type:[[:space:]]+DYN' || fail "$program is not a PIE"
  readelf -lW "$elf" | grep -q GNU_RELRO || fail "$program has no RELRO segment"
  readelf -dW "$elf" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || fail "$program is not bound at once"
  symbols=$(readelf --dyn-syms -W "$elf")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
  grep -Eq '__[a-z_]+_chk(@|$| )' <<<"$symbols" || fail "$program has no fortified functions"
done

step "installed layout"
cat >"$work/expected" <<LAYOUT
usr/bin/parsetta
usr/bin/trd2html
usr/share/applications/parsetta.desktop
usr/share/bash-completion/completions/trd2html
usr/share/doc/parsetta/README.md
usr/share/doc/parsetta/changelog.gz
usr/share/doc/parsetta/copyright
$(for size in 16 22 24 32 48 64 128 256; do echo "usr/share/icons/hicolor/${size}x${size}/apps/parsetta.png"; done)
usr/share/icons/hicolor/scalable/apps/parsetta.svg
usr/share/man/man1/parsetta.1.gz
usr/share/man/man1/trd2html.1.gz
usr/share/mime/packages/parsetta.xml
usr/share/parsetta/template.htm
LAYOUT
(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed"
LC_ALL=C sort -o "$work/expected" "$work/expected"
diff -u "$work/expected" "$work/installed" || fail "the package holds other files than expected"
for size in 16 22 24 32 48 64 128 256; do
  file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/parsetta.png" |
    grep -q "PNG image data, $size x $size" || fail "the ${size}x${size} icon is not a $size-pixel PNG"
done

step "the installed programs"
# The same bytes as the build's own trd2html gives: stripping changed nothing.
"$root/usr/bin/trd2html" -q --farsi-yeh --font-size -o "$work/installed.html" "$source_dir/examples/sample.trd"
"$build_dir/src/cli/trd2html" -q --farsi-yeh --font-size -o "$work/built.html" "$source_dir/examples/sample.trd"
cmp "$work/installed.html" "$work/built.html" || fail "the installed trd2html converts differently"
grep -q '<html' "$work/installed.html" || fail "the installed trd2html wrote no HTML page"
# The example template, where the man page and the window's template dialog say it is.
cmp "$root/usr/share/parsetta/template.htm" "$source_dir/examples/template.htm" ||
  fail "the installed template is not the example template"
"$root/usr/bin/trd2html" -q -t "$root/usr/share/parsetta/template.htm" -o "$work/templated.html" "$source_dir/examples/sample.trd" ||
  fail "the installed template does not convert the sample"
# --help and --version work without a display (help2man relies on it too).
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/parsetta" --version)" = "parsetta $version" ] ||
  fail "parsetta --version"
for page in trd2html parsetta; do
  text=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>"$work/man-warnings")
  [ ! -s "$work/man-warnings" ] || fail "man $page: $(cat "$work/man-warnings")"
  grep -q "^NAME" <<<"$text" && grep -q -- "--version" <<<"$text" || fail "man $page is incomplete"
done

step "desktop entry and MIME type"
# A desktop with the unpacked tree as the system's data, seen as GNOME sees it (xdg-mime asks
# gio there), and with its programs on the path (gio offers no application whose program it
# cannot find).
export XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME=$work/home XDG_DATA_DIRS=$root/usr/share:/usr/share
export PATH=$root/usr/bin:$PATH
desktop-file-validate "$root/usr/share/applications/parsetta.desktop"
xmllint --noout "$root/usr/share/mime/packages/parsetta.xml"
# update-mime-database reports a malformed or unknown entry on standard error.
update-mime-database "$root/usr/share/mime" 2>"$work/mime-warnings"
[ ! -s "$work/mime-warnings" ] || fail "update-mime-database: $(cat "$work/mime-warnings")"
update-desktop-database "$root/usr/share/applications"

step "a desktop with the package installed"
mkdir -p "$work/docs"
cp "$source_dir/examples/sample.trd" "$work/docs/sample.trd"
cp "$source_dir/examples/sample.trd" "$work/docs/LETTER.TRD"
for document in "$work/docs/sample.trd" "$work/docs/LETTER.TRD"; do
  type=$(xdg-mime query filetype "$document")
  [ "$type" = application/x-tovarel-document ] || fail "xdg-mime names $document $type"
done
[ "$(xdg-mime query default application/x-tovarel-document)" = parsetta.desktop ] ||
  fail "Parsetta is not the application for .trd documents"
# Read whole before it is searched: `grep -q` leaving a pipe early would end gio with SIGPIPE.
applications=$(gio mime application/x-tovarel-document)
grep -q "^Registered applications:" <<<"$applications" ||
  fail "gio offers no application for .trd documents"
# The entry's action "Convert to HTML", run on two chosen documents.
action=$(sed -n '/^\[Desktop Action convert\]/,/^\[/s/^Exec=//p' "$root/usr/share/applications/parsetta.desktop")
[[ $action == *" %F" ]] || fail "the action runs '$action', not on the chosen files"
read -ra command <<<"${action% %F}"
[ "$(command -v "${command[0]}")" = "$root/usr/bin/trd2html" ] || fail "the action runs '$action'"
"${command[@]}" "$work/docs/sample.trd" "$work/docs/LETTER.TRD" </dev/null >/dev/null 2>&1
cmp "$work/docs/sample.html" "$work/docs/LETTER.html" || fail "the action did not convert both documents"

echo "check-package: all good in $((SECONDS - started)) s"
