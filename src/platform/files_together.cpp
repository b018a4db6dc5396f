/*
 * Replaces several files in three passes: write the temporaries, make each ready, then rename them
 * in the given order, with a directory sync at the end.
 */
#include "platform/files_together.hpp"

#include <memory>

#include "platform/byte_file.hpp"
#include "platform/file_checks.hpp"
#include "platform/temporary_file.hpp"

void ReplaceFilesTogether(const std::vector<FileContent>& files, const std::string& suffix,
                          std::string_view why) {
  std::vector<std::unique_ptr<TemporaryFile>> temporaries;
  temporaries.reserve(files.size());
  for (const FileContent& file : files) {
    // Checked before this file's temporary is made; no rename has happened yet, so a stop here
    // leaves the old files in place.
    StopUnlessReplaceable(file.path, why);
    temporaries.push_back(std::make_unique<TemporaryFile>(file.path + suffix));
    temporaries.back()->writer().Write(file.bytes);
  }
  for (std::size_t k = 0; k < files.size(); ++k) temporaries[k]->MakeReady(files[k].path, why);
  // Nothing between the renames that could fail or wait.
  for (std::size_t k = 0; k < files.size(); ++k) temporaries[k]->RenameOver(files[k].path);
  // Runs once per file, so a directory holding two of them is synced twice.
  for (const FileContent& file : files) SyncDirectoryOf(file.path);
}
