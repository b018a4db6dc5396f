#!/usr/bin/env bash
# Runs the program on every pair of examples/ and prints, per example:
#   wall time   median of --runs runs of the release build, in seconds
#   peak memory the largest maximum resident set size of those runs, in KB
#               (/usr/bin/time -v)
#   Kepler solutions and search iterations of the whole run, counted by a
#               counting build (-DORBIT_COUNT_WORK=ON, build/count, run on one
#               thread), whose counters are not in the release build
#
# Usage: bench/run-examples.sh [options] [example ...]
#   --runs N            runs per example and binary (default 5)
#   --old BINARY        also time an older orbit binary, run alternately with
#                       the new one, and print both medians and the speed-up
#   --old-counting BIN  the counting build of that older version, for its
#                       Kepler solutions and search iterations
#   --threads LIST      time the new binary on each number of threads of the
#                       comma-separated LIST (ORBIT_THREADS), alternately with
#                       each other (and --old), print the medians and the
#                       speed-ups against the first number, and check that
#                       every report (the old binary's too) is the kept one
#                       (tests/golden/<name>, or the first report of the
#                       largest pair) byte for byte; without it the new
#                       binary runs with ORBIT_THREADS as this shell has it
#                       (unset: every core)
#   --largest           also run the largest file the reader takes (24950
#                       lines thinned to 499, written by make_examples
#                       --largest; its reports are compared with each other)
#   --write-golden      copy each example's report into tests/golden/<name>/
#                       (the kept reports of the golden test)
# Without example names every folder of examples/ with an input.txt is run.
# Each run works on a scratch copy under scratch/bench/; examples/ is never
# rewritten. The runs of one round go one after the other (old, then each
# number of threads), round after round, so that a slow spell of a shared
# machine falls on all of them alike.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=5
old=""
old_counting=""
threads_list=""
largest=0
write_golden=0
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --old) old="$(realpath "$2")"; shift 2 ;;
    --old-counting) old_counting="$(realpath "$2")"; shift 2 ;;
    --threads) threads_list="$2"; shift 2 ;;
    --largest) largest=1; shift ;;
    --write-golden) write_golden=1; shift ;;
    -h|--help) sed -n '2,/^set -euo pipefail/{/^set -euo/!p}' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 1; }
