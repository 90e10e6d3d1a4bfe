#!/bin/sh
# Writes the template of jokes-collect's messages, as the sources hold them,
# to the file named (run from the project's folder). count_of and
# translated_count take a noun's singular and plural; print_translated
# takes a format.
set -eu
output="$1"
version="$(sed -n 's/^project(jokes VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
# shellcheck disable=SC2046  # the file names hold no blanks
xgettext --language=C++ --from-code=UTF-8 --keyword=translated --keyword=print_translated --keyword=translated_count:2,3 \
  --keyword=count_of:2,3 --add-comments=TRANSLATORS: --add-location=file --sort-by-file \
  --package-name=jokes --package-version="$version" --output="$output" \
  $(find tools -name "*.cpp" | LC_ALL=C sort)
