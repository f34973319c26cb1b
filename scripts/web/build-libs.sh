#!/bin/sh
# Builds the libraries the web page links (SDL2, SDL2_image, SDL2_ttf with FreeType,
# SDL2_mixer, SQLite's library is not needed: the page keeps its preferences in IndexedDB)
# as static WebAssembly libraries, from Debian's source packages, into a cache outside the
# clone keyed by their Debian versions. A rerun with the same versions does nothing.
#
# Prints the prefix (include/, lib/) on its last line.
#
# Environment: QUILLFEN_WEB_CACHE (default: ${XDG_CACHE_HOME:-$HOME/.cache}/quillfen-web),
# JOBS (default: all cores).
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
cache_root="${QUILLFEN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillfen-web}"
mkdir -p "$cache_root"

# A private apt configuration that adds Debian's source archive; the system's apt setup is
# left alone. Its URIs and key are those of the system's own Debian entry.
apt_dir="$cache_root/apt"
mkdir -p "$apt_dir/lists/partial"
if [ ! -f "$apt_dir/debian-src.sources" ]; then
  uri="http://deb.debian.org/debian"
  suite="bookworm"
  keyring="/usr/share/keyrings/debian-archive-keyring.gpg"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    u="$(awk '/^URIs:/ {print $2; exit}' "$f")"
    case "$u" in
      */debian) uri="$u"
                s="$(awk '/^Suites:/ {print $2; exit}' "$f")"; [ -n "$s" ] && suite="$s"
                k="$(awk '/^Signed-By:/ {print $2; exit}' "$f")"; [ -n "$k" ] && keyring="$k"
                break ;;
    esac
  done
  cat >"$apt_dir/debian-src.sources" <<EOF
Types: deb-src
URIs: $uri
Suites: $suite
Components: main
Signed-By: $keyring
EOF
fi
apt_opts="-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$apt_dir -o Dir::State::Lists=$apt_dir/lists"
if [ -z "$(ls "$apt_dir/lists" | grep -v partial || true)" ]; then
  # shellcheck disable=SC2086
  apt-get $apt_opts update >&2
fi

src_version() {
  # shellcheck disable=SC2086
  apt-cache $apt_opts showsrc "$1" | awk -v p="$1" '$1=="Package:" {cur=$2} $1=="Version:" && cur==p {print $2; exit}'
}

packages="libsdl2 libsdl2-image libsdl2-ttf freetype libsdl2-mixer"
key=""
for p in $packages; do
  v="$(src_version "$p")"
  [ -n "$v" ] || { echo "build-libs: no Debian source version for $p" >&2; exit 1; }
  key="$key$p=$v;"
done
for p in libfmt-dev nlohmann-json3-dev libcli11-dev; do
  key="$key$p=$(dpkg-query -W -f '${Version}' "$p");"
done
# The recipe's version is part of the key: raise it when a flag below changes.
recipe=1
key="$key$(emcc --version 2>/dev/null | sed -n 1p);recipe=$recipe"
key_hash="$(printf '%s' "$key" | sha256sum | cut -c1-16)"
prefix="$cache_root/libs-$key_hash"
if [ -f "$prefix/.complete" ]; then
  echo "build-libs: cached ($prefix)" >&2
  echo "$prefix"
  exit 0
fi

work="$cache_root/work-$key_hash"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
(
  cd "$work/src"
  for p in $packages; do
    # shellcheck disable=SC2086
    apt-get $apt_opts source --download-only "$p=$(src_version "$p")" >&2
  done
  for dsc in *.dsc; do
    dpkg-source --no-check -x "$dsc" >&2
  done
)
srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

export EMCC_SKIP_SANITY_CHECK=1
common="-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$prefix -DCMAKE_PREFIX_PATH=$prefix -DCMAKE_FIND_ROOT_PATH=$prefix -DCMAKE_POSITION_INDEPENDENT_CODE=OFF"
build() {
  name="$1"; src="$2"; shift 2
  echo "build-libs: $name" >&2
  # shellcheck disable=SC2086
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja $common "$@" >"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$JOBS" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; exit 1; }
}

# SDL2 and FreeType do not depend on each other: configure both at once (SDL2's
# configure step runs the compiler for every check and is the slow part).
build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &
sdl_pid=$!
build freetype "$(srcdir freetype)" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_ZLIB=ON
wait "$sdl_pid"

build sdl2_ttf "$(srcdir libsdl2-ttf)" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF &
ttf_pid=$!
build sdl2_image "$(srcdir libsdl2-image)" -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF &
image_pid=$!
build sdl2_mixer "$(srcdir libsdl2-mixer)" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF
wait "$ttf_pid"
wait "$image_pid"

# Header-only libraries come from the Debian -dev packages the desktop build uses.
mkdir -p "$prefix/include"
for d in /usr/include/nlohmann /usr/include/fmt /usr/include/CLI; do
  cp -r "$d" "$prefix/include/"
done

printf '%s\n' "$key" >"$prefix/.complete"
rm -rf "$work"
echo "$prefix"
