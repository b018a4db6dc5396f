#pragma once

#include <string>

// Rewrites an observation file in place so that the line-oriented readers see
// a clean file (the rule is NormaliseObservationText's, observations layer):
//   - kept are the bytes up to the last decimal digit and the rest of that
//     digit's line up to its last non-blank byte (so a reference code after
//     the last measure stays), and the comment lines ("#" as the first
//     non-blank byte) after it; blank lines, trailing blanks, other text
//     after that line and all that follows the first Ctrl-Z go;
//   - the kept text ends with a carriage return and line feed, so that a
//     measure appended to the file starts a line of its own;
//   - a carriage return is put before every line feed that does not follow
//     one, except a line feed that is the first character of the file.
//   name  path of the file; it must exist, be readable and writable, and its
//         directory must be writable
// Two temporaries are made in the file's directory from its base name (its
// last path component up to the first "."): base.qvk, the cut copy, and
// base.qvr, the copy with repaired line ends. "/data/x.y/input.txt" gives
// /data/x.y/input.qvk and /data/x.y/input.qvr.
// Notes:
//   1. The repaired copy replaces the file in one atomic rename, so the file
//      is at every moment either the original or the fully normalised one;
//      the copy is on the disk before the rename and the directory after it,
//      so a power loss cannot leave an empty file. Then the cut copy is
//      deleted. The file keeps its permission bits.
//   2. A symbolic link stays a link: the file it names is normalised, with
//      the temporaries (named from that file's base name) and the rename in
//      that file's directory.
//   3. A file that is read-only (no write permission bit at all, or one the
//      process may not write) stops the run with the file access error before
//      any temporary is made; so does a name whose temporaries would be the
//      file itself (e.g. "input.qvk"), and a file that is no regular file (a
//      FIFO, a device, a directory), which is recognised without waiting.
//   4. The file is opened once: the scan for the last digit and the cut read
//      the same open file.
//   5. Every other failure stops the run with its input/output error and
//      leaves the file untouched; the temporaries are removed again, also
//      when SIGINT, SIGTERM or SIGHUP end the process.
//   6. Normalising a normalised file changes nothing.
void NormaliseInputFile(const std::string& name);

// True exactly for the ten characters "0" to "9".
bool IsDecimalDigit(char ch);
