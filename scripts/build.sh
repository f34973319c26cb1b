#!/bin/sh
# Configures and builds the game in build/release (warnings are errors).
set -eu
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLFEN_WERROR=ON >/dev/null
cmake --build build/release -j "$JOBS"
