#!/usr/bin/env bash
# Builds the program when needed, runs it on the bundled example pair in a
# scratch copy (the example in the repository is not rewritten) and prints
# the report. An optional argument names another folder of examples/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/require-tools.sh"
example="${1:-gj765.2}"
source_dir="$root/examples/$example"
[ -f "$source_dir/input.txt" ] || { echo "no example $source_dir/input.txt" >&2; exit 1; }

build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target orbit >/dev/null

scratch="$root/scratch/$example"
rm -rf "$scratch"
mkdir -p "$scratch"
cp "$source_dir"/input.txt "$scratch"/
for table in vesa3.res ref10.res; do
  [ -f "$source_dir/$table" ] && cp "$source_dir/$table" "$scratch"/
done
cd "$scratch"
status=0
"$build/orbit" || status=$?
echo "== $scratch/output.txt (exit status $status)"
cat output.txt
exit "$status"
