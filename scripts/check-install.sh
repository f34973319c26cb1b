#!/bin/sh
# Checks an installed game: ROOT is a scratch root ("" for none), PREFIX the prefix
# inside it (/usr for the package; the menu entry names ROOT-less PREFIX/games/quillfen). Validates the menu entry and the AppStream file where the
# Debian tools are installed, and plays a level headless from the installed executable.
#   scripts/check-install.sh ROOT [PREFIX]
set -eu
root="$1"
prefix="${2:-}"
base="$root$prefix"
game="$base/games/quillfen"
fail() { echo "check-install: $*" >&2; exit 1; }

[ -x "$game" ] || fail "no executable at $game"
[ -f "$base/share/games/quillfen/game_configuration.json" ] || fail "no assets under $base/share/games/quillfen"
for size in 16 22 24 32 48 64 128 256 512; do
  [ -s "$base/share/icons/hicolor/${size}x${size}/apps/quillfen.png" ] || fail "no ${size} px icon"
done
[ -s "$base/share/icons/hicolor/scalable/apps/quillfen.svg" ] || fail "no scalable icon"
[ -s "$base/share/man/man6/quillfen.6.gz" ] || fail "no manual page"
for lang in de es fr pt_BR; do
  [ -s "$base/share/locale/$lang/LC_MESSAGES/quillfen.mo" ] || fail "no $lang translation"
done
desktop="$base/share/applications/org.quillfen.Links.desktop"
metainfo="$base/share/metainfo/org.quillfen.Links.metainfo.xml"
[ -f "$desktop" ] || fail "no menu entry"
[ -f "$metainfo" ] || fail "no AppStream file"
grep -q "^Exec=$prefix/games/quillfen$" "$desktop" || fail "the menu entry does not start $prefix/games/quillfen"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$desktop"
else
  echo "check-install: desktop-file-validate is not installed; menu entry not validated"
fi
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null || appstreamcli validate --no-net "$metainfo"
else
  echo "check-install: appstreamcli is not installed; AppStream file not validated"
fi
# Every installed file or folder the manual page names is installed.
for path in $(gzip -dc "$base/share/man/man6/quillfen.6.gz" | sed 's/\\-/-/g' | grep -o '/usr/[^ )",;]*' | sort -u); do
  [ -e "$base${path#/usr}" ] || fail "the manual page names $path, which is not installed"
done
if command -v man >/dev/null 2>&1; then
  MANWIDTH=80 man -l "$base/share/man/man6/quillfen.6.gz" 2>&1 >/dev/null | grep . && fail "the manual page has warnings"
fi

# From another folder, with no hint where the assets are: the game finds them itself.
shot="$(mktemp -d)"
trap 'rm -rf "$shot"' EXIT
( cd "$shot" && env -u QUILLFEN_ASSETS SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$game" --headless --level 1 --frames 60 --screenshot "$shot/frame.png" ) || fail "the installed game did not run"
[ -s "$shot/frame.png" ] || fail "the installed game drew nothing"
# The installed game finds its translations too (a locale the machine need not have).
printf 'start\nwait 1\nui\n' > "$shot/home.txt"
( cd "$shot" && env -u QUILLFEN_ASSETS -u LC_ALL -u LANGUAGE LANG=de_DE.UTF-8 SDL_VIDEODRIVER=dummy \
    SDL_AUDIODRIVER=dummy "$game" scenario "$shot/home.txt" ) | grep -q '"Spielen"' || fail "the installed game speaks no German"
# The first screen's pictures shipped for a very first start are the ones the installed
# game rasterises itself (the same names, the same bytes).
shipped="$base/share/games/quillfen/sprite-cache"
ls "$shipped"/*.px >/dev/null 2>&1 || fail "no first-screen pictures in $shipped"
( cd "$shot" && env -u QUILLFEN_ASSETS SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$game" --headless --frames 120 --write-sprite-cache "$shot/sprite-cache" ) || fail "the installed game did not run"
for file in "$shipped"/*.px; do
  cmp -s "$file" "$shot/sprite-cache/$(basename "$file")" || fail "$file is not what the installed game rasterises"
done

# A real window, where an X server can be run (xvfb-run): its class is the menu entry's
# StartupWMClass, and on a desktop that draws at twice the size (Xft.dpi 192) a first
# window opens twice as large on a screen that has the room.
if command -v xvfb-run >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1 && command -v xrdb >/dev/null 2>&1; then
  class="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
  [ -n "$class" ] || fail "the menu entry names no StartupWMClass"
  cat >"$shot/window.sh" <<'WINDOW'
echo "Xft.dpi: 192" | xrdb -nocpp -merge
SDL_AUDIODRIVER=dummy XDG_CACHE_HOME="$2/cache" "$1" --data-dir "$2/data" --frames 3000 >/dev/null 2>&1 &
game=$!
for _ in $(seq 100); do
  id="$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Quillfen Links".*/\1/p' | head -n 1)"
  [ -n "$id" ] && break
  sleep 0.2
done
[ -n "$id" ] && xprop -id "$id" WM_CLASS && xwininfo -id "$id" | sed -n 's/^ *\(Width\|Height\): /\1 /p'
kill "$game" 2>/dev/null; wait "$game" 2>/dev/null
WINDOW
  seen="$(env -u QUILLFEN_ASSETS -u SDL_VIDEODRIVER xvfb-run -a -s "-noreset -screen 0 3840x2160x24" \
            sh "$shot/window.sh" "$game" "$shot")"
  echo "$seen" | grep -q "^WM_CLASS(STRING) = \"$class\", \"$class\"$" ||
    fail "the window's class is not $class: $seen"
  { echo "$seen" | grep -q "^Width 1080$" && echo "$seen" | grep -q "^Height 1920$"; } ||
    fail "the window does not open at twice the size on a desktop at twice the size: $seen"
else
  echo "check-install: xvfb-run, xprop or xrdb is not installed; the window is not checked"
fi

"$game" --version >/dev/null
echo "check-install: $base is sound"
