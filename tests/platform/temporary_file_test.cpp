/*
 * Exercises a file that is written under a temporary name and then renamed over its target. Text
 * goes in through writer(), and Replace puts it in place, keeping the target's permission bits.
 * Until then the target is untouched. A temporary that is never used, or whose replacement is
 * refused, disappears with its object.
 */
#include "platform/temporary_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/run_error.hpp"
#include "support/call_journal.hpp"
#include "support/files.hpp"

namespace {

// Masks off the file type and keeps the permission bits. If stat fails, the test is marked as
// failed and the zeroed status gives 0.
mode_t PermissionsOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST(TemporaryFile, ReplacesItsTargetKeepingThePermissions) {
  TempDir dir;
  const std::string target = dir.File("output.txt");
  WriteFileBytes(target, "old");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  TemporaryFile temporary(dir.File("output.txt.partial"));
  temporary.writer().Write("new");
  // Until the replacement the target is the old file.
  EXPECT_EQ(ReadFileBytes(target), "old");
  temporary.Replace(target, "why");
  EXPECT_EQ(ReadFileBytes(target), "new");
  EXPECT_EQ(PermissionsOf(target), 0640u);
  EXPECT_FALSE(FileExists(dir.File("output.txt.partial")));
}

// A power loss right after the replacement must not leave an empty file:
// the bytes are on the disk before the rename, the rename before the end.
TEST(TemporaryFile, TheReplacementIsDurable) {
  TempDir dir;
  // The journal reports resolved paths, so the folder is resolved before comparing.
  const std::string real = std::filesystem::canonical(dir.path()).string();
  TemporaryFile temporary(dir.File("t"));
  temporary.writer().Write("bytes");
  // Starts after the text was written, so the list holds just the calls made from Replace onwards.
  // Syncing the folder last is what makes the rename itself durable.
  CallJournal journal;
  temporary.Replace(dir.File("target"), "why");
  EXPECT_EQ(journal.calls(),
            (std::vector<std::string>{"fsync " + real + "/t",
                                      "rename " + real + "/t " + real + "/target",
                                      "fsync " + real}));
}

TEST(TemporaryFile, ANewTargetIsCreated) {
  TempDir dir;
  TemporaryFile temporary(dir.File("t"));
  temporary.writer().WriteLine("line");
  temporary.Replace(dir.File("new.txt"), "why");
  EXPECT_EQ(ReadFileBytes(dir.File("new.txt")), "line\n");
  EXPECT_FALSE(FileExists(dir.File("t")));
}

TEST(TemporaryFile, GoesAwayWhenNotUsed) {
  TempDir dir;
  {
    TemporaryFile temporary(dir.File("t"));
    temporary.writer().Write("half a report");
    EXPECT_TRUE(FileExists(dir.File("t")));
  }
  EXPECT_FALSE(FileExists(dir.File("t")));
  // Remove deletes the file at once; the destructor still runs at the end of the test and meets a
  // name that is already gone.
  TemporaryFile removed(dir.File("u"));
  removed.Remove();
  EXPECT_FALSE(FileExists(dir.File("u")));
}

// A rename ignores the mode of the file it replaces; the replacement does
// not, for the superuser neither.
TEST(TemporaryFile, AReadOnlyTargetStaysAsItWas) {
  TempDir dir;
  const std::string target = dir.File("output.txt");
  WriteFileBytes(target, "kept");
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  {
    // The block ends the temporary's life before the checks below, which expect both the old
    // contents and no leftover file.
    TemporaryFile temporary(dir.File("output.txt.partial"));
    temporary.writer().Write("new");
    try {
      temporary.Replace(target, "the report replaces it");
      FAIL() << "replaced";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.message(), "Runtime error 5: file access denied: " + target +
                                    " is read-only; the report replaces it");
    }
  }
  EXPECT_EQ(ReadFileBytes(target), "kept");
  EXPECT_FALSE(FileExists(dir.File("output.txt.partial")));
}

TEST(TemporaryFile, ALinkInItsPlaceIsNotFollowed) {
  TempDir dir;
  WriteFileBytes(dir.File("elsewhere"), "keep");
  ASSERT_EQ(symlink(dir.File("elsewhere").c_str(), dir.File("t").c_str()), 0);
  // Opening through the link would overwrite the file it points to, so the constructor has to stop
  // instead.
  EXPECT_THROW(TemporaryFile(dir.File("t")), RunStop);
  EXPECT_EQ(ReadFileBytes(dir.File("elsewhere")), "keep");
}

}  // namespace
