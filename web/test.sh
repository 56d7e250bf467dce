#!/usr/bin/env bash
# Builds the page and runs its tests in headless Chromium against trd2html of the release build
# (built here when missing). Run from scripts/test.sh after the release build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash web/build.sh
if [ ! -f build/release/build.ninja ]; then
  cmake --preset release
fi
cmake --build --preset release -j "$(nproc)" --target trd2html make_bench_documents make_web_test_documents
node build/wasm/web/simd_memchr_test.js
cd web
node --test --test-concurrency=1 test/*.test.mjs
