#!/bin/sh
# Serves the web page built by scripts/build-web.sh on 127.0.0.1 and prints its address
# (default port 8080; --port 0 takes any free one). Ctrl-C stops it.
set -eu
cd "$(dirname "$0")/.."
exec python3 scripts/web/serve.py "$@" build/web/dist
