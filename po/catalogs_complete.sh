#!/bin/sh
# Every message of jokes-collect has its translation in each catalog (po/*.po),
# and none is left fuzzy: a message added or changed in the sources without
# one would reach Russian users in English. Run from the project's folder.
set -eu
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
sh po/messages.sh "$folder/jokes-collect.pot"
status=0
for catalog in po/*.po; do
  msgmerge --quiet --output-file="$folder/merged.po" "$catalog" "$folder/jokes-collect.pot"
  missing="$(msgattrib --no-obsolete --only-fuzzy "$folder/merged.po"
    msgattrib --no-obsolete --untranslated "$folder/merged.po")"
  if [ -n "$missing" ]; then
    echo "$catalog lacks these translations (cmake --build build/ci --target jokes-collect-pot):"
    printf '%s\n' "$missing" | grep '^msgid ".' || true
    status=1
  fi
done
exit "$status"
