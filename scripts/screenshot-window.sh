#!/usr/bin/env bash
# Takes a picture of the Parsetta window under a virtual X server and writes it to
# docs/window.png. Builds `parsetta` first when needed (in build/release, or $PARSETTA_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build=${PARSETTA_BUILD_DIR:-$repo/build/release}
caption='Parsetta  [v0.95]'

# The virtual X server, its window lookup and picture taker, a font, and Qt's X11 plugin.
packages=(xvfb xauth x11-utils imagemagick fonts-liberation qt6-qpa-plugins)
installed=$(dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null | grep -c "install ok installed" || true)
if [ "$installed" -ne "${#packages[@]}" ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${packages[@]}"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target parsetta

# The window starts in a folder of its own whose convert.ini names a document and a template,
# so it shows restored choices and no "File Error" box.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '<TRD>%s</TRD>\r\n<HTM>%s</HTM>\r\n<CBS>101</CBS>\r\n' \
  "$work/letters/letter.trd" "$work/web/page.htm" >"$work/convert.ini"

export PARSETTA="$build/src/app/parsetta" WORK="$work" CAPTION="$caption" OUT="$repo/docs/window.png"
xvfb-run --auto-servernum --server-args='-screen 0 640x480x24' bash -c '
  set -euo pipefail
  cd "$WORK"
  "$PARSETTA" &
  app=$!
  for _ in $(seq 100); do
    xwininfo -name "$CAPTION" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 0.5 # the first paint
  import -window "$CAPTION" "$OUT"
  kill "$app"
'
echo "wrote docs/window.png"
