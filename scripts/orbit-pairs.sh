# shellcheck shell=bash
# What orbit-batch and orbit-slurm share (sourced, not run): finding the
# programs and listing the pair folders of a catalogue. The caller defines
# die MESSAGE [STATUS] and here (the folder of the scripts).

# The absolute path of a program: the one the user gave, else the one beside
# the scripts, else the one on the PATH (the tasks of a batch run it on
# other machines or nodes, from other folders).
#   find_program GIVEN NAME
find_program() {
  local given="$1" name="$2"
  if [ -n "$given" ]; then
    command -v -- "$given" >/dev/null || die "$name: $given is no program" 2
    given="$(command -v -- "$given")"
    case "$given" in /*) ;; *) given="$PWD/$given" ;; esac
    printf '%s' "$given"
  elif [ -x "$here/$name" ]; then
    printf '%s' "$here/$name"
  elif command -v "$name" >/dev/null; then
    command -v "$name"
  else
    die "$name not found beside this script nor on the PATH (give --$name PROGRAM)" 2
  fi
}

# The names of the pair folders of PAIRS (PAIRS/NAME with an input.txt), one
# a line, in the order of their bytes (not the locale's). A name with a line
# end or another control character is skipped with a warning naming it, so
# that every line is one name.
#   pair_names PAIRS PROGRAM
pair_names() {
  local pairs="$1" program="$2" dir name
  while IFS= read -r -d '' dir; do
    name="${dir#"$pairs"/}"
    if [[ "$name" =~ [[:cntrl:]] ]]; then
      printf '%s: skipped %q: a folder name with a control character\n' "$program" "$name" >&2
      continue
    fi
    printf '%s\n' "$name"
  done < <(find "$pairs" -mindepth 2 -maxdepth 2 -name input.txt -type f -printf '%h\0' |
           LC_ALL=C sort -z)
}
