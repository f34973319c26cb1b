#!/bin/sh
# Builds everything and runs the whole test suite: the code's format, the release build, the web page in
# headless Chromium, the Debian package (built once by dpkg-buildpackage, checked by
# lintian and unpacked to be checked as installed), the same tests under AddressSanitizer +
# UndefinedBehaviorSanitizer, and a short fuzz run of the data-file reader and of the
# scenario and board-text parsers.
set -eu
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== format"
./scripts/check-format.sh

echo "== release build and tests"
./scripts/build.sh
ctest --test-dir build/release --output-on-failure -j "$JOBS"

echo "== web page: build (libraries cached outside the clone) and tests in headless Chromium"
./scripts/test-web.sh

echo "== Debian package: dpkg-buildpackage, lintian, unpack into a scratch root, play headless from there"
./scripts/package.sh
scratch="$(mktemp -d)"
dpkg -x build/package/quillfen_*.deb "$scratch"
./scripts/check-install.sh "$scratch" /usr
rm -rf "$scratch"

echo "== sanitizer build and tests"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLFEN_WERROR=ON \
      -DQUILLFEN_SANITIZE=ON -DQUILLFEN_BENCH=OFF >/dev/null
cmake --build build/asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp" \
  ctest --test-dir build/asan --output-on-failure -j "$JOBS"

if [ -f fuzz/CMakeLists.txt ]; then
  # The fuzzing minute (FUZZ_SECONDS) is shared between the data-file reader and the
  # scenario and board-text parsers.
  SECONDS_EACH=$(( ${FUZZ_SECONDS:-60} / 2 ))
  echo "== fuzzing the data-file reader and the scenario parser, ${SECONDS_EACH} s each"
  CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFEN_FUZZ=ON \
        -DQUILLFEN_TESTS=OFF -DQUILLFEN_BENCH=OFF >/dev/null
  cmake --build build/fuzz -j "$JOBS" --target quillfen_reader_fuzz quillfen_scenario_fuzz
  mkdir -p build/fuzz/corpus build/fuzz/scenario-corpus
  ./build/fuzz/fuzz/quillfen_reader_fuzz -max_total_time="$SECONDS_EACH" -timeout=5 -rss_limit_mb=2048 \
      -dict=fuzz/reader.dict \
      build/fuzz/corpus fuzz/corpus
  ./build/fuzz/fuzz/quillfen_scenario_fuzz -max_total_time="$SECONDS_EACH" -timeout=5 -rss_limit_mb=2048 \
      -dict=fuzz/scenario.dict \
      build/fuzz/scenario-corpus tests/scenarios
fi
echo "== all tests passed"
