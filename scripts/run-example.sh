#!/usr/bin/env bash
# Installs what building trd2html needs, builds it alone (the "trd2html" preset), and converts
# the bundled sample document.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh trd2html
cmake --preset trd2html
cmake --build --preset trd2html -j "$(nproc)" --target trd2html

build/trd2html/src/cli/trd2html examples/sample.trd
echo "The HTML is in $(pwd)/examples/sample.html: open it in a web browser."
