#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer and runs
# each of them at the same time for SECONDS.
set -euo pipefail

usage() {
  cat <<'TEXT'
Usage: scripts/fuzz.sh [SECONDS]

Builds every fuzz target tests/fuzz/*_fuzz.cpp with clang, libFuzzer,
AddressSanitizer and UndefinedBehaviorSanitizer (in build/fuzz), and runs
all of them at once for SECONDS each (default 60), starting from the seeds of
tests/fuzz/seeds/<target>/, the files of examples/ and the kept reports of
tests/golden/. The inputs each target
finds worth keeping stay in build/fuzz/corpus/<target>/ for the next run.
A finding (a crash, a sanitizer report, a failed check of the target, a hang)
is written to build/fuzz/findings/ and makes the status non-zero; turn it
into a unit test.
TEXT
}

case "${1:-}" in
  -h | --help) usage; exit 0 ;;
esac
seconds="${1:-60}"
case "$seconds" in
  '' | *[!0-9]*) usage >&2; exit 64 ;;
esac

root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-packages.sh" test
for tool in clang++ parallel; do
  command -v "$tool" >/dev/null 2>&1 || { echo "fuzz.sh: $tool not found" >&2; exit 1; }
done

build="$root/build/fuzz"
log="$build/build.log"
mkdir -p "$build"
echo "== building the fuzz targets with clang in $build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
         -DCMAKE_CXX_COMPILER=clang++ -DORBIT_FUZZ=ON &&
       cmake --build "$build" -j "$(nproc)" --target fuzz_targets; } >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi

targets=()
for source in "$root"/tests/fuzz/*_fuzz.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
[ "${#targets[@]}" -gt 0 ] || { echo "fuzz.sh: no tests/fuzz/*_fuzz.cpp" >&2; exit 1; }

# The files of the examples and their kept reports are seeds of every
# target.
examples="$build/seeds/examples"
rm -rf "$examples"
mkdir -p "$examples" "$build/findings"
for file in "$root"/examples/*/* "$root"/tests/golden/*/output.txt; do
  case "$file" in *.md) continue ;; esac
  folder="$(basename "$(dirname "$file")")"
  case "$file" in "$root"/tests/golden/*) folder="golden-$folder" ;; esac
  cp "$file" "$examples/$folder-$(basename "$file")"
done

# The targets write their scratch files to a memory file system when there
# is one: the rewrite syncs every file it replaces.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

run_target() {
  local target="$1" seconds="$2" build="$3" root="$4"
  local corpus="$build/corpus/$target" seeds="$root/tests/fuzz/seeds/$target"
  mkdir -p "$corpus"
  [ -d "$seeds" ] || seeds=""
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
    "$corpus" ${seeds:+"$seeds"} "$build/seeds/examples" >"$build/$target.log" 2>&1
  local status=$?
  # One summary line: executions, coverage (edges), features, corpus.
  grep -E '^#[0-9]+.*DONE' "$build/$target.log" | tail -1 || true
  if [ "$status" -ne 0 ]; then
    echo "finding (status $status); the whole log: $build/$target.log"
    grep -E 'ERROR|fuzz check failed|Test unit written' "$build/$target.log" || true
  fi
  return "$status"
}
export -f run_target

echo "== running ${#targets[@]} fuzz targets for $seconds s each"
if parallel --will-cite --jobs 0 --tag --line-buffer \
     run_target {} "$seconds" "$build" "$root" ::: "${targets[@]}"; then
  echo "== no findings"
else
  echo "== findings in $build/findings/" >&2
  exit 1
fi
