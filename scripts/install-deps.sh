#!/usr/bin/env bash
# Installs from Debian's archive what the project builds, tests and benchmarks with: for the
# stages named, or everything.
#   usage: scripts/install-deps.sh [STAGE...]
#   trd2html  building and running trd2html alone (scripts/run-example.sh)
#   page      building the browser page (web/build.sh)
#   release, package, fuzz, office, python, web, windows, asan
#             what that stage of scripts/test.sh builds and runs
# Without a stage: all of them, and the tools of the screenshots and the README's pictures.
set -euo pipefail

# Adds the packages of stage $1 to `packages`.
add_stage() {
  case $1 in
  trd2html)
    # CLI11 for the command line, zlib for the editable documents' zip container.
    packages+=(g++ cmake ninja-build libcli11-dev zlib1g-dev)
    ;;
  page)
    # Emscripten (its acorn comes as node-acorn), Chromium for the page's tests, a font with
    # Persian glyphs for its screenshot. npm comes with a Node.js from elsewhere (whose nodejs
    # package conflicts with Debian's npm); Debian's is installed only when there is none.
    packages+=(cmake ninja-build emscripten node-acorn chromium fonts-noto-core)
    if ! command -v npm >/dev/null; then
      packages+=(npm)
    fi
    ;;
  release | asan)
    # The whole build: the window (Widgets, Test), the suite, the fault tests (fiu-run and
    # libfiu's POSIX preload), a real FAT file system for the tests of letter case (mkfs.vfat,
    # fusefat), the microbenchmarks (peak memory in bench/memory-shapes) and the completion's
    # test.
    add_stage trd2html
    packages+=(qt6-base-dev libgtest-dev libgmock-dev libfiu-dev fiu-utils dosfstools fusefat
      libbenchmark-dev time bash-completion)
    ;;
  package)
    # cpack's dpkg-shlibdeps, man pages from --help; checking the package, its icons and man
    # pages, the desktop entry and the MIME type (xdg-mime, and gio that it asks on a GNOME
    # desktop), xmllint.
    add_stage release
    packages+=(dpkg-dev help2man lintian file man-db desktop-file-utils shared-mime-info
      xdg-utils libglib2.0-bin libxml2-utils)
    ;;
  fuzz)
    add_stage trd2html
    packages+=(clang libclang-rt-14-dev)
    ;;
  office)
    # LibreOffice and the Python readers that check the editable documents, and unzip's test
    # of their zips (tests/office).
    add_stage release
    packages+=(libreoffice-writer-nogui unzip python3-docx python3-odf python3-lxml
      python3-html5lib libxml2-utils)
    ;;
  python)
    # The package's wheel and its tests, in a virtual environment (python/test.sh).
    add_stage release
    packages+=(python3-venv python3-dev)
    ;;
  web)
    # The page, and the release build's trd2html and documents that its tests compare with.
    add_stage page
    add_stage release
    ;;
  windows)
    # The mingw-w64 cross build (its POSIX thread model, for std::thread) with zlib, and
    # GoogleTest's sources to build for it; Wine to run what it builds; NSIS for the installer,
    # Xvfb, xdotool and xwd (x11-apps) to drive the window and read its pixels. The release
    # build is what trd2html.exe is compared with.
    add_stage release
    packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev libgtest-dev libgmock-dev wine wine64
      nsis xvfb xauth xdotool x11-apps)
    ;;
  *)
    echo "usage: $0 [STAGE...]; stages: trd2html page release package fuzz office python web windows asan" >&2
    exit 2
    ;;
  esac
}

packages=()
if [ $# -eq 0 ]; then
  for stage in release package fuzz office python web windows; do
    add_stage "$stage"
  done
  # Screenshots of the window; pdftoppm for the README's picture of a DOCX.
  packages+=(xvfb xauth poppler-utils)
fi
for stage in "$@"; do
  add_stage "$stage"
done

sudo_if_needed=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_if_needed=(sudo)
fi
missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  "${sudo_if_needed[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_if_needed[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
