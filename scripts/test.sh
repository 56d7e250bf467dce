#!/usr/bin/env bash
# Installs what the stages need, builds, and runs them; without a stage, every stage in this
# order (what CI runs):
#   release  the optimised build and its suite (all but LibreOffice's check)
#   package  its Debian package, built and checked (scripts/check-package.sh)
#   fuzz     a short fuzzing run (PARSETTA_FUZZ_SECONDS seconds a fuzzer, 20 unless set)
#   office   the editable documents opened by LibreOffice and read back by other readers
#   python   the Python package, its wheel in a new virtual environment
#   web      the browser page in headless Chromium
#   windows  the mingw-w64 build for Windows, its tests, trd2html.exe's differential against
#            the release build, the release build's CLI suite against trd2html.exe and the
#            window driven by clicks, under Wine (a new prefix per run)
#   asan     the whole suite again under AddressSanitizer and UBSan
#   usage: scripts/test.sh [STAGE...]
set -euo pipefail
cd "$(dirname "$0")/.."

all_stages=(release package fuzz office python web windows asan)
for stage in "$@"; do
  if [[ " ${all_stages[*]} " != *" $stage "* ]]; then
    echo "usage: $0 [STAGE...]; stages: ${all_stages[*]}" >&2
    exit 2
  fi
done
stages=("$@")
if [ $# -eq 0 ]; then
  stages=("${all_stages[@]}")
  bash scripts/install-deps.sh
else
  bash scripts/install-deps.sh "${stages[@]}"
fi
jobs=$(nproc)

release_built=false
build_release() {
  if ! $release_built; then
    cmake --preset release
    cmake --build --preset release -j "$jobs"
    release_built=true
  fi
}

for stage in "${stages[@]}"; do
  echo "== scripts/test.sh: $stage"
  case $stage in
  release)
    build_release
    ctest --preset release -j "$jobs" --label-exclude office
    ;;
  package)
    build_release
    bash scripts/check-package.sh build/release
    ;;
  fuzz)
    bash fuzz/run.sh "${PARSETTA_FUZZ_SECONDS:-20}"
    ;;
  office)
    build_release
    ctest --preset release -j "$jobs" --label-regex office --no-tests=error
    ;;
  python)
    # Against the release build's trd2html.
    build_release
    bash python/test.sh build/release
    ;;
  web)
    # Against the release build's trd2html, which it builds.
    bash web/test.sh
    ;;
  windows)
    # The differential compares trd2html.exe with the release build's trd2html; the release
    # build's CLI suite runs against trd2html.exe.
    build_release
    cmake --preset windows
    cmake --build --preset windows -j "$jobs"
    bash scripts/with-wine.sh bash -c "ctest --preset windows -j $jobs &&
      bash tests/windows/differential.sh build/release build/windows &&
      bash tests/windows/cli-under-wine.sh build/release build/windows $jobs &&
      bash tests/windows/window-under-wine.sh build/release build/windows"
    ;;
  asan)
    cmake --preset asan
    cmake --build --preset asan -j "$jobs"
    ctest --preset asan -j "$jobs"
    ;;
  esac
done
