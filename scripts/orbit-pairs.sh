# shellcheck shell=bash
# What orbit-batch and orbit-slurm share (sourced, not run): finding the
# programs, listing the pair folders of a catalogue, and making the files a
# batch writes. The caller defines die MESSAGE [STATUS] and here (the folder
# of the scripts).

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

# A path that no command takes for anything but a path: "./NAME" for a
# relative one (cd would take "-" for the previous folder, and a name
# starting with "-" for an option; CDPATH is not searched), an absolute one
# as it stands.
#   explicit_path PATH
explicit_path() {
  case "$1" in
    /*) printf '%s' "$1" ;;
    *) printf './%s' "$1" ;;
  esac
}

# The absolute path of a folder (the logical one, as pwd gives it).
#   absolute_folder DIR
absolute_folder() {
  (cd -- "$(explicit_path "$1")" && pwd)
}

# The pair folders of PAIRS (PAIRS/NAME with an input.txt), one a line as
# "run NAME" or "refused NAME", in the order of their bytes (not the
# locale's). What is not run is said on standard error, by name:
#  - a name with a line end or another control character is skipped, so
#    that every line is one name;
#  - a pair folder that is a symbolic link is skipped unless FOLDERS is
#    "follow";
#  - with LINKS "refuse", a pair folder holding a symbolic link (input.txt,
#    a weight table, a planted orbit.html ...) is refused: a run follows a
#    linked input.txt and rewrites the file it names, which in a folder one
#    did not make can be any file of the user.
#   pair_names PAIRS PROGRAM LINKS FOLDERS
pair_names() {
  local pairs="$1" program="$2" links="$3" folders="$4" entry name link
  while IFS= read -r -d '' entry; do
    name="${entry#"$pairs"/}"
    [ -e "$entry/input.txt" ] || [ -L "$entry/input.txt" ] || continue
    if [[ "$name" =~ [[:cntrl:]] ]]; then
      printf '%s: skipped %q: a folder name with a control character\n' "$program" "$name" >&2
      continue
    fi
    if [ -L "$entry" ] && [ "$folders" != follow ]; then
      printf '%s: skipped %s: a symbolic link to a folder (%s); give --linked-folders to run it\n' \
        "$program" "$name" "$(readlink -- "$entry")" >&2
      continue
    fi
    link="$(find "$entry/" -mindepth 1 -maxdepth 1 -type l -printf '%f\n' | LC_ALL=C sort | head -n 1)"
    if [ -n "$link" ] && [ "$links" = refuse ]; then
      printf '%s: refused %s: it holds a symbolic link (%q); a batch runs pair folders without links (give --allow-links to run it)\n' \
        "$program" "$name" "$name/$link" >&2
      printf 'refused %s\n' "$name"
      continue
    fi
    printf 'run %s\n' "$name"
  done < <(find "$pairs/" -mindepth 1 -maxdepth 1 \( -type d -o -type l -xtype d \) -print0 |
           LC_ALL=C sort -z)
}

# Stops with status 73 when PATH is a symbolic link: a file the batch
# writes is never written through one (it may have been planted to make the
# batch write another file of the user).
#   refuse_link PATH
refuse_link() {
  if [ -L "$1" ]; then
    die "$1 is a symbolic link (to $(readlink -- "$1")); a batch writes its files anew and never through a link: remove the link" 73
  fi
}

# Makes the way free for a file the batch creates: a symbolic link there is
# refused, a plain file left there is removed (not truncated: it may be a
# hard link to another file), a folder there is refused.
#   clear_way PATH
clear_way() {
  refuse_link "$1"
  if [ -d "$1" ]; then die "$1 is a folder, where the batch writes a file" 73; fi
  rm -f -- "$1" || die "$1 cannot be replaced" 73
}

# Creates FILE afresh (O_EXCL, as noclobber opens a file that is not there)
# with the output of COMMAND...; fails as the command or the write fails.
#   write_fresh FILE COMMAND...
write_fresh() {
  local file="$1"
  shift
  clear_way "$file"
  (set -C && "$@" >"$file")
}

# Puts the complete file TEMPORARY in the place of FILE in one rename, which
# replaces a directory entry and never what a link would name (a link there
# is refused first).
#   put_in_place TEMPORARY FILE
put_in_place() {
  [ ! -L "$2" ] || rm -f -- "$1"
  refuse_link "$2"
  mv -f -T -- "$1" "$2"
}
