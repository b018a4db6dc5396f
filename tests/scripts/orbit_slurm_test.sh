#!/usr/bin/env bash
# scripts/orbit-slurm on a single-node Slurm cluster that the test starts on
# this machine: the job array and the job after it give the same files as
# scripts/orbit-batch, a corrupt pair failing alone; every daemon is stopped
# at the end, also when a check fails.
#   orbit_slurm_test.sh ORBIT ORBIT_TOOLS
set -euo pipefail

ORBIT="$1"
ORBIT_TOOLS="$2"
SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=tests/scripts/script_test_support.sh
source "$SOURCE/tests/scripts/script_test_support.sh"
# shellcheck source=tests/scripts/slurm_cluster.sh
source "$SOURCE/tests/scripts/slurm_cluster.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: slurmd must run as root to start jobs" >&2
  exit 77
fi

tmp="$(mktemp -d)"
# Apart from the test's folder, which only its owner may search.
cluster="$(mktemp -d)"
trap 'cluster_stop; rm -rf "$tmp" "$cluster"' EXIT
# A signal ends the test through its EXIT trap, so that the daemons stop
# (CTest runs it under timeout(1), which sends SIGTERM well before CTest's
# own limit could kill it without that chance).
trap 'exit 143' TERM
trap 'exit 130' INT
cd "$tmp"

echo "== a cluster of one node"
started=$SECONDS
cluster_start "$cluster"
echo "up in $((SECONDS - started)) s"

pairs=(gj765.2 synthetic-exact synthetic-retrograde hostile corrupt)
names=(gj765.2 synthetic-exact synthetic-retrograde "$HOSTILE_NAME" corrupt)
make_pairs batch "${pairs[@]}"
make_pairs slurm "${pairs[@]}"
"$SOURCE/scripts/orbit-batch" --orbit "$ORBIT" --orbit-tools "$ORBIT_TOOLS" batch -j 4 \
  >batch.out 2>&1 || true

echo "== the job array and the summary job"
started=$SECONDS
# Both jobs may not start for an hour, so that the checks of the waiting
# jobs below see them waiting, however fast the array would run; they are
# then let go.
"$SOURCE/scripts/orbit-slurm" --orbit "$ORBIT" --orbit-tools "$ORBIT_TOOLS" slurm \
  --max-running 2 --sbatch-option=--begin=now+1hour >slurm.out 2>&1
cat slurm.out
array_job="$(sed -n 's/^orbit-slurm: job array \([0-9]*\): 5 pairs$/\1/p' slurm.out)"
report_job="$(sed -n 's/^orbit-slurm: job \([0-9]*\) writes the summary after it$/\1/p' slurm.out)"
check "the array of 5 tasks was submitted" test -n "$array_job"
check "and the job after it" test -n "$report_job"
check "the array's throttle is 2" \
  sh -c "scontrol show job '$array_job' | grep -q 'ArrayTaskThrottle=2'"
check "the summary job waits for the array" \
  sh -c "scontrol show job '$report_job' | grep -q 'Dependency=afterany:${array_job}_\*'"
scontrol update JobId="$array_job" StartTime=now >/dev/null
scontrol update JobId="$report_job" StartTime=now >/dev/null
# (sbatch --wait polls at growing intervals; the queue is looked at more often here.)
check "both jobs end" cluster_wait_for 120 sh -c '[ -z "$(squeue -h -o %i)" ]'
echo "done in $((SECONDS - started)) s"
# The summary job ran although a task failed (afterany), and said so.
check "the summary job ended with status 1" \
  sh -c "scontrol show job '$report_job' | grep -q 'ExitCode=1:0'"
same_pairs batch slurm "${names[@]}"
same_files batch slurm summary.csv index.html
for k in 0 1 2 3; do
  check "slurm/${names[$k]}/output.txt is the report of a single run" \
    cmp -s "slurm/${names[$k]}/output.txt" "$SOURCE/tests/golden/$(example_of "${names[$k]}")/output.txt"
done
check_equal "the corrupt pair's status" 106 "$(recorded slurm/corrupt status)"
check "no command was run from a folder name" test ! -e pwned -a ! -e slurm/pwned
check "each task has its log" test "$(ls slurm/slurm/task-*.out | wc -l)" -eq 5

echo "== submitted again with --wait, nothing has changed"
started=$SECONDS
status=0
"$SOURCE/scripts/orbit-slurm" --orbit "$ORBIT" --orbit-tools "$ORBIT_TOOLS" slurm --wait \
  >again.out 2>&1 || status=$?
