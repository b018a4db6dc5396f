#!/usr/bin/env bash
# scripts/orbit-batch on folders of the examples as pairs: the reports of a
# single run, one record per pair, the same files with one job and with
# four, a corrupt pair and a time limit failing alone, a stopped batch
# resumed, unchanged pairs not run again, hostile folder names, the threads
# each run is given, and the messages for what is missing.
#   orbit_batch_test.sh ORBIT ORBIT_TOOLS
set -euo pipefail

ORBIT="$1"
ORBIT_TOOLS="$2"
SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=tests/scripts/script_test_support.sh
source "$SOURCE/tests/scripts/script_test_support.sh"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
batch() { "$SOURCE/scripts/orbit-batch" --orbit "$ORBIT" --orbit-tools "$ORBIT_TOOLS" "$@"; }

examples=()
for dir in "$SOURCE"/examples/*/; do examples+=("$(basename "$dir")"); done

echo "== every example and a corrupt pair, four jobs"
make_pairs all "${examples[@]}" corrupt
status=0
batch all -j 4 >all.out 2>&1 || status=$?
check_equal "status with one pair failed" 1 "$status"
for name in "${examples[@]}"; do
  check "all/$name/output.txt is the report of a single run" \
    cmp -s "all/$name/output.txt" "$SOURCE/tests/golden/$name/output.txt"
  check "all/$name/console.log is kept" test -s "all/$name/console.log"
  check_equal "all/$name's status" 0 "$(recorded "all/$name" status)"
done
check_equal "the corrupt pair's status" 106 "$(recorded all/corrupt status)"
check_equal "the corrupt pair's message" \
  'Runtime error 106: invalid numeric format: "2x4.7" in input.txt, line 2' \
  "$(recorded all/corrupt message)"
check "the corrupt pair has no report" test ! -e all/corrupt/output.txt
check "the last line counts the pairs" \
  grep -q "^orbit-batch: $((${#examples[@]} + 1)) pairs, ${#examples[@]} complete, 1 failed;" all.out
check_equal "summary.csv: the header and a line per pair" "$((${#examples[@]} + 2))" \
  "$(wc -l <all/summary.csv)"
check "the corrupt pair's line shows its state and status" \
  grep -q '^corrupt,corrupt,,run-failed,"Runtime error 106: .*",106,' all/summary.csv
for name in "${examples[@]}"; do
  check "the index links $name's page" grep -q -F "<a href=\"$name/orbit.html\">" all/index.html
  check "$name's page is there" test -s "all/$name/orbit.html"
done
check "the index lists the corrupt pair without a link" \
  sh -c 'grep -q "<td>corrupt</td><td>run-failed</td>" all/index.html && ! grep -q "href=\"corrupt/" all/index.html'

echo "== one job and four give the same files; hostile names stay names"
small=(synthetic-exact synthetic-retrograde hostile corrupt)
names=(synthetic-exact synthetic-retrograde "$HOSTILE_NAME" corrupt)
make_pairs one "${small[@]}"
make_pairs four "${small[@]}"
batch one -j 1 >one.out 2>&1 || true
batch four --jobs 4 >four.out 2>&1 || true
same_pairs one four "${names[@]}"
same_files one four summary.csv index.html
check "the hostile pair's report" \
  cmp -s "one/$HOSTILE_NAME/output.txt" "$SOURCE/tests/golden/gj765.2/output.txt"
check "no command was run from a folder name" test ! -e pwned -a ! -e one/pwned -a ! -e four/pwned

echo "== an unchanged pair is not run again; a changed one is"
before="$(stat -c %i one/synthetic-retrograde/output.txt)"
cp "$SOURCE/examples/synthetic-retrograde/input.txt" one/synthetic-exact/input.txt
batch one >again.out 2>&1 || true
check "synthetic-retrograde is not run again" \
  grep -q -x 'synthetic-retrograde: unchanged since its last complete run, not run again' again.out
check_equal "its report is the same file" "$before" "$(stat -c %i one/synthetic-retrograde/output.txt)"
check "the changed pair runs again" grep -q '^synthetic-exact: complete in' again.out
check "and gives the report of its new measures" \
  cmp -s one/synthetic-exact/output.txt "$SOURCE/tests/golden/synthetic-retrograde/output.txt"
check "the corrupt pair is tried again" grep -q '^corrupt: failed with status 106' again.out
make_pairs forced synthetic-exact
batch forced >/dev/null 2>&1
batch forced --force >forced.out 2>&1 || true
check "--force runs an unchanged pair" grep -q '^synthetic-exact: complete in' forced.out

echo "== a pair stopped at the time limit fails alone"
# The largest example on one thread, which takes about ten seconds (on many
# threads it may end before GNU parallel, which looks at its jobs' time now
# and then, stops it), beside one that takes about one: a limit of four
# seconds stops the first and not the second on a loaded machine too.
printf '#!/usr/bin/env bash\nORBIT_THREADS=1 exec %q "$@"\n' "$ORBIT" >one-thread-orbit
chmod +x one-thread-orbit
make_pairs limit synthetic-thinned synthetic-exact
status=0
"$SOURCE/scripts/orbit-batch" --orbit "$tmp/one-thread-orbit" --orbit-tools "$ORBIT_TOOLS" \
  limit --timeout 4 -j 2 >limit.out 2>&1 || status=$?
check_equal "status with the time limit" 1 "$status"
check_equal "the stopped pair's status" 124 "$(recorded limit/synthetic-thinned status)"
check_equal "its message" "stopped at the time limit of 4 s" "$(recorded limit/synthetic-thinned message)"
check "it keeps no half-made report" test ! -e limit/synthetic-thinned/output.txt -a \
  ! -e limit/synthetic-thinned/output.txt.partial
check_equal "the other pair's status" 0 "$(recorded limit/synthetic-exact status)"

echo "== a stopped batch resumed runs only the rest"
order=(gj765.2 synthetic-exact synthetic-retrograde synthetic-weights)
make_pairs resume "${order[@]}"
# The script itself in the background (not the function, whose subshell
# would take the signal), as a user's kill or a scheduler reaches it.
"$SOURCE/scripts/orbit-batch" --orbit "$ORBIT" --orbit-tools "$ORBIT_TOOLS" resume -j 1 \
  >stopped.out 2>&1 &
runner=$!
# Stopped when two pairs are complete and the run of a third has begun (its
# log is there, its record not yet): in the middle of a run, as a user's stop
# comes. GNU parallel loses a job that it is starting in the very instant of
# its TERM, which then runs on alone.
a_run_is_going() {
  local name
  for name in "${order[@]}"; do
    [ -e "resume/$name/console.log" ] && [ ! -e "resume/$name/batch-run.txt" ] && return 0
  done
  return 1
}
for _ in $(seq 600); do
  complete=$( (cat resume/*/batch-run.txt 2>/dev/null || true) | grep -c -x 'status=0' || true)
  [ "$complete" -ge 2 ] && a_run_is_going && break
  sleep 0.05
