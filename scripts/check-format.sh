#!/bin/sh
# Checks that the C++ sources are formatted as .clang-format says (clang-format from Debian).
# With --fix, formats them in place instead.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find engine core game app tests bench fuzz tools -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = "--fix" ]; then
  echo "$files" | xargs clang-format -i
  exit 0
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! echo "$files" | xargs clang-format --dry-run -Werror 2>"$log"; then
  head -n 40 "$log" >&2
  echo "format: some files are not formatted; run ./scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "format: every C++ file is formatted"
