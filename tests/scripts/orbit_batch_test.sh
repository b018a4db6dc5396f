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
# An orbit that never ends in the pair "stuck" (certain to reach any limit),
# beside a pair of three measures, which orbit answers at once.
cat >stuck-orbit <<SH
#!/usr/bin/env bash
[ "\$#" -eq 0 ] && [ "\${PWD##*/}" = stuck ] && exec sleep infinity
exec "$ORBIT" "\$@"
SH
chmod +x stuck-orbit
mkdir -p limit/stuck limit/quick
cp "$SOURCE/examples/synthetic-exact/input.txt" limit/stuck/
printf '1993.351 151.7 0.035\n1993.844 264.7 0.052\n1994.713 285.1 0.129\n' >limit/quick/input.txt
status=0
"$SOURCE/scripts/orbit-batch" --orbit "$tmp/stuck-orbit" --orbit-tools "$ORBIT_TOOLS" \
  limit --timeout 5 -j 2 >limit.out 2>&1 || status=$?
check_equal "status with the time limit" 1 "$status"
check_equal "the stopped pair's status" 124 "$(recorded limit/stuck status)"
check_equal "its message" "stopped at the time limit of 5 s" "$(recorded limit/stuck message)"
check "it has no report" test ! -e limit/stuck/output.txt
check_equal "the other pair's status" 0 "$(recorded limit/quick status)"

echo "== a stopped batch resumed runs only the rest"
order=(gj765.2 synthetic-exact synthetic-retrograde synthetic-weights)
make_pairs resume "${order[@]}"
# An orbit whose first run in the third pair says so on a FIFO and then
# waits to be stopped: the batch (one job at a time) is stopped when two
# pairs are certainly complete and the run of the third has begun.
mkfifo run-started
cat >held-orbit <<SH
#!/usr/bin/env bash
if [ "\$#" -eq 0 ] && [ "\${PWD##*/}" = synthetic-retrograde ] && mkdir "$tmp/held-once" 2>/dev/null; then
  echo started >"$tmp/run-started"
  exec sleep infinity
fi
exec "$ORBIT" "\$@"
SH
chmod +x held-orbit
# The script itself in the background (not the function, whose subshell
# would take the signal), as a user's kill or a scheduler reaches it.
"$SOURCE/scripts/orbit-batch" --orbit "$tmp/held-orbit" --orbit-tools "$ORBIT_TOOLS" resume -j 1 \
  >stopped.out 2>&1 &
runner=$!
read -r _ <run-started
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
check_equal "the pairs complete when it stopped" "gj765.2 synthetic-exact" "${done_before[*]}"
check_equal "the stopped run's record" "stopped by SIGTERM" \
  "$(recorded resume/synthetic-retrograde message)"
check "the stop is said" grep -q '^orbit-batch: stopped by SIGTERM;' stopped.out
declare -A stamp
for name in "${done_before[@]}"; do
  stamp[$name]="$(stat -c '%i %Y' "resume/$name/output.txt" "resume/$name/console.log")"
done
rows_before=$(($(wc -l <resume/batch.joblog) - 1))
"$SOURCE/scripts/orbit-batch" --orbit "$tmp/held-orbit" --orbit-tools "$ORBIT_TOOLS" resume -j 1 \
  --resume >resumed.out 2>&1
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

