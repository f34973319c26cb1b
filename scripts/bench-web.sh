#!/bin/sh
# The web page's figures in headless Chromium against its goals: page weight compressed
# by file, navigation to the first frame, frame times at rest and while a board cascades
# (median, 95th percentile), and the page's memory. Builds the page first.
set -eu
cd "$(dirname "$0")/.."
./scripts/build-web.sh >/dev/null
cd tests/web
[ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund
node bench.js
