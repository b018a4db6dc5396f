#pragma once

#include <string>

// Rewrites an observation file in place so that the line-oriented readers see
// a clean file:
//   - everything after the last decimal digit of the file is cut off (line
//     ends, blank lines, trailing blanks, and all that follows the first
//     Ctrl-Z), so that the last observation line ends the file;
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
//      then the cut copy is deleted. The file keeps its permission bits.
//   2. A file that is read-only (no write permission bit at all, or one the
//      process may not write) stops the run with the file access error before
//      any temporary is made; so does a name whose temporaries would be the
//      file itself (e.g. "input.qvk").
//   3. Every other failure stops the run with its input/output error; a
//      temporary already made is left behind, the file is left untouched.
//   4. Normalising a normalised file changes nothing.
void NormaliseInputFile(const std::string& name);

// True exactly for the ten characters "0" to "9".
bool IsDecimalDigit(char ch);
