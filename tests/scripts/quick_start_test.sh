#!/usr/bin/env bash
# The quick start from a clean clone, as an ordinary user: run-example.sh
# builds both programs, runs the bundled pair and writes its page.
#   quick_start_test.sh
# Run as root, it makes an ordinary user for the clone (orbit-quick-start)
# and runs the script as that user; the Debian packages are those the test
# command installed, so nothing is installed here.
set -euo pipefail

SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=tests/scripts/script_test_support.sh
source "$SOURCE/tests/scripts/script_test_support.sh"

if ! git -C "$SOURCE" rev-parse --git-dir >/dev/null 2>&1; then
  echo "the sources are not a git checkout: nothing to clone" >&2
  exit 77
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
git clone --quiet --no-hardlinks "$SOURCE" "$tmp/orbit"

# useradd and runuser live in the system's sbin folders, which a root shell
# does not always have on its PATH.
export PATH="$PATH:/usr/sbin:/sbin"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  user=orbit-quick-start
  id "$user" >/dev/null 2>&1 || useradd --no-create-home --shell /bin/bash "$user"
  chown -R "$user" "$tmp/orbit"
  as_user=(runuser -u "$user" --)
fi
status=0
(cd "$tmp/orbit" && "${as_user[@]}" env -u SUDO_USER HOME="$tmp" ./scripts/run-example.sh) \
  >"$tmp/run.out" 2>&1 || status=$?
check_equal "run-example.sh ends with status 0" 0 "$status"
[ "$status" -eq 0 ] || tail -30 "$tmp/run.out" >&2
check "orbit is built" test -x "$tmp/orbit/build/release/orbit"
check "orbit-tools is built" test -x "$tmp/orbit/build/release/orbit-tools"
check "the report is written" test -s "$tmp/orbit/scratch/gj765.2/output.txt"
check "the page is written" test -s "$tmp/orbit/scratch/gj765.2/orbit.html"
check "the errors are shown" grep -q "^grade A" "$tmp/run.out"
check "the page's path is shown" grep -qF "scratch/gj765.2/orbit.html" "$tmp/run.out"
finish
