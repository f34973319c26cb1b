#!/bin/sh
# Builds the Debian package of the game from the release build (build/release):
# build/package/quillfen_<version>_<arch>.deb, installing under /usr, with the
# library dependencies dpkg-shlibdeps finds.
set -eu
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
[ "$JOBS" -gt 6 ] && JOBS=6
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLFEN_WERROR=ON >/dev/null
cmake --build build/release -j "$JOBS" --target quillfen quillfen_dist
mkdir -p build/package
( cd build/package && cpack -G DEB --config ../release/CPackConfig.cmake >/dev/null )
deb="$(ls -t build/package/quillfen_*.deb | head -n 1)"
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends
