/*
 * Checks how seconds become a UTC calendar time, how a file's modification time and a folder's
 * name are found, and how a result file is replaced. The tests that touch the disk each build
 * their own TempDir, so they share no state and run in any order. Refusals arrive as RunStop,
 * whose status and message are compared.
 */
#include "platform/file_facts.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "platform/result_file.hpp"
#include "platform/run_error.hpp"
#include "support/files.hpp"

namespace {

TEST(FileFacts, UtcTimeOfSeconds) {
  const struct {
    std::int64_t seconds;
    UtcTime time;
  } kCases[] = {
      {0, {1970, 1, 1, 0, 0, 0}},
      {951782400, {2000, 2, 29, 0, 0, 0}},          // a leap day
      {1766402103, {2025, 12, 22, 11, 15, 3}},
      {-86400, {1969, 12, 31, 0, 0, 0}},
  };
  for (const auto& c : kCases) {
    const UtcTime t = UtcTimeOf(c.seconds);
    EXPECT_EQ(t.year, c.time.year) << c.seconds;
    EXPECT_EQ(t.month, c.time.month) << c.seconds;
    EXPECT_EQ(t.day, c.time.day) << c.seconds;
    EXPECT_EQ(t.hour, c.time.hour) << c.seconds;
    EXPECT_EQ(t.minute, c.time.minute) << c.seconds;
    EXPECT_EQ(t.second, c.time.second) << c.seconds;
  }
}

TEST(FileFacts, TheModificationTimeOfAFile) {
  TempDir dir;
  WriteFileBytes(dir.File("output.txt"), "x");
  // The first entry is the access time and the second the modification time. They differ so that
  // reading the wrong one shows, and the half second must be dropped, not rounded up.
  const timespec times[2] = {{1000, 0}, {1766402103, 500000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.File("output.txt").c_str(), times, 0), 0);
  EXPECT_EQ(ModificationTime(dir.File("output.txt")), 1766402103);
  try {
    ModificationTime(dir.File("missing"));
    ADD_FAILURE() << "a missing file has no time";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 2);
    EXPECT_EQ(stop.message(), "Runtime error 2: file not found: " + dir.File("missing") +
                                  " (examining: No such file or directory)");
  }
}

TEST(FileFacts, TheNameOfADirectory) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("gj765.2").c_str(), 0755), 0);
  EXPECT_EQ(DirectoryName(dir.File("gj765.2")), "gj765.2");
  EXPECT_EQ(DirectoryName(dir.File("gj765.2") + "/"), "gj765.2");
  EXPECT_EQ(DirectoryName(dir.File("gj765.2") + "/."), "gj765.2");
  EXPECT_EQ(DirectoryName("/"), "/");
  // This folder does not exist, so its name must come from the path's text alone.
  EXPECT_EQ(DirectoryName(dir.File("not/there/")), "there");
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  const std::string cwd = here;
  // The root has no name after its last slash, so substr would give an empty string there.
  EXPECT_EQ(DirectoryName("."), cwd == "/" ? "/" : cwd.substr(cwd.rfind('/') + 1));
}

TEST(ResultFile, ReplacesTheFileWholeAndNeverWritesThroughALink) {
  TempDir dir;
  WriteResultFile(dir.File("orbit.svg"), "first\n");
  EXPECT_EQ(ReadFileBytes(dir.File("orbit.svg")), "first\n");
  // These bits must survive the second write, although the content is replaced.
  ASSERT_EQ(chmod(dir.File("orbit.svg").c_str(), 0640), 0);
  WriteResultFile(dir.File("orbit.svg"), "second\n");
  EXPECT_EQ(ReadFileBytes(dir.File("orbit.svg")), "second\n");
  struct stat status {};
  ASSERT_EQ(stat(dir.File("orbit.svg").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u) << "the file keeps its permission bits";

  // A link planted in the result's place, to an existing file and to none.
  WriteFileBytes(dir.File("precious"), "keep me\n");
  // The link's target is relative, so it is resolved in the temporary folder.
  ASSERT_EQ(symlink("precious", dir.File("link.svg").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", dir.File("dangling.svg").c_str()), 0);
  for (const char* name : {"link.svg", "dangling.svg"}) {
    try {
      WriteResultFile(dir.File(name), "through the link\n");
      ADD_FAILURE() << name << " was written through";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.status(), 5) << name;
      EXPECT_NE(stop.message().find(dir.File(name) + " is a symbolic link"), std::string::npos)
          << stop.message();
    }
    struct stat link {};
    // lstat examines the link itself; stat would follow it and fail on the dangling one.
    ASSERT_EQ(lstat(dir.File(name).c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode)) << name << " stays a link";
  }
  EXPECT_EQ(ReadFileBytes(dir.File("precious")), "keep me\n");
  EXPECT_FALSE(FileExists(dir.File("nowhere")));

  // A link or a hard link planted as the temporary: neither is written through.
  ASSERT_EQ(symlink("precious", dir.File("index.html.partial").c_str()), 0);
  EXPECT_THROW(WriteResultFile(dir.File("index.html"), "x"), RunStop);
  // A hard link shares its data with "precious", so emptying and refilling the existing temporary
  // would destroy that file. The write must succeed on a new file instead.
  ASSERT_EQ(link(dir.File("precious").c_str(), dir.File("summary.csv.partial").c_str()), 0);
  WriteResultFile(dir.File("summary.csv"), "new\n");
  EXPECT_EQ(ReadFileBytes(dir.File("summary.csv")), "new\n");
  EXPECT_EQ(ReadFileBytes(dir.File("precious")), "keep me\n");

  ASSERT_EQ(mkdir(dir.File("a-directory").c_str(), 0755), 0);
  EXPECT_THROW(WriteResultFile(dir.File("a-directory"), "x"), RunStop);
  // A refused write must clear its temporary away.
  EXPECT_FALSE(FileExists(dir.File("a-directory.partial")));
}

}  // namespace
