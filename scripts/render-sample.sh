#!/usr/bin/env bash
# Converts examples/sample.trd with the built-in template and renders the page as headless
# Chromium shows it, into docs/sample.png (the picture in the README).
#   usage: scripts/render-sample.sh [BUILD_DIR]     (default: build/release, built if missing)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build/release}
trd2html="$build_dir/src/cli/trd2html"

# Chromium and a font with Persian glyphs come from Debian; nothing else is downloaded.
if ! command -v chromium >/dev/null || ! grep -q "Noto Naskh Arabic" <<<"$(fc-list)"; then
  sudo_if_needed=()
  [ "$(id -u)" -ne 0 ] && sudo_if_needed=(sudo)
  "${sudo_if_needed[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_if_needed[@]}" apt-get install -y chromium fonts-noto-core
fi
if [ ! -x "$trd2html" ]; then
  bash scripts/install-deps.sh
  cmake --preset release
  cmake --build --preset release -j "$(nproc)" --target trd2html
  trd2html=build/release/src/cli/trd2html
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The Farsi YEH, the Persian digits and the font sizes show the sample as a Persian reader
# expects it.
"$trd2html" --digits persian --farsi-yeh --font-size -o "$work/sample.html" examples/sample.trd

# A fresh profile and no background traffic: the page is all Chromium loads.
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$work/profile" --hide-scrollbars --window-size=900,640 \
  --screenshot="$PWD/docs/sample.png" "file://$work/sample.html"
echo "Rendered docs/sample.png"
