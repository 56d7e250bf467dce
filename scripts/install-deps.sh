#!/usr/bin/env bash
# Installs everything the project builds, tests and benchmarks with, from Debian's archive.
set -euo pipefail

packages=(
  g++ cmake ninja-build                 # build
  qt6-base-dev                          # the window (Widgets, Test)
  libgtest-dev libgmock-dev             # tests
  libcli11-dev                          # trd2html's command line
  libbenchmark-dev                      # microbenchmarks
  clang libclang-rt-14-dev              # fuzzers
  xvfb xauth                            # screenshots of the window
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