echo "== planted links are refused, never followed"
# Files of the user's that links planted in a catalogue point to.
mkdir victims
plant() {  # LINK: a link to a victim of its own, which holds one line
  local victim
  victim="$tmp/victims/$(printf '%s' "$1" | tr '/' '_')"
  echo "precious" >"$victim"
  ln -s "$victim" "$1"
}
victims_intact() {
  local victim
  for victim in victims/*; do
    check_equal "$victim is untouched" precious "$(cat "$victim")"
  done
}
# A link in the place of a file of PAIRS stops the batch before any run.
for file in summary.csv summary.csv.partial index.html index.html.partial batch.joblog \
            batch.joblog.pairs batch.joblog.pairs.new batch.lock batch.lock.new; do
  rm -rf planted
  make_pairs planted synthetic-exact
  plant "planted/$file"
  expect_failure 73 "planted/$file is a symbolic link" batch planted
  check "nothing was run with planted/$file" test ! -e planted/synthetic-exact/console.log
done
# A pair folder holding a link is refused by default, and the others run.
rm -rf planted
make_pairs planted synthetic-exact synthetic-retrograde gj765.2
plant planted/synthetic-exact/orbit.html
plant planted/gj765.2/console.log
expect_failure 1 \
  'orbit-batch: refused synthetic-exact: it holds a symbolic link (synthetic-exact/orbit.html)' \
  batch planted
check "the last line counts the refused" grep -q '^orbit-batch: 1 pairs, 1 complete, 0 failed, 2 refused' failure.out
check "a refused pair is not run" test ! -e planted/synthetic-exact/batch-run.txt
# --allow-links runs them: each file is still made anew, a link in its way
# refused by the run (console.log) and by the page (orbit.html).
status=0
batch planted --allow-links >allowed.out 2>&1 || status=$?
check_equal "status with links allowed" 1 "$status"
check_equal "the run refuses the linked console.log" 5 "$(recorded planted/gj765.2 status)"
check "and says so" grep -q -F "gj765.2: failed with status 5: gj765.2/console.log is a symbolic link" \
  allowed.out
check "the page is not written through the link" grep -q -F \
  "no page of synthetic-exact: Runtime error 5: file access denied: synthetic-exact/orbit.html is a symbolic link" \
  allowed.out
check "the pair runs" cmp -s planted/synthetic-exact/output.txt "$SOURCE/tests/golden/synthetic-exact/output.txt"
rm planted/gj765.2/console.log
plant planted/gj765.2/batch-run.txt.partial
status=0
batch planted --allow-links >allowed.out 2>&1 || status=$?
check "a linked temporary of the record is refused" grep -q -F \
  "gj765.2: failed with status 5: gj765.2/batch-run.txt.partial is a symbolic link" allowed.out
victims_intact
check "summary.csv is a file of its own" test -f planted/summary.csv -a ! -L planted/summary.csv
# A hard link planted as a temporary is replaced, not written through.
rm -rf planted
make_pairs planted synthetic-exact
echo precious >victims/hard
ln victims/hard planted/summary.csv.partial
ln victims/hard planted/synthetic-exact/batch-run.txt.partial
batch planted >/dev/null 2>&1
victims_intact
check "the summary was written" grep -q '^synthetic-exact,' planted/summary.csv

echo "== names are paths: a pair folder \"-\" and names starting with \"-\""
# A run in PAIRS/- started where cd - would go elsewhere: another pair's
# folder, whose files must stay as they are.
make_pairs dash synthetic-exact gj765.2
mv dash/synthetic-exact dash/-
mv dash/gj765.2 dash/-x
make_pairs elsewhere synthetic-retrograde
(cd elsewhere/synthetic-retrograde && cd ../../dash &&
   "$SOURCE/scripts/orbit-run-pair" --orbit "$ORBIT" -- -) >dash.out 2>&1
check "orbit-run-pair ran in the folder \"-\"" \
  cmp -s dash/-/output.txt "$SOURCE/tests/golden/synthetic-exact/output.txt"
check_equal "and nothing in the previous folder" input.txt "$(ls elsewhere/synthetic-retrograde)"
status=0
batch dash --force >dash.out 2>&1 || status=$?
check_equal "a batch of \"-\" and \"-x\"" 0 "$status"
# A text field starting with "-" is marked with a leading ' for spreadsheets.
check "the summary names \"-\"" grep -q "^'-,'-," dash/summary.csv
check "and \"-x\"" grep -q "^'-x,'-x," dash/summary.csv
check "-x's page is there" test -s dash/-x/orbit.html
mv dash ./-weird
status=0
batch -- -weird >weird.out 2>&1 || status=$?
check_equal "a catalogue named -weird after --" 0 "$status"
mkdir ./-
cp -r ./-weird/-x ./-/
status=0
batch -- - >minus.out 2>&1 || status=$?
check_equal "a catalogue named \"-\"" 0 "$status"
check "its summary is in ./-" test -s ./-/summary.csv

echo "== a pair folder that is a link is named, and run when asked"
make_pairs linked synthetic-exact
make_pairs shelf synthetic-retrograde
ln -s ../shelf/synthetic-retrograde linked/retro
batch linked >linked.out 2>&1
check "the linked folder is named" grep -q -F \
  "orbit-batch: skipped retro: a symbolic link to a folder (../shelf/synthetic-retrograde); give --linked-folders to run it" \
  linked.out
check "and not run" test ! -e shelf/synthetic-retrograde/output.txt
batch linked --linked-folders >linked.out 2>&1
check "--linked-folders runs it" \
  cmp -s shelf/synthetic-retrograde/output.txt "$SOURCE/tests/golden/synthetic-retrograde/output.txt"
check "and summarises it" grep -q '^synthetic-retrograde,retro,' linked/summary.csv

echo "== the lock outlives a batch killed outright"
# An orbit whose first run in pair "a" says so and waits for a word on a
# FIFO: the batch is killed while that run certainly goes on.
mkfifo held-started held-go
cat >lock-orbit <<SH
#!/usr/bin/env bash
if [ "\$#" -eq 0 ] && [ "\${PWD##*/}" = a ] && mkdir "$tmp/lock-once" 2>/dev/null; then
  echo started >"$tmp/held-started"
  read -r _ <"$tmp/held-go"
fi
exec "$ORBIT" "\$@"
SH
chmod +x lock-orbit
mkdir -p locked/a locked/b
for name in a b; do cp "$SOURCE/examples/gj765.2/input.txt" "locked/$name/"; done
"$SOURCE/scripts/orbit-batch" --orbit "$tmp/lock-orbit" --orbit-tools "$ORBIT_TOOLS" locked -j 1 \
  >killed.out 2>&1 &
