#pragma once

#include <string>
#include <string_view>
#include <vector>

// A file and the whole of its new content.
struct FileContent {
  std::string path;   // symbolic links already followed, as the caller wants
  std::string bytes;
};

// Replaces a set of files that belong together (the measures and the facts
// of one pair) as nearly in one step as renames can: each is written in
// full to a temporary beside it ("<path><suffix>", made afresh), and only
// when all are written and on the disk are they renamed over their files,
// one rename after the other, the directories synced after the last. A
// failure before the renames (a read-only file, one whose temporary cannot
// be made, a full disk) stops the run with that file's error and leaves
// every old file as it was, the temporaries removed. Only a kill between
// two renames can leave some files old and some new.
//   files   the files, in the order they are renamed
//   suffix  of the temporaries' names (".import")
//   why     completes the message of a read-only file (see TemporaryFile)
void ReplaceFilesTogether(const std::vector<FileContent>& files, const std::string& suffix,
                          std::string_view why);
