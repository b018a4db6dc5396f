#!/usr/bin/env bash
# Runs the program on every pair of examples/ and prints, per example:
#   wall time   median of --runs runs of the release build, in seconds
#   peak memory the largest maximum resident set size of those runs, in KB
#               (/usr/bin/time -v)
#   Kepler solutions and search iterations of the whole run, counted by a
#               counting build (-DORBIT_COUNT_WORK=ON, build/count), whose
#               counters are not in the release build
#
# Usage: bench/run-examples.sh [options] [example ...]
#   --runs N            runs per example and binary (default 3)
#   --old BINARY        also time an older orbit binary, run alternately with
#                       the new one, and print both medians and the speed-up
#   --old-counting BIN  the counting build of that older version, for its
#                       Kepler solutions and search iterations
#   --write-golden      copy each example's report into tests/golden/<name>/
#                       (the kept reports of the golden test)
# Without example names every folder of examples/ with an input.txt is run.
# Each run works on a scratch copy under scratch/bench/; examples/ is never
# rewritten.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=3
old=""
old_counting=""
write_golden=0
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --old) old="$(realpath "$2")"; shift 2 ;;
    --old-counting) old_counting="$(realpath "$2")"; shift 2 ;;
    --write-golden) write_golden=1; shift ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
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

jobs="$(nproc 2>/dev/null || echo 2)"
release="$root/build/release"
counting="$root/build/count"
cmake -S "$root" -B "$release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$release" -j "$jobs" --target orbit >/dev/null
cmake -S "$root" -B "$counting" -DCMAKE_BUILD_TYPE=Release -DORBIT_COUNT_WORK=ON \
  -DORBIT_TESTS=OFF -DORBIT_BENCH=OFF >/dev/null
cmake --build "$counting" -j "$jobs" --target orbit >/dev/null

scratch="$root/scratch/bench"

# Fresh copy of an example's files in scratch/bench/<name>/<tag>; prints the
# directory.
prepare() {
  local name="$1" tag="$2"
  local dir="$scratch/$name/$tag"
  rm -rf "$dir"
  mkdir -p "$dir"
  local file
  for file in input.txt vesa3.res ref10.res; do
    [ -f "$root/examples/$name/$file" ] && cp "$root/examples/$name/$file" "$dir/"
  done
  echo "$dir"
}

# One timed run: prints "seconds peak-KB".
timed_run() {
  local binary="$1" dir="$2"
  (cd "$dir" && /usr/bin/time -v -o time.txt "$binary" </dev/null >console.txt 2>stderr.txt)
  awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i] }
    /Maximum resident set size/ { kb = $2 }
    END { printf "%.2f %d\n", s, kb }' "$dir/time.txt"
}

# The two counts of a counting build's run: prints "kepler iterations".
counted_run() {
  local binary="$1" dir="$2"
  (cd "$dir" && "$binary" </dev/null >console.txt 2>stderr.txt)
  awk -F': ' '/^kepler solutions/ { k = $2 } /^search iterations/ { i = $2 }
    END { if (k == "") { print "? ?" } else { print k, i } }' "$dir/stderr.txt"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
largest() { printf '%s\n' "$@" | sort -g | tail -1; }

if [ -n "$old" ]; then
  printf '%-22s %9s %9s %7s %9s %9s %14s %14s %7s %10s %10s %s\n' example "old s" "new s" \
    speedup "old KB" "new KB" "old Kepler" "new Kepler" ratio "old itr" "new itr" report
else
  printf '%-22s %9s %9s %14s %10s\n' example "wall s" "peak KB" "Kepler" "search itr"
fi

for name in "${names[@]}"; do
  [ -f "$root/examples/$name/input.txt" ] || { echo "no example $name" >&2; exit 1; }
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
  if [ "$write_golden" = 1 ]; then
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
    ratio="$(awk -v a="$old_kepler" -v b="$kepler" 'BEGIN { if (b > 0 && a > 0) printf "%.2f", a / b; else print "?" }')"
    printf '%-22s %9s %9s %7s %9s %9s %14s %14s %7s %10s %10s %s\n' "$name" "$old_median" \
      "$new_median" "$speedup" "$(largest "${old_peaks[@]}")" "$(largest "${new_peaks[@]}")" \
      "$old_kepler" "$kepler" "$ratio" "$old_iterations" "$iterations" "$report"
  else
    printf '%-22s %9s %9s %14s %10s\n' "$name" "$(median "${new_times[@]}")" \
      "$(largest "${new_peaks[@]}")" "$kepler" "$iterations"
  fi
done
