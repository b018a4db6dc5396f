/*
 * Checks that a group of files is replaced as a whole or left as it was. One test sends the same
 * new contents through two refused attempts and then a successful one, and removes the cause of
 * each refusal before going on.
 */
#include "platform/files_together.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/run_error.hpp"
#include "support/files.hpp"

namespace {

// Every file is new, or (when one temporary cannot be made) every file is
// old and no temporary is left.
TEST(FilesTogether, AllReplacedOrNone) {
  TempDir dir;
  const char* kNames[] = {"pair.txt", "input.txt", "vesa3.res"};
  for (const char* name : kNames) WriteFileBytes(dir.File(name), std::string("old ") + name);
  std::vector<FileContent> files;
  for (const char* name : kNames) files.push_back({dir.File(name), std::string("new ") + name});

  // A folder under the temporary's name keeps the third file's temporary from being made.
  ASSERT_EQ(mkdir(dir.File("vesa3.res.import").c_str(), 0755), 0);
  EXPECT_THROW(ReplaceFilesTogether(files, ".import", "it is replaced"), RunStop);
  for (const char* name : kNames) {
    EXPECT_EQ(ReadFileBytes(dir.File(name)), std::string("old ") + name);
    // The third name is left out because the test itself put a folder there.
    if (std::string(name) != "vesa3.res") {
      EXPECT_FALSE(FileExists(dir.File(std::string(name) + ".import"))) << name;
    }
  }
  ASSERT_EQ(rmdir(dir.File("vesa3.res.import").c_str()), 0);

  // Renaming over a file needs no write permission on that file, so a bare rename would let this
  // pass.
  ASSERT_EQ(chmod(dir.File("vesa3.res").c_str(), 0444), 0);
  try {
    ReplaceFilesTogether(files, ".import", "it is replaced");
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 5);
    EXPECT_NE(stop.message().find("vesa3.res is read-only; it is replaced"), std::string::npos)
        << stop.message();
  }
  for (const char* name : kNames) {
    EXPECT_EQ(ReadFileBytes(dir.File(name)), std::string("old ") + name);
  }
  // Makes the file writable again and sets the bits that the last check looks for.
  ASSERT_EQ(chmod(dir.File("vesa3.res").c_str(), 0640), 0);

  ReplaceFilesTogether(files, ".import", "it is replaced");
  for (const char* name : kNames) {
    EXPECT_EQ(ReadFileBytes(dir.File(name)), std::string("new ") + name);
    EXPECT_FALSE(FileExists(dir.File(std::string(name) + ".import"))) << name;
  }
  struct stat status {};
  ASSERT_EQ(stat(dir.File("vesa3.res").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u) << "a file keeps its permission bits";
}

}  // namespace