done
kill -TERM "$runner"
status=0
wait "$runner" || status=$?
check_equal "status of the stopped batch" 143 "$status"
done_before=()
for name in "${order[@]}"; do
  if [ -f "resume/$name/batch-run.txt" ] && [ "$(recorded "resume/$name" status)" = 0 ]; then
    done_before+=("$name")
  fi
done
check "some pairs were complete and some not when it stopped" \
  test "${#done_before[@]}" -ge 2 -a "${#done_before[@]}" -lt 4
declare -A stamp
for name in "${done_before[@]}"; do
  stamp[$name]="$(stat -c '%i %Y' "resume/$name/output.txt" "resume/$name/console.log")"
done
rows_before=$(($(wc -l <resume/batch.joblog) - 1))
batch resume -j 1 --resume >resumed.out 2>&1
# A pair whose run ended just before the stop, before GNU parallel logged
# it, is started again and then found unchanged.
check_equal "the resumed batch started only the pairs its log lacks" "$((4 - rows_before))" \
  "$(grep -c -E ': (complete in|unchanged since its last complete run)' resumed.out)"
check_equal "and ran only the pairs not complete before" "$((4 - ${#done_before[@]}))" \
  "$(grep -c ': complete in' resumed.out)"
for name in "${done_before[@]}"; do
  check_equal "$name was left alone" "${stamp[$name]}" \
    "$(stat -c '%i %Y' "resume/$name/output.txt" "resume/$name/console.log")"
