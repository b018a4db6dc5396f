# shellcheck shell=bash
# A single-node Slurm cluster on this machine for a test (sourced, not run):
# munged with a key made for the test and a socket of its own, slurmctld and
# slurmd on free local ports, their configuration and state in a folder of
# the test. Every daemon started is stopped by its PID in cluster_stop, which
# the test calls on every way out (trap ... EXIT).
#
#   cluster_start DIR   starts the cluster in DIR (made, mode 0755: munged
#                       wants every folder above its socket searchable by
#                       all) and exports SLURM_CONF; stops the test if it
#                       cannot
#   cluster_stop        cancels the test's jobs, stops the daemons, waits
#
# Needs root (slurmd starts the jobs as their users) and the Debian packages
# slurm-wlm and munge.

cluster_pids=()
cluster_dir=""

cluster_log() {
  local file
  for file in "$cluster_dir"/log/*.log; do
    [ -f "$file" ] || continue
    echo "---- $(basename "$file") (last lines)" >&2
    tail -n 20 "$file" >&2
  done
}

# A local TCP port that no socket uses in any state (as /proc/net lists them).
cluster_free_port() {
  local port hex used
  while true; do
    port=$((20000 + RANDOM % 40000))
    hex="$(printf ':%04X ' "$port")"
    used="$(cat /proc/net/tcp /proc/net/tcp6 2>/dev/null | awk '{print $2 " "}' | grep -c -F -- "$hex" || true)"
    if [ "$used" -eq 0 ] && [[ " ${cluster_ports:-} " != *" $port "* ]]; then
      cluster_ports="${cluster_ports:-} $port"
      echo "$port"
      return
    fi
  done
}

# True when the process has ended (a child not yet waited for is a zombie).
cluster_ended() {
  [ ! -e "/proc/$1" ] || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

# cluster_answers PID COMMAND...: COMMAND succeeds; stops the test at once
# when the daemon PID has ended instead.
cluster_answers() {
  local pid="$1"
  shift
  if cluster_ended "$pid"; then
    echo "cluster: a daemon ended at its start" >&2
    cat "$cluster_dir"/log/*.out >&2
    cluster_log
    exit 1
  fi
  "$@"
}

# Waits until COMMAND succeeds, for at most SECONDS.
cluster_wait_for() {
  local seconds="$1"
  shift
  local k
  for ((k = 0; k < seconds * 10; k++)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

cluster_start() {
  cluster_dir="$1"
  local tool
  for tool in munged mungekey slurmctld slurmd sbatch squeue scancel sinfo; do
    if ! command -v "$tool" >/dev/null; then
      echo "cluster: $tool is not installed (the Debian packages slurm-wlm and munge;" \
           "scripts/install-packages.sh test installs them)" >&2
      exit 1
    fi
  done
  mkdir -p "$cluster_dir"/{key,run,log,state,spool}
  chmod 0755 "$cluster_dir" "$cluster_dir/run"
  # The key is a secret: made for this test, readable by root alone, never shown.
  chmod 0700 "$cluster_dir/key"
  (umask 077 && mungekey --create --keyfile="$cluster_dir/key/munge.key" --bits=1024 >/dev/null)
  local socket="$cluster_dir/run/munge.socket"
  if [ "${#socket}" -gt 100 ]; then
    echo "cluster: the path of munge's socket is too long for a socket: $socket" >&2
    exit 1
  fi
  munged --foreground --socket="$socket" --key-file="$cluster_dir/key/munge.key" \
    --pid-file="$cluster_dir/run/munged.pid" --seed-file="$cluster_dir/key/munged.seed" \
    --log-file="$cluster_dir/log/munged.log" >"$cluster_dir/log/munged.out" 2>&1 &
  cluster_pids+=($!)
  if ! cluster_wait_for 10 cluster_answers "$!" munge --socket="$socket" --no-input; then
    echo "cluster: munged did not start" >&2
    cat "$cluster_dir/log/munged.out" >&2
    exit 1
  fi

  local cpus
  cpus="$(nproc)"
  cat >"$cluster_dir/slurm.conf" <<CONF
ClusterName=orbittest
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$(cluster_free_port)
SlurmdPort=$(cluster_free_port)
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$cluster_dir/state
SlurmdSpoolDir=$cluster_dir/spool
SlurmctldPidFile=$cluster_dir/run/slurmctld.pid
SlurmdPidFile=$cluster_dir/run/slurmd.pid
SlurmctldLogFile=$cluster_dir/log/slurmctld.log
SlurmdLogFile=$cluster_dir/log/slurmd.log
PlugStackConfig=$cluster_dir/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
ReturnToService=2
# sbatch --wait looks at its job after 2 s, and then every 8 s rather than at
# growing intervals up to 32 s when ended jobs are kept for less than 16 s;
# 10 s still leaves the test the time to look at the jobs that ended.
MinJobAge=10
NodeName=orbitnode NodeAddr=127.0.0.1 NodeHostname=localhost CPUs=$cpus State=UNKNOWN
PartitionName=orbit Nodes=orbitnode Default=YES MaxTime=INFINITE State=UP
CONF
  : >"$cluster_dir/plugstack.conf"
  export SLURM_CONF="$cluster_dir/slurm.conf"

  slurmctld -D -i -f "$SLURM_CONF" >"$cluster_dir/log/slurmctld.out" 2>&1 &
  cluster_pids+=($!)
  slurmd -D -N orbitnode -f "$SLURM_CONF" >"$cluster_dir/log/slurmd.out" 2>&1 &
  cluster_pids+=($!)
  if ! cluster_wait_for 30 cluster_answers "$!" \
       sh -c 'sinfo -h -N -o %t | grep -q -E "^(idle|mix|alloc)"'; then
    echo "cluster: the node did not come up" >&2
    sinfo -N >&2 || true
    cluster_log
    exit 1
  fi
}

cluster_stop() {
  [ "${#cluster_pids[@]}" -gt 0 ] || return 0
  if [ -n "${SLURM_CONF:-}" ]; then
    scancel --full --user="$(id -un)" 2>/dev/null || true
    cluster_wait_for 15 sh -c '[ -z "$(squeue -h -o %i)" ]' || true
  fi
  local k pid
  # The last started first: slurmd, slurmctld, munged.
  for ((k = ${#cluster_pids[@]} - 1; k >= 0; k--)); do
    pid="${cluster_pids[$k]}"
    kill -TERM "$pid" 2>/dev/null || continue
    if ! cluster_wait_for 15 cluster_ended "$pid"; then kill -KILL "$pid" 2>/dev/null || true; fi
    wait "$pid" 2>/dev/null || true
  done
  cluster_pids=()
}
