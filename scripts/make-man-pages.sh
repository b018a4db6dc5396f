#!/usr/bin/env bash
# Makes the manual pages of orbit, orbit-tools, each subcommand of
# orbit-tools and the batch scripts from their own --help texts (help2man),
# so that a page says what the program says of itself.
#   make-man-pages.sh OUT VERSION ORBIT ORBIT_TOOLS SCRIPTS
# OUT: the folder of the pages (NAME.1); ORBIT, ORBIT_TOOLS: the programs;
# SCRIPTS: the folder of orbit-batch, orbit-slurm and orbit-run-pair.
set -euo pipefail

if [ "$#" -ne 5 ]; then
  echo "usage: make-man-pages.sh OUT VERSION ORBIT ORBIT_TOOLS SCRIPTS" >&2
  exit 64
fi
out="$1"
version="$2"
orbit="$3"
orbit_tools="$4"
scripts="$5"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The names of the subcommands a --help lists under "Subcommands:".
subcommands_of() {
  "$@" --help | awk '/^Subcommands:/ { listing = 1; next }
                     listing && /^  [a-z]/ { print $1; next }
                     listing && !/^  / { listing = 0 }'
}

# A page: help2man on a program (or on a stand-in that answers --help for a
# subcommand), with the "see also" of every page.
page() {
  local name="$1" summary="$2" program="$3"
  {
    echo "[SEE ALSO]"
    echo ".BR orbit (1),"
    echo ".BR orbit-tools (1);"
    echo "the documentation in docs/ of the sources, installed in share/doc/orbit/"
    echo "(docs/commands/$name.md for this command)."
  } >"$work/$name.see-also"
  help2man --no-info --no-discard-stderr --section=1 --version-string="$version" \
    --name="$summary" --include="$work/$name.see-also" --output="$out/$name.1" "$program"
}

# A stand-in named orbit-tools-NAME: its --help is that of the subcommand
# (and of the subcommands it has in turn, each after a heading of its own).
stand_in() {
  local name="$1"
  local file="$work/orbit-tools-$name"
  {
    echo '#!/usr/bin/env bash'
    printf 'tools=%q\n' "$orbit_tools"
    echo '"$tools" '"$name"' --help || exit'
    for sub in $(subcommands_of "$orbit_tools" "$name"); do
      echo "echo; echo 'orbit-tools $name $sub:'; \"\$tools\" $name $sub --help || exit"
    done
  } >"$file"
  chmod +x "$file"
  echo "$file"
}

page orbit "orbits of visual double stars from their measures" "$orbit"
page orbit-tools "companion of orbit: checks, errors, ephemerides, figures, pages, imports" \
  "$orbit_tools"
"$orbit_tools" --help | awk '/^Subcommands:/ { listing = 1; next }
                             listing && /^  [a-z]/ { name = $1; $1 = ""; sub(/^ +/, "");
                                                     print name "\t" $0; next }
                             listing && !/^  / { listing = 0 }' >"$work/subcommands"
while IFS=$'\t' read -r name summary; do
  page "orbit-tools-$name" "$summary" "$(stand_in "$name")"
done <"$work/subcommands"
page orbit-batch "run orbit on every pair folder of a batch with GNU parallel" \
  "$scripts/orbit-batch"
page orbit-slurm "run orbit on every pair folder of a batch as a Slurm job array" \
  "$scripts/orbit-slurm"
page orbit-run-pair "run orbit in one pair folder and record how the run ended" \
  "$scripts/orbit-run-pair"
