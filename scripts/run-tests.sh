#!/usr/bin/env bash
# The whole test suite: the release build, the sanitizer build, the thread
# sanitizer build of the tests that run threads and the fuzz targets.
set -euo pipefail

usage() {
  cat <<'TEXT'
Usage: scripts/run-tests.sh

Installs the Debian packages the tests need when run as root (otherwise
names them), builds the program, the tests and the benchmarks, and runs the
whole test suite twice: in the release build (build/release) and under
AddressSanitizer and UndefinedBehaviorSanitizer (build/sanitize); then runs
the tests that run threads under ThreadSanitizer (build/tsan, one focused
test program) and every fuzz target for 15 s (scripts/fuzz.sh). Any failure
or finding makes the status non-zero.
TEXT
}

case "${1:-}" in
  -h | --help) usage; exit 0 ;;
esac
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-packages.sh" test
jobs="$(nproc 2>/dev/null || echo 2)"
# Chromium is installed above, so the browser tests may not skip for want of it.
export ORBIT_REQUIRE_BROWSER=1

# The sanitizer builds are checked, not shipped: -O1 and line tables only
# (the sanitizers' reports still name file and line) compile in about half
# the time of -O2 with full debug information.
checked_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")

# The test programs' own code is compiled without optimisation in every
# build (about half its compile time); the libraries and programs they test
# keep the build's own flags.
configure_and_test() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -DORBIT_TESTS=ON -DORBIT_TEST_CODE_UNOPTIMISED=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --no-tests=error)
}

# How long a stage took, as its last line.
started=$SECONDS
took() {
  local seconds=$((SECONDS - started))
  echo "== $1: $((seconds / 60)) min $((seconds % 60)) s"
  started=$SECONDS
}

echo "== release build"
configure_and_test "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DORBIT_BENCH=ON
took "release build and its tests"
echo "== sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  configure_and_test "$root/build/sanitize" "${checked_flags[@]}" -DORBIT_SANITIZE=ON
took "sanitizer build and its tests"
echo "== thread sanitizer build (the thread pool and the parallel phases of the search)"
TSAN_OPTIONS=halt_on_error=1 \
  configure_and_test "$root/build/tsan" "${checked_flags[@]}" -DORBIT_TSAN=ON
took "thread sanitizer build and its tests"
echo "== fuzz targets (15 s each)"
"$root/scripts/fuzz.sh" 15
took "fuzz targets"
echo "== all tests passed"
