#!/usr/bin/env bash
# Builds the program, the tests and the benchmarks, and runs the whole test
# suite twice: in the release build and under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the tests of the threads once more under
# ThreadSanitizer (one focused test program, tests/CMakeLists.txt).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/require-tools.sh"
jobs="$(nproc 2>/dev/null || echo 2)"

configure_and_test() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --no-tests=error)
}

echo "== release build"
configure_and_test "$root/build/release" -DCMAKE_BUILD_TYPE=Release
echo "== sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  configure_and_test "$root/build/sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBIT_SANITIZE=ON
echo "== thread sanitizer build (the thread pool and the parallel phases of the search)"
TSAN_OPTIONS=halt_on_error=1 \
  configure_and_test "$root/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBIT_TSAN=ON
echo "== all tests passed"
