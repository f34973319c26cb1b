#!/bin/sh
# Makes the pictures in docs/screenshots/ from the scenarios beside them: each
# docs/screenshots/NAME.txt is a scenario (see the README) whose "screenshot" lines
# write the pictures. Add a scenario to add a picture. Builds the game first.
#   scripts/screenshots.sh [NAME...]
set -eu
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
[ "$JOBS" -gt 6 ] && JOBS=6
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLFEN_WERROR=ON >/dev/null
cmake --build build/release -j "$JOBS" --target quillfen >/dev/null
if [ "$#" -eq 0 ]; then
  set -- $(ls docs/screenshots/*.txt | sed 's#.*/##; s#\.txt$##')
fi
for name in "$@"; do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./build/release/quillfen scenario "docs/screenshots/$name.txt" >/dev/null
  echo "screenshots: $name"
done
