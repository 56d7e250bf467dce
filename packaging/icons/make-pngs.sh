#!/usr/bin/env bash
# Renders the window's icon (src/app/icons/parsetta.svg) into the PNG sizes of the hicolor theme
# that the package installs. Run it after changing the SVG and commit the PNGs; the build only
# copies them. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" ../../src/app/icons/parsetta.svg -o "parsetta-$size.png"
done
