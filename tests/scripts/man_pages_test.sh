#!/usr/bin/env bash
# The manual pages made from the --help texts: one for orbit, orbit-tools,
# every subcommand and every batch script; each renders without a warning
# of man, and every option its --help lists stands in its page.
#   man_pages_test.sh MAN_DIR ORBIT ORBIT_TOOLS
set -euo pipefail

MAN_DIR="$1"
ORBIT="$2"
ORBIT_TOOLS="$3"
SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=tests/scripts/script_test_support.sh
source "$SOURCE/tests/scripts/script_test_support.sh"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# The options of a --help text: every -x and --long-name at the start of an
# indented line, and those that follow it on the line after a comma.
options_of() {
  grep -oE '^ +(-[A-Za-z0-9], ?|-[A-Za-z0-9],)?--?[A-Za-z][A-Za-z0-9-]*' |
    sed -E 's/^ +//; s/,/\n/' | sed -E 's/^ +//' | grep -E '^-' | sort -u
}

# A page as text: plain ASCII, formatting removed, words never broken.
rendered() {
  LC_ALL=C.UTF-8 MANWIDTH=200 man -E ascii -l "$1" 2>/dev/null | col -b
}

subcommands=()
while read -r name; do subcommands+=("$name"); done < <(
  "$ORBIT_TOOLS" --help | awk '/^Subcommands:/ { listing = 1; next }
                               listing && /^  [a-z]/ { print $1; next }
                               listing && !/^  / { listing = 0 }')
check "orbit-tools lists its subcommands" test "${#subcommands[@]}" -ge 10

# Each page, and the program whose --help it was made from.
pages=(orbit orbit-tools orbit-batch orbit-slurm orbit-run-pair)
declare -A help_of=(
  [orbit]="$ORBIT --help"
  [orbit-tools]="$ORBIT_TOOLS --help"
  [orbit-batch]="$SOURCE/scripts/orbit-batch --help"
  [orbit-slurm]="$SOURCE/scripts/orbit-slurm --help"
  [orbit-run-pair]="$SOURCE/scripts/orbit-run-pair --help"
)
for name in "${subcommands[@]}"; do
  pages+=("orbit-tools-$name")
  help_of["orbit-tools-$name"]="$ORBIT_TOOLS $name --help"
done

for page in "${pages[@]}"; do
  file="$MAN_DIR/$page.1"
  check "$page.1 was made" test -s "$file"
  [ -s "$file" ] || continue
  warnings="$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null || true)"
  check_equal "$page.1 renders without warnings" "" "$warnings"
  rendered "$file" >"$tmp/$page.txt"
  $(echo "${help_of[$page]}") >"$tmp/$page.help"
  # The subcommands of a subcommand (import wds, import table) are in its page too.
  if [[ "$page" == orbit-tools-* ]]; then
    name="${page#orbit-tools-}"
    while read -r sub; do
      "$ORBIT_TOOLS" "$name" "$sub" --help >>"$tmp/$page.help"
    done < <(awk '/^Subcommands:/ { listing = 1; next }
                  listing && /^  [a-z]/ { print $1; next }
                  listing && !/^  / { listing = 0 }' "$tmp/$page.help")
  fi
  count=0
  while read -r option; do
    count=$((count + 1))
    check "$page.1 names the option $option of its --help" grep -qF -- "$option" "$tmp/$page.txt"
  done < <(options_of <"$tmp/$page.help")
  check "$page --help lists options" test "$count" -ge 1
done

finish
