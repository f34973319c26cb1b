#!/bin/sh
# Builds the Debian package of the game from its source package (debian/) with
# dpkg-buildpackage -us -uc -b, in a copy of the tree under build/package/quillfen/,
# so that the tree itself stays clean; the .deb, its debug symbols, .buildinfo
# and .changes land in build/package/. Then lintian checks the result: an error
# or a warning fails.
#
# The build folder inside the copy is kept from one run to the next (the copy keeps
# the files' times), so a second run rebuilds only what changed. The tests are not
# run inside the package build (scripts/test.sh runs them): CHECK=1 runs them too.
#   scripts/package.sh
set -eu
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

out="build/package"
src="$out/quillfen"
mkdir -p "$src"
# A fresh copy of the tree, but for the package build's own folders from last time.
find "$src" -mindepth 1 -maxdepth 1 ! -name 'obj-*' -exec rm -rf {} +
tar --exclude=./.git --exclude='./build*' --exclude='./fuzz-build*' --exclude='./obj-*' \
    --exclude=./debian/.debhelper --exclude=./debian/quillfen --exclude=./debian/files \
    --exclude='./debian/*.substvars' --exclude=./debian/debhelper-build-stamp -cf - . | tar -C "$src" -xf -
rm -f "$out"/quillfen_* "$out"/quillfen-dbgsym_*

options="parallel=$JOBS"
[ "${CHECK:-0}" = 1 ] || options="$options nocheck"
( cd "$src" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc -b --no-pre-clean >../build.log 2>&1 ) || {
  tail -n 40 "$out/build.log" >&2
  echo "package: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
}

deb="$(ls "$out"/quillfen_*.deb)"
changes="$(ls "$out"/quillfen_*.changes)"
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends

# The package's version is the game's own.
version="$(sed -n 's/^project(QuillfenLinks VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || {
  echo "package: debian/changelog is at $(dpkg-deb --field "$deb" Version), the game at $version" >&2
  exit 1
}

command -v lintian >/dev/null 2>&1 || { echo "package: lintian is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
# Every tag is shown, information too; an error or a warning fails.
lintian --display-info --fail-on error,warning "$changes"
echo "package: lintian found no error and no warning"
