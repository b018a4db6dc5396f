#!/usr/bin/env bash
# Builds orbit when needed and runs it on an example pair in a scratch copy.
set -euo pipefail

usage() {
  cat <<'TEXT'
Usage: scripts/run-example.sh [NAME]

Runs orbit on examples/NAME (default gj765.2) in a copy, scratch/NAME/, so the
example itself is never rewritten; builds the program first when needed
(installing the Debian packages it needs when run as root). The search log of
the console goes to scratch/NAME/console.log, the report is printed, and the
key "a" ends the run early.
TEXT
}

case "${1:-}" in
  -h | --help) usage; exit 0 ;;
esac
root="$(cd "$(dirname "$0")/.." && pwd)"
example="${1:-gj765.2}"
source_dir="$root/examples/$example"
if [ ! -f "$source_dir/input.txt" ]; then
  echo "run-example.sh: no example $source_dir/input.txt; the examples are:" \
       "$(cd "$root/examples" && echo */ | tr -d /)" >&2
  exit 1
fi

"$root/scripts/install-packages.sh" build

build="$root/build/release"
mkdir -p "$build"
log="$build/run-example-build.log"
echo "== building orbit in build/release (log: build/release/run-example-build.log)"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target orbit; } >"$log" 2>&1
then
  cat "$log" >&2
  exit 1
fi

scratch="$root/scratch/$example"
rm -rf "$scratch"
mkdir -p "$scratch"
cp "$source_dir/input.txt" "$scratch/"
for table in vesa3.res ref10.res; do
  if [ -f "$source_dir/$table" ]; then cp "$source_dir/$table" "$scratch/"; fi
done

echo "== running orbit on examples/$example in scratch/$example (the key \"a\" stops it)"
status=0
(cd "$scratch" && "$build/orbit" >console.log) || status=$?
if [ -f "$scratch/output.txt" ]; then
  echo "== scratch/$example/output.txt"
  cat "$scratch/output.txt"
fi
echo "== exit status $status; the files are in $scratch:"
echo "   input.txt (rewritten), output.txt (the report), console.log (the search log)"
exit "$status"