if [ ${#names[@]} -eq 0 ]; then
  for dir in "$root"/examples/*/; do
    [ -f "$dir/input.txt" ] && names+=("$(basename "$dir")")
  done
fi
threads=()
if [ -n "$threads_list" ]; then
  IFS=',' read -r -a threads <<<"$threads_list"
  for t in "${threads[@]}"; do
    [[ "$t" =~ ^[0-9]+$ ]] || { echo "--threads: not a number: $t" >&2; exit 2; }
  done
fi

jobs="$(nproc 2>/dev/null || echo 2)"
release="$root/build/release"
counting="$root/build/count"
cmake -S "$root" -B "$release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$release" -j "$jobs" --target orbit >/dev/null
cmake -S "$root" -B "$counting" -DCMAKE_BUILD_TYPE=Release -DORBIT_COUNT_WORK=ON \
  -DORBIT_TESTS=OFF -DORBIT_BENCH=OFF >/dev/null
cmake --build "$counting" -j "$jobs" --target orbit >/dev/null

scratch="$root/scratch/bench"
mkdir -p "$scratch"

# The largest pair, written once by the test build's make_examples.
if [ "$largest" = 1 ]; then
  cmake --build "$release" -j "$jobs" --target make_examples >/dev/null
  mkdir -p "$scratch/input"
  "$release/tests/make_examples" --largest "$scratch/input" >/dev/null
  names+=("largest-thinned")
fi

# Where an example's files are: examples/<name>, or the largest pair's folder.
source_of() {
  if [ "$1" = largest-thinned ]; then echo "$scratch/input/largest-thinned"; else echo "$root/examples/$1"; fi
}

# Fresh copy of an example's files in scratch/bench/<name>/<tag>; prints the
# directory.
prepare() {
  local name="$1" tag="$2"
  local dir="$scratch/$name/$tag"
  local source
  source="$(source_of "$name")"
  rm -rf "$dir"
  mkdir -p "$dir"
  local file
  for file in input.txt vesa3.res ref10.res; do
    if [ -f "$source/$file" ]; then cp "$source/$file" "$dir/"; fi
  done
  echo "$dir"
}

# One timed run: prints "seconds peak-KB". The third argument, when given,
# is the ORBIT_THREADS of the run.
timed_run() {
  local binary="$1" dir="$2" threads="${3:-}"
  if [ -n "$threads" ]; then
    (cd "$dir" && ORBIT_THREADS="$threads" /usr/bin/time -v -o time.txt "$binary" </dev/null \
      >console.txt 2>stderr.txt)
  else
    (cd "$dir" && /usr/bin/time -v -o time.txt "$binary" </dev/null >console.txt 2>stderr.txt)
  fi
  awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i] }
    /Maximum resident set size/ { kb = $2 }
    END { printf "%.2f %d\n", s, kb }' "$dir/time.txt"
}

# The two counts of a counting build's run on one thread: prints "kepler
# iterations".
counted_run() {
  local binary="$1" dir="$2"
  (cd "$dir" && ORBIT_THREADS=1 "$binary" </dev/null >console.txt 2>stderr.txt)
  awk -F': ' '/^kepler solutions/ { k = $2 } /^search iterations/ { i = $2 }
    END { if (k == "") { print "? ?" } else { print k, i } }' "$dir/stderr.txt"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
largest() { printf '%s\n' "$@" | sort -g | tail -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a > 0) printf "%.2f", a / b; else print "?" }'; }

if [ ${#threads[@]} -gt 0 ]; then
  header="$(printf '%-22s' example)"
  if [ -n "$old" ]; then header+="$(printf ' %9s' "old s")"; fi
  for t in "${threads[@]}"; do header+="$(printf ' %9s' "$t thr s")"; done
  if [ -n "$old" ]; then header+="$(printf ' %8s' "old/${threads[0]}")"; fi
  for t in "${threads[@]:1}"; do header+="$(printf ' %8s' "${threads[0]}/$t")"; done
  header+="$(printf ' %9s %9s %s' "KB ${threads[0]}" "KB ${threads[-1]}" "reports")"
  echo "$header"
elif [ -n "$old" ]; then
  printf '%-22s %9s %9s %7s %9s %9s %14s %14s %7s %10s %10s %s\n' example "old s" "new s" \
    speedup "old KB" "new KB" "old Kepler" "new Kepler" ratio "old itr" "new itr" report
else
  printf '%-22s %9s %9s %14s %10s\n' example "wall s" "peak KB" "Kepler" "search itr"
fi

for name in "${names[@]}"; do
  [ -f "$(source_of "$name")/input.txt" ] || { echo "no example $name" >&2; exit 1; }
  golden="$root/tests/golden/$name/output.txt"

  if [ ${#threads[@]} -gt 0 ]; then
    declare -A times=() peaks=()
    old_times=()
    reports="same"
    reference=""
    if [ -f "$golden" ]; then reference="$golden"; fi
    for ((r = 1; r <= runs; r++)); do
      if [ -n "$old" ]; then
        read -r s kb < <(timed_run "$old" "$(prepare "$name" old)")
        old_times+=("$s")
      fi
      old_report="$scratch/$name/old/output.txt"
      for t in "${threads[@]}"; do
        dir="$(prepare "$name" "threads-$t")"
        read -r s kb < <(timed_run "$release/orbit" "$dir" "$t")
        times[$t]+="$s "
        peaks[$t]+="$kb "
        if [ -z "$reference" ]; then
          cp "$dir/output.txt" "$scratch/$name/reference.txt"
          reference="$scratch/$name/reference.txt"
        fi
        if ! cmp -s "$dir/output.txt" "$reference"; then
          reports="DIFFER($t)"
          echo "error: $name: the report on $t threads is not the kept one" >&2
        fi
      done
      if [ -n "$old" ] && ! cmp -s "$old_report" "$reference"; then
        reports="DIFFER(old)"
        echo "error: $name: the old binary's report is not the kept one" >&2
      fi
    done
    line="$(printf '%-22s' "$name")"
    if [ -n "$old" ]; then
      old_median="$(median "${old_times[@]}")"
      line+="$(printf ' %9s' "$old_median")"
    fi
    first=""
    for t in "${threads[@]}"; do
      # shellcheck disable=SC2086
      m="$(median ${times[$t]})"
      if [ -z "$first" ]; then first="$m"; fi
      line+="$(printf ' %9s' "$m")"
    done
    if [ -n "$old" ]; then line+="$(printf ' %8s' "$(ratio "$old_median" "$first")")"; fi
    for t in "${threads[@]:1}"; do
      # shellcheck disable=SC2086
      line+="$(printf ' %8s' "$(ratio "$first" "$(median ${times[$t]})")")"
    done
    # shellcheck disable=SC2086
    line+="$(printf ' %9s %9s %s' "$(largest ${peaks[${threads[0]}]})" \
      "$(largest ${peaks[${threads[-1]}]})" "$reports")"
    echo "$line"
    unset times peaks
    continue
  fi

  new_times=(); new_peaks=(); old_times=(); old_peaks=()
  for ((r = 1; r <= runs; r++)); do
    if [ -n "$old" ]; then
      read -r s kb < <(timed_run "$old" "$(prepare "$name" old)")
      old_times+=("$s"); old_peaks+=("$kb")
    fi
    read -r s kb < <(timed_run "$release/orbit" "$(prepare "$name" new)")
    new_times+=("$s"); new_peaks+=("$kb")
  done
  read -r kepler iterations < <(counted_run "$counting/orbit" "$(prepare "$name" count)")
  cmp -s "$scratch/$name/count/output.txt" "$scratch/$name/new/output.txt" ||
    echo "warning: $name: the counting build's report differs from the release build's" >&2
  if [ "$write_golden" = 1 ] && [ "$name" != largest-thinned ]; then
    mkdir -p "$root/tests/golden/$name"
    cp "$scratch/$name/new/output.txt" "$root/tests/golden/$name/output.txt"
  fi
  if [ -n "$old" ]; then
    old_kepler="?"; old_iterations="?"
    if [ -n "$old_counting" ]; then
      read -r old_kepler old_iterations < <(counted_run "$old_counting" "$(prepare "$name" old-count)")
    fi
    report="differs"
    cmp -s "$scratch/$name/old/output.txt" "$scratch/$name/new/output.txt" && report="same"
    old_median="$(median "${old_times[@]}")"
    new_median="$(median "${new_times[@]}")"
    speedup="$(awk -v a="$old_median" -v b="$new_median" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "?" }')"
    printf '%-22s %9s %9s %7s %9s %9s %14s %14s %7s %10s %10s %s\n' "$name" "$old_median" \
      "$new_median" "$speedup" "$(largest "${old_peaks[@]}")" "$(largest "${new_peaks[@]}")" \
      "$old_kepler" "$kepler" "$(ratio "$old_kepler" "$kepler")" "$old_iterations" "$iterations" \
      "$report"
  else
    printf '%-22s %9s %9s %14s %10s\n' "$name" "$(median "${new_times[@]}")" \
      "$(largest "${new_peaks[@]}")" "$kepler" "$iterations"
  fi
done
