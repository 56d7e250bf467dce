#!/usr/bin/env bash
# Installs everything the project builds, tests and benchmarks with, from Debian's archive.
#   usage: scripts/install-deps.sh [web]     (web: only what the browser page needs)
set -euo pipefail

# The browser page: Emscripten (its acorn comes as node-acorn), Chromium for the page's tests,
# a font with Persian glyphs for its screenshot. npm comes with a Node.js from elsewhere (whose
# nodejs package conflicts with Debian's npm); Debian's is installed only when there is none.
web_packages=(emscripten node-acorn chromium fonts-noto-core)
if ! command -v npm >/dev/null; then
  web_packages+=(npm)
fi

packages=(
  g++ cmake ninja-build                 # build
  qt6-base-dev                          # the window (Widgets, Test)
  libgtest-dev libgmock-dev             # tests
  libfiu-dev fiu-utils                  # fault tests: fiu-run and libfiu's POSIX preload
  dosfstools fusefat                    # a real FAT file system for the tests of letter case
  libcli11-dev                          # trd2html's command line
  libbenchmark-dev time                 # microbenchmarks; peak memory in bench/memory-shapes
  python3-venv python3-dev              # the Python package and its tests (python/test.sh)
  clang libclang-rt-14-dev              # fuzzers
  xvfb xauth                            # screenshots of the window
  "${web_packages[@]}"                  # the browser page (web/)

  # The Debian package and its checks (scripts/check-package.sh)
  dpkg-dev help2man                     # cpack's dpkg-shlibdeps; man pages from --help
  lintian file man-db                   # checking the package, its icons and its man pages
  desktop-file-utils shared-mime-info   # validating the desktop entry and the MIME type
  xdg-utils libglib2.0-bin              # xdg-mime, and gio that it asks on a GNOME desktop
  libxml2-utils bash-completion         # xmllint; trying the completion for trd2html

  # The editable documents (ODT, DOCX): zlib for their zip container; LibreOffice and the
  # Python readers that check them, and unzip's test of their zips (tests/office); pdftoppm for
  # the README's picture
  zlib1g-dev libreoffice-writer-nogui unzip
  python3-docx python3-odf python3-lxml python3-html5lib poppler-utils
)
if [ "${1:-}" = web ]; then
  packages=("${web_packages[@]}")
fi

sudo_if_needed=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_if_needed=(sudo)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  "${sudo_if_needed[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_if_needed[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
