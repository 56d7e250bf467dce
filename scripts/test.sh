#!/usr/bin/env bash
# Installs the dependencies, builds, and runs every test: the optimised build and its Debian
# package, a short fuzzing run, the browser page in headless Chromium, and the whole suite once
# more under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

cmake --preset release
cmake --build --preset release -j "$jobs"
bash scripts/check-package.sh build/release
cmake --preset asan
cmake --build --preset asan -j "$jobs"

if [ -x fuzz/run.sh ]; then
  bash fuzz/run.sh "${PARSETTA_FUZZ_SECONDS:-20}"
fi

ctest --preset release -j "$jobs"
# The Python package: its wheel in a new virtual environment, against the release build.
bash python/test.sh build/release
# The browser page against the release build's trd2html.
bash web/test.sh
ctest --preset asan -j "$jobs"
