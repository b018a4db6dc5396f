# Sourced by the scripts: stops with the Debian package to install when a
# tool or library the build needs is missing.
need() {
  echo "missing: $1 -- install it with: sudo apt-get install $2" >&2
  exit 1
}
command -v cmake >/dev/null 2>&1 || need cmake cmake
command -v g++ >/dev/null 2>&1 || need g++ g++
command -v ctest >/dev/null 2>&1 || need ctest cmake
[ -f /usr/include/gtest/gtest.h ] || need GoogleTest "libgtest-dev"
[ -f /usr/include/gmock/gmock.h ] || need GoogleMock "libgmock-dev"
[ -f /usr/include/benchmark/benchmark.h ] || need "Google Benchmark" "libbenchmark-dev"
[ -f "$(g++ -print-file-name=libquadmath.so)" ] || need libquadmath "libquadmath0 libgcc-12-dev"
[ -f /usr/include/CLI/CLI.hpp ] || need CLI11 "libcli11-dev"
