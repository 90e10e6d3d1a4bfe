#!/bin/sh
# The shell lines that the README and jokes(6), in English and in Russian,
# give for a joke in every new interactive shell, run in bash and dash with
# a stand-in jokes on PATH: an interactive shell starts jokes in the
# collection's folder (the user's data folder, or XDG_DATA_HOME's) and stays
# where it was; a shell running a script, one without the folder and one
# without jokes start nothing and say nothing.
# Usage: shell_lines.sh SOURCE_DIR
set -eu
source_dir="${1:?the source folder of the project}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.local/share/jokes" "$work/xdg/jokes" "$work/bare" "$work/bin" "$work/none"
# shellcheck disable=SC2016  # the stand-in's own $PWD
printf '#!/bin/sh\necho "jokes in $PWD"\n' > "$work/bin/jokes"
chmod +x "$work/bin/jokes"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The lines, a file for each place and kind of shell: bash (bash and zsh)
# or posix (any POSIX shell).
grep -x 'if \[\[ \$- == \*i\* \]\] .*' "$source_dir/README.md" > "$work/README.bash" || true
grep -x 'case \$- in \*i\*).*' "$source_dir/README.md" > "$work/README.posix" || true
# A page's examples: the first block is for bash, the second for POSIX
# shells (the third is fish's, which is not here to run it).
for page in man/jokes.6 man/ru/jokes.6; do
  name="$(echo "$page" | tr / -)"
  sed -n '/^\.SH \(EXAMPLES\|ПРИМЕРЫ\)/,$p' "$source_dir/$page" | sed 's/\\-/-/g' |
    awk -v bash="$work/$name.bash" -v posix="$work/$name.posix" '
      /^\.EX$/ { block++; inside = 1; next }
      /^\.EE$/ { inside = 0; next }
      inside && block == 1 { print > bash }
      inside && block == 2 { print > posix }'
done

# start SHELL FILE PATH VARIABLE=VALUE...: what SHELL, interactive, prints
# having read FILE at its start (with the variables set, XDG_DATA_HOME unset
# unless given), then where it is; its standard error goes to err.
start() {
  shell="$1" file="$2" path="$3"
  shift 3
  case "$shell" in
    bash) set -- "$@" bash --noprofile --rcfile "$file" -i ;;
    dash) set -- "$@" ENV="$file" dash -i ;;
  esac
  # shellcheck disable=SC2016  # the shell's own $PWD
  (cd "$work" && echo 'echo "shell in $PWD"' | env -u XDG_DATA_HOME PATH="$path" "$@" 2>"$work/err")
}

path="$work/bin:/usr/bin:/bin"
for file in "$work"/README.bash "$work"/README.posix "$work"/man-*.bash "$work"/man-*.posix; do
  if [ ! -s "$file" ]; then
    fail "no shell line for ${file##*/}"
    continue
  fi
  shells=bash
  case "$file" in *.posix) shells="bash dash" ;; esac
  for shell in $shells; do
    what="${file##*/} in $shell"
    out="$(start "$shell" "$file" "$path" HOME="$work/home")"
    [ "$out" = "$(printf 'jokes in %s\n\nshell in %s' "$work/home/.local/share/jokes" "$work")" ] ||
      fail "$what, the data folder: $out"
    out="$(start "$shell" "$file" "$path" HOME="$work/bare" XDG_DATA_HOME="$work/xdg")"
    [ "$out" = "$(printf 'jokes in %s\n\nshell in %s' "$work/xdg/jokes" "$work")" ] ||
      fail "$what, XDG_DATA_HOME's folder: $out"
    out="$(start "$shell" "$file" "$path" HOME="$work/bare")"
    [ "$out" = "shell in $work" ] || fail "$what, without the folder: $out"
    out="$(start "$shell" "$file" "$work/none:/usr/bin:/bin" HOME="$work/home")"
    [ "$out" = "shell in $work" ] || fail "$what, without jokes: $out"
    if grep -q 'not found' "$work/err"; then
      fail "$what, without jokes the shell says: $(cat "$work/err")"
    fi
    out="$(cd "$work" && HOME="$work/home" PATH="$path" "$shell" -c ". '$file'" 2>&1)"
    [ -z "$out" ] || fail "$what, a shell running a script printed: $out"
  done
done

# The daily job of jokes-collect(1), run as cron runs a crontab line (by sh,
# in the home folder, \% as %), rebuilds the collection in the folder the
# lines above start jokes in.
# shellcheck disable=SC2016  # the stand-in's own $PWD
printf '#!/bin/sh\necho "jokes-collect in $PWD"\n' > "$work/bin/jokes-collect"
chmod +x "$work/bin/jokes-collect"
for page in man/jokes-collect.1 man/ru/jokes-collect.1; do
  job="$(sed 's/\\-/-/g; s/\\e/\\/g' "$source_dir/$page" | grep '^15 4 \* \* \* ' || true)"
  job="$(printf '%s\n' "$job" | sed 's/^15 4 \* \* \* //; s/\\%/%/g')"
  out="$(cd "$work/home" && env -u XDG_DATA_HOME HOME="$work/home" PATH="$path" sh -c "$job" 2>&1)"
  [ "$out" = "jokes-collect in $work/home/.local/share/jokes" ] || fail "$page, the daily job: $out"
done
[ "$failures" -eq 0 ] || exit 1
echo "shell lines: a joke in interactive shells alone, from the collection's folder;"
echo "the daily job rebuilds the collection there"
