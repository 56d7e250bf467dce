#!/usr/bin/env bash
# Builds the browser page into build/wasm/page: installs Emscripten from Debian when missing,
# the page's pinned npm packages (npm ci), then the wasm preset.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh page
(cd web && npm ci --no-audit --no-fund)
# Debian's Emscripten finds its acorn in /usr/share/nodejs, where a Node.js from elsewhere does
# not look; the preset sets NODE_PATH for the build, this for the configure step's checks too.
export NODE_PATH=/usr/share/nodejs
cmake --preset wasm
cmake --build --preset wasm -j "$(nproc)"
echo "The page is in build/wasm/page: open build/wasm/page/index.html in a browser."