killed=$!
read -r _ <held-started
kill -KILL "$killed"
wait "$killed" 2>/dev/null || true
expect_failure 5 "orbit-batch $killed on $(hostname), started " batch locked --force
check "the new batch says the killed one has ended and its runs have not" \
  grep -q -F "(it has ended; GNU parallel or runs it started have not), is working in $tmp/locked" failure.out
check "the new batch ran nothing" test ! -e locked/b/batch-run.txt
echo go >held-go
# The lock is free once the killed batch's last run has ended.
flock locked true
check "the killed batch's runs went on" test -f locked/b/batch-run.txt
status=0
batch locked >locked.out 2>&1 || status=$?
check_equal "a batch after them" 0 "$status"

echo "== a full disk during --report-only keeps the old summary and index"
make_pairs full synthetic-exact synthetic-retrograde gj765.2 synthetic-weights
batch full >/dev/null 2>&1
cp full/summary.csv summary-before.csv
cp full/index.html index-before.html
# Files of at most 1 KiB (ulimit -f), with SIGXFSZ ignored: a write beyond
# fails as on a full disk. The summary of four pairs is larger.
# (The messages go through a pipe, beyond the limit.)
(trap '' XFSZ; ulimit -f 1; status=0
 "$SOURCE/scripts/orbit-batch" --orbit "$ORBIT" --orbit-tools "$ORBIT_TOOLS" full --report-only \
   || status=$?
 echo "$status" >full.status) 2>&1 | cat >full.out
check_equal "status when the summary cannot be written" 74 "$(cat full.status)"
check "the message says so" grep -q 'could not be written to .*summary.csv.partial; the old summary.csv and index.html of .* are kept as they were' full.out
check "summary.csv is the old one" cmp -s summary-before.csv full/summary.csv
check "index.html is the old one" cmp -s index-before.html full/index.html
check "no temporary is left" test ! -e full/summary.csv.partial

echo "== SIGINT from a non-interactive shell stops the batch"
# The batch in the background of a shell of its own process group (which
# starts it with SIGINT ignored, as a non-interactive shell does), and
# SIGINT to the whole group once the first run has begun.
mkfifo int-started
cat >int-orbit <<SH
#!/usr/bin/env bash
if [ "\$#" -eq 0 ] && mkdir "$tmp/int-once" 2>/dev/null; then
  echo started >"$tmp/int-started"
  exec sleep infinity
fi
exec "$ORBIT" "\$@"
SH
chmod +x int-orbit
make_pairs interrupted synthetic-exact synthetic-retrograde
cat >int-shell.sh <<SH
$(printf '%q ' "$SOURCE/scripts/orbit-batch" --orbit "$tmp/int-orbit" --orbit-tools "$ORBIT_TOOLS" interrupted -j 1) >int.out 2>&1 &
wait \$!
echo "\$?" >int.status
SH
setsid bash int-shell.sh &
group=$!
read -r _ <int-started
kill -INT -- "-$group"
wait "$group" || true
check_equal "status of a batch stopped by SIGINT" 130 "$(cat int.status)"
check "it says so" grep -q '^orbit-batch: stopped by SIGINT; the runs going were stopped' int.out
check "not as GNU parallel's failure" sh -c '! grep -q "GNU parallel ended" int.out'
check "no summary was written" test ! -e interrupted/summary.csv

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
for option in --no-links --allow-links --linked-folders; do
  check "--help names $option" grep -q -e "^  $option " help.out
done
expect_failure 64 "orbit-batch: --joblog $tmp/missing/x: no folder $tmp/missing to write it in" \
  batch one --joblog missing/x
expect_failure 2 "orbit-batch: -missing: no such folder" batch -- -missing
expect_failure 64 'unknown option: -weird (see orbit-batch --help; a folder whose name starts with "-" is given after --, or as ./-weird)' \
  batch -weird

echo "== every exit status of the scripts is in their --help"
# The statuses the scripts end with (die MESSAGE STATUS, exit STATUS; die's
# default is 64), each of which their help must list.
statuses_of() {
  grep -h -o -E '(" |exit )[0-9]{1,3}( |;|$)' "$@" | grep -o -E '[0-9]+' | sort -un
  echo 64
}
for script in orbit-batch orbit-slurm orbit-run-pair; do
  files=("$SOURCE/scripts/$script")
  [ "$script" = orbit-run-pair ] || files+=("$SOURCE/scripts/orbit-pairs.sh")
  "$SOURCE/scripts/$script" --help | sed -n '/^Exit status:/,$p' >statuses.txt
  check "$script --help has a list of exit statuses" test -s statuses.txt
  for code in $(statuses_of "${files[@]}"); do
    check "$script --help lists status $code" grep -q -E "^  ($code|[0-9, ]*, $code)( |,|$)" statuses.txt
  done
done
check "orbit-batch --help lists a stopped batch's statuses" grep -q -E '^  130, 143 ' <(batch --help)

finish
