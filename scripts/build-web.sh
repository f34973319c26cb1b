#!/bin/sh
# Builds the game as a web page into build/web/dist/ (index.html, page.js, quillfen.js,
# quillfen.wasm, quillfen.data with the assets and fonts, sw.js, the manifest and icons).
#
# Everything comes from Debian: emscripten and the tools are installed with apt-get when
# missing; SDL2, SDL2_image, SDL2_ttf with FreeType and SDL2_mixer are built from Debian's
# source packages once, into a cache outside the clone keyed by their versions
# (scripts/web/build-libs.sh; QUILLFEN_WEB_CACHE moves it), which build/web/libs points at.
# JOBS sets the parallel jobs (default: every core).
set -eu
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
export JOBS

need=""
command -v emcc >/dev/null 2>&1 || need="$need emscripten"
[ -d /usr/share/nodejs/acorn ] || need="$need node-acorn"
command -v dpkg-source >/dev/null 2>&1 || need="$need dpkg-dev"
command -v ninja >/dev/null 2>&1 || need="$need ninja-build"
for font in fonts-comfortaa fonts-dejavu-core; do
  dpkg-query -W -f '${Status}' "$font" 2>/dev/null | grep -q "ok installed" || need="$need $font"
done
for dev in libfmt-dev nlohmann-json3-dev libcli11-dev; do
  dpkg-query -W -f '${Status}' "$dev" 2>/dev/null | grep -q "ok installed" || need="$need $dev"
done
if [ -n "$need" ]; then
  echo "== installing from Debian:$need"
  if [ "$(id -u)" -eq 0 ]; then
    # shellcheck disable=SC2086
    apt-get install -y --no-install-recommends $need || { apt-get update && apt-get install -y --no-install-recommends $need; }
  else
    # shellcheck disable=SC2086
    sudo apt-get install -y --no-install-recommends $need
  fi
fi

# Emscripten's JavaScript optimiser needs Debian's acorn, which a node from elsewhere does
# not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export EMCC_SKIP_SANITY_CHECK=1

echo "== libraries (SDL2, SDL2_image, SDL2_ttf, FreeType, SDL2_mixer) from Debian's sources"
prefix="$(./scripts/web/build-libs.sh | tail -n 1)"
mkdir -p build/web
ln -sfn "$prefix" build/web/libs

echo "== the game"
emcmake cmake -S . -B build/web/game -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DQUILLFEN_WEB_DIST="$(pwd)/build/web/dist" >/dev/null
cmake --build build/web/game -j "$JOBS"

# The icons a phone's home screen shows, rasterised by the desktop build's own icon tool.
if [ ! -f build/web/dist/icon-512.png ] || [ dist/quillfen.svg -nt build/web/dist/icon-512.png ]; then
  echo "== icons"
  cmake -S app/web/icon -B build/web/icon -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/web/icon >/dev/null
  for size in 192 512; do
    SDL_VIDEODRIVER=dummy build/web/icon/quillfen_icon dist/quillfen.svg "$size" "build/web/dist/icon-$size.png"
  done
  # The service worker's list of files includes the icons.
  cmake -DDIST=build/web/dist -DTEMPLATE=app/web/sw.js.in -P app/web/WriteServiceWorker.cmake
fi
echo "== the page is in build/web/dist (scripts/serve-web.sh serves it)"
