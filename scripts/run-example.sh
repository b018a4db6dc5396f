#!/usr/bin/env bash
# Builds orbit and orbit-tools when needed and runs an example pair in a
# scratch copy: the run, its errors and its report page.
set -euo pipefail

usage() {
  cat <<'TEXT'
Usage: scripts/run-example.sh [NAME]

Runs orbit on examples/NAME (default gj765.2) in a copy, scratch/NAME/, so the
example itself is never rewritten; builds orbit and orbit-tools first when
needed (installing the Debian packages they need when run as root; as another
user without them, orbit alone is built and one line says what is missing for
orbit-tools). The search log of the console goes to scratch/NAME/console.log,
the report is printed, then the errors of its elements (orbit-tools errors),
and the report page is written to scratch/NAME/orbit.html. The key "a" ends
the run early.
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

# orbit needs only the compiler and CMake; orbit-tools needs its libraries
# too. Without them (and without the right to install them) orbit is still
# built and run.
with_tools=1
packages_log="$(mktemp)"
if ! "$root/scripts/install-packages.sh" build 2>"$packages_log"; then
  with_tools=0
  "$root/scripts/install-packages.sh" core || { rm -f "$packages_log"; exit 1; }
fi
missing="$(sed -n 's/^missing Debian packages: //p' "$packages_log")"
rm -f "$packages_log"

build="$root/build/release"
mkdir -p "$build"
log="$build/run-example-build.log"
targets=(orbit)
if [ "$with_tools" -eq 1 ]; then targets+=(orbit-tools); fi
echo "== building ${targets[*]} in build/release (log: build/release/run-example-build.log)"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"; } >"$log" 2>&1
then
  cat "$log" >&2
  exit 1
fi
if [ "$with_tools" -eq 1 ] && [ ! -x "$build/orbit-tools" ]; then
  with_tools=0
  missing="the libraries CMake did not find (see build/release/run-example-build.log)"
fi
if [ "$with_tools" -eq 0 ]; then
  echo "== orbit-tools is not built: missing ${missing:-its libraries}" \
       "(scripts/install-packages.sh build names the command that installs them)"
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
if [ "$status" -eq 0 ] && [ "$with_tools" -eq 1 ]; then
  echo "== orbit-tools errors -C scratch/$example"
  "$build/orbit-tools" errors -C "$scratch" || status=$?
  "$build/orbit-tools" page -C "$scratch" -o "$scratch/orbit.html" || status=$?
  echo "== the report page: $scratch/orbit.html"
fi
echo "== exit status $status; the files are in $scratch:"
echo "   input.txt (rewritten), output.txt (the report), console.log (the search log)"
if [ -f "$scratch/orbit.html" ]; then echo "   orbit.html (the report page)"; fi
exit "$status"
