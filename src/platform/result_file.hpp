#pragma once

#include <string>
#include <string_view>

// The result of a companion command written to the file its user names
// (the -o FILE option), whole or not at all: the bytes go to a temporary
// beside the file ("<file>.partial") that replaces it in one atomic,
// durable rename (TemporaryFile), so that a stopped command never leaves a
// truncated result, and an earlier file stays as it was until the new one
// is complete.
//   path   the file; a symbolic link in its place stops the run with the
//          file access error (it is never followed), and the temporary is
//          made afresh (a file left there is unlinked, not truncated)
//   bytes  the whole result
// A file that cannot be replaced (read-only, not a regular file, in a
// directory that cannot be written) stops the run with the file access
// error before anything is written, naming it.
void WriteResultFile(const std::string& path, std::string_view bytes);