echo "done in $((SECONDS - started)) s"
check_equal "status of --wait with the corrupt pair" 1 "$status"
check "the last line of the summary job" grep -q '^orbit-batch: 5 pairs, 4 complete, 1 failed;' again.out
again_job="$(sed -n 's/^orbit-slurm: job array \([0-9]*\): 5 pairs$/\1/p' again.out)"
for k in 0 1 2 3; do
  check "${names[$k]} not run again" grep -q -x -F -e \
    "${names[$k]}: unchanged since its last complete run, not run again" \
    slurm/slurm/task-"${again_job}"_*.out
done

echo "== a second submission while the first is pending is refused"
slurm() { "$SOURCE/scripts/orbit-slurm" --orbit "$ORBIT" --orbit-tools "$ORBIT_TOOLS" "$@"; }
make_pairs pending synthetic-exact synthetic-retrograde
# Certainly pending: it may not start for an hour.
slurm pending --sbatch-option=--begin=now+1hour >first.out 2>&1
first="$(sed -n 's/^orbit-slurm: job array \([0-9]*\): 2 pairs$/\1/p' first.out)"
check "the first array was submitted" test -n "$first"
check_equal "its own list" "synthetic-exact synthetic-retrograde" \
  "$(paste -s -d ' ' "pending/slurm/pairs-$first")"
# A pair that sorts first: a list shared with a later submission would
# shift every task of the first array onto another pair.
make_pairs pending corrupt
mv pending/corrupt pending/0-corrupt
expect_failure 5 \
  "orbit-slurm: an earlier submission of $tmp/pending is pending: job $first (see squeue; scancel $first to stop it)" \
  slurm pending
check "nothing more was submitted" sh -c "[ \"\$(squeue -h -o %i | grep -c -v '^${first}_')\" -eq 1 ]"
# (--sbatch-option is given to both jobs, the array and the summary's.)
report="$(sed -n 's/^orbit-slurm: job \([0-9]*\) writes the summary after it$/\1/p' first.out)"
scontrol update JobId="$first" StartTime=now >/dev/null
scontrol update JobId="$report" StartTime=now >/dev/null
check "the first submission ends" cluster_wait_for 120 sh -c '[ -z "$(squeue -h -o %i)" ]'
check_equal "its tasks ran its own pairs" \
  "synthetic-exact: complete in|synthetic-retrograde: complete in" \
  "$(cat "pending/slurm/task-${first}_1.out" "pending/slurm/task-${first}_2.out" |
     sed 's/ complete in .*/ complete in/' | paste -s -d '|')"
check "the pair added later was not run" test ! -e pending/0-corrupt/batch-run.txt
status=0
slurm pending --wait >third.out 2>&1 || status=$?
check_equal "a submission after it (with the failing pair)" 1 "$status"
third="$(sed -n 's/^orbit-slurm: job array \([0-9]*\): 3 pairs$/\1/p' third.out)"
check_equal "its list" "0-corrupt synthetic-exact synthetic-retrograde" \
  "$(paste -s -d ' ' "pending/slurm/pairs-$third")"
check_equal "the first list is as it was" "synthetic-exact synthetic-retrograde" \
  "$(paste -s -d ' ' "pending/slurm/pairs-$first")"

echo "== a \"%\" in the path of PAIRS, and a pair folder \"-\""
for dir in 'per%A%cent' '100%%'; do
  make_pairs "$dir" synthetic-exact
  mv "$dir/synthetic-exact" "$dir/-"
  status=0
  slurm "$dir" --wait >percent.out 2>&1 || status=$?
  check_equal "status of --wait in $dir" 0 "$status"
  [ "$status" = 0 ] || sed 's/^/  percent.out: /' percent.out >&2
  job="$(sed -n 's/^orbit-slurm: job array \([0-9]*\): 1 pairs$/\1/p' percent.out)"
  check "the task wrote its output in $dir/slurm" test -s "$dir/slurm/task-${job}_1.out"
  check "the pair \"-\" ran in its folder" \
    cmp -s "$dir/-/output.txt" "$SOURCE/tests/golden/synthetic-exact/output.txt"
  check "the summary of $dir" grep -q "^'-,'-," "$dir/summary.csv"
done

make_pairs 'back\slash' synthetic-exact
expect_failure 64 "holds a backslash, with which Slurm cannot name each task's output file" \
  slurm 'back\slash'

echo "== the daemons are stopped"
pids=("${cluster_pids[@]}")
cluster_stop
for pid in "${pids[@]}"; do check "daemon $pid stopped" cluster_ended "$pid"; done

finish