done
for name in "${order[@]}"; do
  check "resume/$name/output.txt after the resumed batch" \
    cmp -s "resume/$name/output.txt" "$SOURCE/tests/golden/$name/output.txt"
done
check_equal "one job log row per pair" 4 "$(cut -f 1 resume/batch.joblog | sed 1d | sort -u | wc -l)"
mkdir resume/newcomer && cp "$SOURCE/examples/gj765.2/input.txt" resume/newcomer/
status=0
batch resume --resume >changed.out 2>&1 || status=$?
check_equal "--resume with other pairs is refused" 64 "$status"
check "and says why" grep -q 'are not those the stopped batch started with' changed.out

echo "== on two machines reached through ssh"
# A stand-in for ssh that runs the command here, in a folder that plays the
# home of the machine named (GNU parallel's transfers go through it too).
# It gives the command the HOME and SHELL that a login through sshd gives:
# GNU parallel's worker on the far side runs the job with $SHELL, and the
# batch itself may be started where SHELL is not set (a CI runner, cron).
mkdir -p homes
cat >fake-ssh <<SSH
#!/usr/bin/env bash
while [ "\$#" -gt 0 ]; do
  case "\$1" in
    -l | -p | -o | -i | -F | -S) shift 2 ;;
    -*) shift ;;
    *) break ;;
  esac
done
host="\$1"
shift
[ "\${1:-}" = -- ] && shift
mkdir -p "$tmp/homes/\$host"
cd "$tmp/homes/\$host" && HOME="$tmp/homes/\$host" SHELL=/bin/bash exec bash -c "\$*"
SSH
chmod +x fake-ssh
printf '%s\n' "# two machines" "1/$tmp/fake-ssh first" "1/$tmp/fake-ssh second" >machines
make_pairs remote synthetic-exact synthetic-retrograde hostile
status=0
batch remote --sshloginfile machines >remote.out 2>&1 || status=$?
check_equal "status of the batch on two machines" 0 "$status"
[ "$status" = 0 ] || sed 's/^/  remote.out: /' remote.out >&2
for name in synthetic-exact synthetic-retrograde "$HOSTILE_NAME"; do
  check "remote/$name/output.txt came back" \
    cmp -s "remote/$name/output.txt" "$SOURCE/tests/golden/$(example_of "$name")/output.txt"
  check_equal "remote/$name's status" 0 "$(recorded "remote/$name" status)"
done
check_equal "the machines that ran pairs, as the job log names them" \
  "$tmp/fake-ssh first,$tmp/fake-ssh second" "$(sed 1d remote/batch.joblog | cut -f 2 | sort -u | paste -s -d ,)"
check "nothing is left on them, nothing was run from a name" test -z "$(find homes -type f)" -a ! -e pwned
printf '%s\n' ":" >local-machine
expect_failure() {  # STATUS MESSAGE COMMAND...
  local want="$1" message="$2" status=0
  shift 2
  "$@" >failure.out 2>&1 || status=$?
  check_equal "status of: $*" "$want" "$status"
  check "message of: $*" grep -q -F -- "$message" failure.out
}
expect_failure 64 'lists ":" (this machine); list it as localhost' \
  batch remote --sshloginfile local-machine

