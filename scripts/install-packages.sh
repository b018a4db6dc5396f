#!/usr/bin/env bash
# Installs the Debian packages that the project needs and that are missing.
# This file holds the project's one list of them.
set -euo pipefail

usage() {
  cat <<'TEXT'
Usage: scripts/install-packages.sh core|build|test

Makes sure the Debian packages the project needs are installed:
  core   what orbit alone needs: the compiler and CMake
  build  all of core, and the libraries of orbit-tools and help2man for the
         manual pages (scripts/run-example.sh asks for these)
  test   all of build, and the test, benchmark, page, fuzzing and batch tools
         (scripts/run-tests.sh asks for these)
Run as root, it installs what is missing (apt-get update once, then
apt-get install -y ...). Run as another user, it prints the command that
installs what is missing and stops with status 1. Nothing missing: it does
nothing.
TEXT
}

# The packages, by what needs them.
core_packages=(
  g++                 # the compiler (C++20, with libquadmath)
  cmake               # the build
  make
)
build_packages=(
  libcli11-dev        # orbit-tools: its command line
  nlohmann-json3-dev  # orbit-tools: JSON output
  libeigen3-dev       # orbit-tools: linear algebra
  help2man            # the manual pages, from the --help texts
)
test_packages=(
  libgtest-dev        # the test suite
  libgmock-dev
  libbenchmark-dev    # the benchmarks
  libpugixml-dev      # tests of the SVG plots
  libcsv-dev          # tests of the CSV output (a standard parser)
  chromium            # tests of the HTML pages (headless)
  libpng-dev          # the browser tests: reading their screenshots
  clang               # the fuzz targets (libFuzzer)
  libclang-rt-14-dev
  parallel            # batch runs, and scripts/fuzz.sh
  rsync               # batch runs on several machines (GNU parallel's transfers), and their test
  slurm-wlm           # batch runs on a cluster, and their tests
  munge
  man-db              # the test of the manual pages (man --warnings)
)

case "${1:-}" in
  -h | --help) usage; exit 0 ;;
  core) wanted=("${core_packages[@]}") ;;
  build) wanted=("${core_packages[@]}" "${build_packages[@]}") ;;
  test) wanted=("${core_packages[@]}" "${build_packages[@]}" "${test_packages[@]}") ;;
  *) usage >&2; exit 64 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install-packages.sh: not a Debian system (no dpkg-query); make sure these are" \
       "installed: ${wanted[*]}" >&2
  exit 0
fi

missing=()
for package in "${wanted[@]}"; do
  status="$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)"
  [ "$status" = installed ] || missing+=("$package")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing Debian packages: ${missing[*]}" >&2
  echo "install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "== installing the missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y "${missing[@]}"
