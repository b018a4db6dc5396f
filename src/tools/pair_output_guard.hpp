#pragma once

#include <string>

// Stops the command with the usage error (64) when the file a subcommand's
// -o names is one of the files of the pair folder it reads: input.txt,
// output.txt, pair.txt, rv.txt or a weight table (vesa3.res, ref10.res).
// A result written there would replace the measures or the report with
// status 0.
//   output     the -o FILE as given (a relative path from the current
//              directory); empty or "-" (standard output) is never refused
//   directory  the folder the command reads (-C DIR, "." by default)
// The same file is found by its name (the folders compared with links
// followed) and by its identity (device and inode, links followed), so that
// a link or a hard link to a pair file is refused too. A folder or file
// that does not exist is nothing to protect.
void StopIfOutputIsPairFile(const std::string& output, const std::string& directory);
