#!/bin/sh
# Installs the Debian packages that building, playing and testing need (the web page's
# too: emscripten, and Chromium for its browser tests).
# Nothing is downloaded beyond Debian's own packages.
set -eu

PACKAGES="build-essential cmake ninja-build pkg-config git \
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
  libfontconfig-dev nlohmann-json3-dev libfmt-dev libcli11-dev libsqlite3-dev \
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev \
  clang libclang-rt-14-dev clang-format \
  fonts-comfortaa fonts-dejavu-core \
  dpkg-dev debhelper lintian desktop-file-utils appstream man-db gettext \
  xvfb xauth x11-utils x11-xserver-utils \
  emscripten node-acorn chromium"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  echo "setup: all packages are installed"
  exit 0
fi

echo "setup: installing$missing"
if [ "$(id -u)" = "0" ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "setup: please install these Debian packages as root:$missing" >&2
  exit 1
fi
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
