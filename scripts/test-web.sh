#!/bin/sh
# The web page's tests: builds the page (scripts/build-web.sh) and the desktop game (for
# the scenario comparison), installs the test's npm packages (puppeteer-core, as the
# lock file pins them) and runs the browser tests in Debian's headless Chromium.
set -eu
cd "$(dirname "$0")/.."
./scripts/build-web.sh
./scripts/build.sh  # the desktop runner the scenarios are compared with
command -v chromium >/dev/null 2>&1 || [ -n "${CHROMIUM:-}" ] || {
  echo "test-web: no chromium on PATH; scripts/setup.sh installs Debian's" >&2
  exit 1
}
command -v npm >/dev/null 2>&1 || { echo "test-web: npm (Node.js) is needed for the browser tests" >&2; exit 1; }
cd tests/web
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
rm -rf ../../build/web/test-failures
node --test --test-reporter=spec browser.test.js
