# shellcheck shell=bash
# Helpers of the tests of the batch scripts (sourced, not run).
#   ORBIT, ORBIT_TOOLS  the programs of the build under test
#   SOURCE              the source tree

failures=0

# Records a failed check and goes on, so that one run shows every failure.
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# check DESCRIPTION COMMAND...: the command must succeed.
check() {
  local what="$1"
  shift
  "$@" || fail "$what"
}

check_equal() {
  [ "$2" = "$3" ] || fail "$1: wanted [$2], got [$3]"
}

# expect_failure STATUS MESSAGE COMMAND...: the command ends with STATUS and
# its output (kept in failure.out) holds MESSAGE.
expect_failure() {
  local want="$1" message="$2" status=0
  shift 2
  "$@" >failure.out 2>&1 || status=$?
  check_equal "status of: $*" "$want" "$status"
  check "message of: $*" grep -q -F -- "$message" failure.out
}

# The end of a test: its status says whether a check failed.
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures checks failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# A name that shell commands, GNU parallel's command lines, Slurm's job
# scripts and HTML would all take for something else if it were not quoted.
HOSTILE_NAME="-it's a \"pair\" \$(touch pwned) & <b>;"

# make_pairs DIR NAME...: DIR/NAME for each example NAME, with the files a
# run reads; "corrupt" is a pair whose input.txt holds a token that is not a
# number, "hostile" a copy of gj765.2 under HOSTILE_NAME.
make_pairs() {
  local dir="$1" name source
  shift
  mkdir -p "$dir"
  for name in "$@"; do
    case "$name" in
      corrupt)
        mkdir -p "$dir/corrupt"
        printf '1993.351 151.7 0.035\n1993.844 2x4.7 0.052\n1994.713 285.1 0.129\n1997.789 303.0 0.166\n' \
          >"$dir/corrupt/input.txt" ;;
      hostile)
        mkdir -p "$dir/$HOSTILE_NAME"
        cp "$SOURCE/examples/gj765.2/input.txt" "$dir/$HOSTILE_NAME/" ;;
      *)
        source="$SOURCE/examples/$name"
        mkdir -p "$dir/$name"
        cp "$source/input.txt" "$dir/$name/"
        for table in vesa3.res ref10.res; do
          if [ -f "$source/$table" ]; then cp "$source/$table" "$dir/$name/"; fi
        done ;;
    esac
  done
}

# The example whose report a pair must reproduce byte for byte.
example_of() {
  case "$1" in
    "$HOSTILE_NAME") echo gj765.2 ;;
    *) echo "$1" ;;
  esac
}

# A CSV file without its field number N (from 1): the field left empty,
# commas inside double quotes taken for text.
csv_without_field() {
  awk -v drop="$1" '{
    out = ""; field = 1; quoted = 0
    for (k = 1; k <= length($0); k++) {
      c = substr($0, k, 1)
      if (c == "\"") quoted = !quoted
      if (c == "," && !quoted) field++
      if (field != drop || (c == "," && !quoted)) out = out c
    }
    print out
  }' "$2"
}

# A file as a comparison sees it: the console's clock readings, the wall
# time of a run (in its record and the summary's run_seconds) and the time
# of output.txt on the page vary from run to run, nothing else does.
comparable() {
  case "$(basename "$1")" in
    console.log) grep -a -v -E '^(Minutes=|tkmjd=)' "$1" ;;
    batch-run.txt) grep -a -v '^seconds=' "$1" ;;
    summary.csv) csv_without_field 7 "$1" ;;
    orbit.html) sed 's/Run of [^<]* UTC (the time of output.txt)/Run of (a time)/' "$1" ;;
    *) cat "$1" ;;
  esac
}

# same_files A B FILE...: the files A/FILE and B/FILE are the same, as
# comparable shows them.
same_files() {
  local a="$1" b="$2" file
  shift 2
  for file in "$@"; do
    cmp -s <(comparable "$a/$file") <(comparable "$b/$file") ||
      fail "$file differs between $a and $b"
  done
}

# same_pairs A B NAME...: the files of each pair folder A/NAME and B/NAME are
# the same (as comparable shows them), and so are their names.
same_pairs() {
  local a="$1" b="$2" name file
  shift 2
  for name in "$@"; do
    check_equal "the files of $name" "$(cd "$a/$name" && LC_ALL=C ls -A)" \
      "$(cd "$b/$name" && LC_ALL=C ls -A)"
    for file in "$a/$name"/*; do
      cmp -s <(comparable "$file") <(comparable "$b/$name/$(basename "$file")") ||
        fail "$name/$(basename "$file") differs between $a and $b"
    done
  done
}

# The value of KEY in a pair's batch-run.txt.
recorded() {
  sed -n "s/^$2=//p" "$1/batch-run.txt"
}
