#!/usr/bin/env bash
# Installs everything the project builds, tests and benchmarks with, from Debian's archive.
set -euo pipefail

packages=(
  g++ cmake ninja-build                 # build
  qt6-base-dev                          # the window (Widgets, Test)
  libgtest-dev libgmock-dev             # tests
  libcli11-dev                          # trd2html's command line
  libbenchmark-dev time                 # microbenchmarks; peak memory in bench/memory-shapes
  clang libclang-rt-14-dev              # fuzzers
  xvfb xauth                            # screenshots of the window

  # The Debian package and its checks (scripts/check-package.sh)
  dpkg-dev help2man                     # cpack's dpkg-shlibdeps; man pages from --help
  lintian file man-db                   # checking the package, its icons and its man pages
  desktop-file-utils shared-mime-info   # validating the desktop entry and the MIME type
  xdg-utils libglib2.0-bin              # xdg-mime, and gio that it asks on a GNOME desktop
  libxml2-utils bash-completion         # xmllint; trying the completion for trd2html
)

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
