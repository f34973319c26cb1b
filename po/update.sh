#!/bin/sh
# Extracts the player's texts from the sources into po/quillfen.pot, then merges it into
# every language's .po (new texts come in untranslated, gone ones are kept as obsolete).
#   po/update.sh            the .pot and the .po files
#   po/update.sh --pot-only just the .pot (OUT=FILE writes it elsewhere, for checks)
set -eu
cd "$(dirname "$0")/.."
out="${OUT:-po/quillfen.pot}"
# The texts live in the game's code (game/) and the engine's language list (engine/i18n/).
sources="$(mktemp)"
trap 'rm -f "$sources"' EXIT
find game engine/i18n -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$sources"
xgettext --files-from="$sources" --from-code=UTF-8 --language=C++ \
  --keyword= --keyword=Tr --keyword=TrN:1,2 --keyword=TrC:1c,2 --keyword=N_ \
  --add-comments=TRANSLATORS: --sort-by-file --no-wrap \
  --package-name="Quillfen Links" --msgid-bugs-address="games@quillfen.org" \
  --copyright-holder="the Quillfen Links developers" \
  -o "$out"
# The header's creation date changes on every run; keep it stable for diffs.
sed -i '/^"POT-Creation-Date:/d' "$out"
[ "${1:-}" = "--pot-only" ] && exit 0
while read -r lang; do
  [ -n "$lang" ] || continue
  if [ -f "po/$lang.po" ]; then
    msgmerge --quiet --update --backup=none --no-wrap --no-fuzzy-matching "po/$lang.po" "$out"
  else
    msginit --no-translator --no-wrap --locale="$lang.UTF-8" --input="$out" --output-file="po/$lang.po"
  fi
done < po/LINGUAS
