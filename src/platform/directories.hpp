#pragma once

#include <string>

// Folders and names in them.

// Makes a folder and whichever of its parents are missing (mode 0777 less
// the umask). An existing folder is left as it is. A part of the path that
// exists but is no folder, and any other failure, stop the run with the
// error of the failing step, naming that part.
void MakeDirectories(const std::string& path);

// True when the name exists in its folder as anything at all: a file, a
// folder, a special file, or a symbolic link (a dangling one included).
bool NameExists(const std::string& path);
