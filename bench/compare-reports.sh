#!/usr/bin/env bash
# Compares two reports (output.txt) of the same pair number by number: the
# Campbell elements (a, e, T, P, omega, Node, i), both RMS values and the
# excluded observations (how many, and each one's epoch and observed values).
# A value passes when it agrees to the relative tolerance (default 1e-9),
# measured against the larger magnitude of the two. Prints one line per
# value and "same within <tolerance>" or "DIFFERENT"; exit status 0 when
# everything agrees, 1 otherwise.
#
# Usage: bench/compare-reports.sh OLD_OUTPUT NEW_OUTPUT [TOLERANCE]
# With two directories, compares tests/golden-style trees: every
# <dir>/<pair>/output.txt of the first with the same file of the second.
set -euo pipefail
tolerance="${3:-1e-9}"

compare_one() {
  awk -v tolerance="$tolerance" -v name="$3" '
    function rel(a, b,   d, m) {
      d = a - b; if (d < 0) d = -d
      m = a < 0 ? -a : a; if ((b < 0 ? -b : b) > m) m = (b < 0 ? -b : b)
      return m == 0 ? 0 : d / m
    }
    # Label and value of the element and RMS lines.
    function take(file, line,   label, value) {
      if (line ~ /^(a    |e    |T    |P    |omega|Node |i    )=/ || line ~ /^RMS=/ ||
          line ~ /^all obs\.=/) {
        label = line; sub(/=.*/, "", label); gsub(/ +$/, "", label)
        value = line; sub(/^[^=]*= */, "", value)
        values[file, label] = value; labels[label] = 1
      }
    }
    FNR == 1 { file++; excluded = 0 }
    /^excluded:/ { excluded = 1; next }
    excluded && NF >= 10 { count[file]++; rows[file, count[file]] = $0; next }
    { take(file, $0) }
    END {
      bad = 0; worst = 0
      n = split("a e T P omega Node i RMS all obs.", order, " ")
      for (k = 1; k <= n; k++) {
        label = order[k]; if (label == "all") { label = "all obs."; k++ }
        if (!((1, label) in values) || !((2, label) in values)) continue
        r = rel(values[1, label] + 0, values[2, label] + 0)
        if (r > worst) worst = r
        verdict = r <= tolerance ? "ok" : "DIFFERENT"
        if (r > tolerance) bad = 1
        printf "  %-9s %24s %24s  rel %.2e  %s\n", label, values[1, label], values[2, label], r, verdict
      }
      if (count[1] + 0 != count[2] + 0) {
        printf "  excluded: %d against %d  DIFFERENT\n", count[1], count[2]; bad = 1
      } else {
        for (j = 1; j <= count[1]; j++) {
          split(rows[1, j], x); split(rows[2, j], y)
          # Epoch, observed rho and theta identify the observation.
          same = x[1] == y[1] && x[2] == y[2] && x[3] == y[3]
          printf "  excluded %d: %s %s %s  %s\n", j, y[1], y[2], y[3], same ? "ok" : "DIFFERENT"
          if (!same) bad = 1
        }
        if (count[1] + 0 == 0) printf "  excluded: none in both\n"
      }
      printf "%s: %s (largest relative difference %.2e)\n", name,
             bad ? "DIFFERENT" : "same within " tolerance, worst
      exit bad
    }' "$1" "$2"
}

if [ -d "$1" ] && [ -d "$2" ]; then
  status=0
  for old in "$1"/*/output.txt; do
    pair="$(basename "$(dirname "$old")")"
    compare_one "$old" "$2/$pair/output.txt" "$pair" || status=1
  done
  exit "$status"
fi
compare_one "$1" "$2" "$(basename "$(dirname "$2")")"
