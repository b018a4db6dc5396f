#!/usr/bin/env bash
# Every command of the documentation, run: the fenced ```sh blocks of
# README.md and of every docs/**/*.md (a block marked ```sh skip-test is
# shown only: it installs, clones or needs a cluster). The blocks of one file
# run in order, in one scratch folder of their own that holds what the
# documentation refers to: a copy of examples/ and tests/data/, the measures
# file of the data service as wds18540+3723.txt, catalogue lines as
# orbits.txt, and pairs/ with the bundled pair run (pairs/gj765.2) and the
# imported BU 137 (pairs/bu137). orbit, orbit-tools and the batch scripts are
# on the PATH. A block that fails fails the test, with its commands and
# what they wrote.
#   doc_commands_test.sh ORBIT ORBIT_TOOLS
set -euo pipefail

ORBIT="$(realpath "$1")"
ORBIT_TOOLS="$(realpath "$2")"
SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=tests/scripts/script_test_support.sh
source "$SOURCE/tests/scripts/script_test_support.sh"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

bin="$tmp/bin"
mkdir -p "$bin"
ln -s "$ORBIT" "$bin/orbit"
ln -s "$ORBIT_TOOLS" "$bin/orbit-tools"
for script in "$SOURCE"/scripts/orbit-*; do ln -s "$script" "$bin/$(basename "$script")"; done
export PATH="$bin:$PATH"

# What every file's blocks start from.
fixture="$tmp/fixture"
mkdir -p "$fixture/tests" "$fixture/pairs/gj765.2"
cp -r "$SOURCE/examples" "$fixture/examples"
cp -r "$SOURCE/tests/data" "$fixture/tests/data"
cp "$SOURCE/tests/data/wds/wds18540+3723-excerpt.txt" "$fixture/wds18540+3723.txt"
cp "$SOURCE/tests/data/orb6/orbits.txt" "$fixture/orbits.txt"
cp "$SOURCE/examples/gj765.2/input.txt" "$fixture/pairs/gj765.2/"
printf 'name = GJ 765.2\n' >"$fixture/pairs/gj765.2/pair.txt"
(cd "$fixture/pairs/gj765.2" && orbit </dev/null >console.log)
orbit-tools import wds "$fixture/wds18540+3723.txt" -o "$fixture/pairs/bu137" 2>/dev/null
(cd "$fixture/pairs/bu137" && orbit </dev/null >console.log)

# The ```sh blocks of a Markdown file, each followed by a line of NUL.
blocks_of() {
  awk '/^```sh[ \t]*$/ { inside = 1; next }
       /^```/ { if (inside) printf "%c", 0; inside = 0; next }
       inside { print }' "$1"
}

files=("$SOURCE/README.md")
while IFS= read -r -d '' file; do files+=("$file"); done < <(
  find "$SOURCE/docs" -name '*.md' -print0 | sort -z)

total=0
for file in "${files[@]}"; do
  name="${file#"$SOURCE"/}"
  work="$tmp/run/${name//\//_}"
  mkdir -p "$(dirname "$work")"
  cp -r "$fixture" "$work"
  k=0
  while IFS= read -r -d '' block; do
    k=$((k + 1))
    total=$((total + 1))
    if ! (cd "$work" && bash -euo pipefail -c "$block" </dev/null >"$work.out" 2>&1); then
      fail "$name, block $k:"$'\n'"$block"$'\n'"--- its output:"$'\n'"$(tail -20 "$work.out")"
    fi
  done < <(blocks_of "$file")
done
check "the documentation holds commands to run" test "$total" -ge 10
echo "$total blocks of commands run"
finish
