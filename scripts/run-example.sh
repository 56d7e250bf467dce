#!/usr/bin/env bash
# Installs the dependencies, builds, and converts the bundled sample document.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target trd2html

build/release/src/cli/trd2html examples/sample.trd
echo "The HTML is in $(pwd)/examples/sample.html: open it in a web browser."