echo "== a progress line on a terminal, none elsewhere"
make_pairs progress synthetic-exact
# script(1) gives the batch a pseudo-terminal for its standard error.
script -q -e -c "$(printf '%q ' "$SOURCE/scripts/orbit-batch" --orbit "$ORBIT" --orbit-tools \
  "$ORBIT_TOOLS" progress)" /dev/null >progress.out 2>&1 </dev/null || true
check "GNU parallel's bar on a terminal" grep -a -q '100% 1:0=' progress.out
check "no bar in a log" sh -c '! grep -a -q "% [0-9]*:[0-9]*=" all.out'

echo "== each run gets its share of the cores"
# orbit, writing the threads it is given at the top of its console log; pairs
# of three measures, which it answers at once with an empty report.
cat >threads-orbit <<SH
#!/usr/bin/env bash
[ "\$#" -eq 0 ] && echo "ORBIT_THREADS=\${ORBIT_THREADS-unset}"
exec "$ORBIT" "\$@"
SH
chmod +x threads-orbit
for name in first second; do
  mkdir -p "threads/$name"
  printf '1993.351 151.7 0.035\n1993.844 264.7 0.052\n1994.713 285.1 0.129\n' \
    >"threads/$name/input.txt"
done
cores="$(nproc)"
# The threads of JOBS runs at once, of which no more than the two pairs run.
share() {
  local running=$(($1 < 2 ? $1 : 2))
  local t=$((cores / running))
  [ "$t" -ge 1 ] || t=1; [ "$t" -le 256 ] || t=256; echo "$t"
}
for jobs in 1 2 $((cores + 1)); do
  "$SOURCE/scripts/orbit-batch" --orbit "$tmp/threads-orbit" --orbit-tools "$ORBIT_TOOLS" \
    threads --force -j "$jobs" >threads.out 2>&1 || true
  for name in first second; do
    check_equal "ORBIT_THREADS of $name with $jobs jobs on $cores cores" \
      "ORBIT_THREADS=$(share "$jobs")" "$(head -n 1 "threads/$name/console.log")"
  done
done

echo "== what is missing is named"
expect_failure 2 "orbit-batch: nowhere: no such folder" batch nowhere
mkdir empty
expect_failure 2 "no pair folders (PAIRS/NAME with input.txt)" batch empty
# A line end in a name would split the list of pairs: such a folder is skipped, by name.
mkdir -p "control/line"$'\n'"end"
cp "$SOURCE/examples/gj765.2/input.txt" "control/line"$'\n'"end/"
expect_failure 2 "no pair folders (PAIRS/NAME with input.txt)" batch control
check "the folder with a line end is named" \
  grep -q -F "orbit-batch: skipped \$'line\\nend': a folder name with a control character" failure.out
expect_failure 64 "unknown option: --frobnicate" batch one --frobnicate
expect_failure 64 "--jobs takes a whole number above 0, not: 0" batch one --jobs 0
expect_failure 2 "orbit: /no/orbit is no program" \
  "$SOURCE/scripts/orbit-batch" --orbit /no/orbit --orbit-tools "$ORBIT_TOOLS" one
# A PATH with the tools the script needs but GNU parallel.
mkdir bin
for tool in bash dirname find sort flock nproc cat mv rm grep cmp mkdir sed sha256sum cut \
            head readlink stat date hostname env sync; do
  ln -s "$(command -v "$tool")" bin/
done
expect_failure 2 "GNU parallel is not installed (the Debian package parallel)" \
  env PATH="$tmp/bin" bash "$SOURCE/scripts/orbit-batch" --orbit "$ORBIT" --orbit-tools \
  "$ORBIT_TOOLS" one
status=0
batch --help >help.out || status=$?
check_equal "--help status" 0 "$status"
check "--help names the options" grep -q -e '--sshloginfile FILE' help.out

finish
