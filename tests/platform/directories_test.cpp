// Folders made with their parents, and names that exist as anything at all.
#include "platform/directories.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/run_error.hpp"
#include "support/files.hpp"
#include "support/run_stop.hpp"

namespace {

// Runs MakeDirectories and turns its outcome into a number: 0 when it returned normally, otherwise
// the status of the stop.
int StatusOf(const std::string& path) {
  return StopOf([&] { MakeDirectories(path); }).status;
}

TEST(Directories, MakesAFolderWithItsParents) {
  const TempDir dir;
  EXPECT_EQ(StatusOf(dir.File("a/b//c/")), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("a/b/c")));
  EXPECT_EQ(StatusOf(dir.File("a/b/c")), 0);  // there already
  EXPECT_EQ(StatusOf("."), 0);

  WriteFileBytes(dir.File("file"), "");
  // A regular file in the way is status 3, whether it is the last name or a parent.
  EXPECT_EQ(StatusOf(dir.File("file")), 3);
  EXPECT_EQ(StatusOf(dir.File("file/d")), 3);
  if (geteuid() != 0) {  // the superuser writes anywhere
    // Without write permission on the parent the new folder is refused with 5. The mode is put
    // back so that an ordinary user can delete the tree.
    chmod(dir.File("a").c_str(), 0555);
    EXPECT_EQ(StatusOf(dir.File("a/x")), 5);
    chmod(dir.File("a").c_str(), 0755);
  }
}

TEST(Directories, ANameExistsAsAnything) {
  const TempDir dir;
  EXPECT_FALSE(NameExists(dir.File("input.txt")));
  // The link's target does not exist, so a test that followed links would answer no.
  std::filesystem::create_symlink(dir.File("nowhere"), dir.File("input.txt"));
  EXPECT_TRUE(NameExists(dir.File("input.txt")));  // a dangling link
  EXPECT_TRUE(NameExists(dir.path()));
}

}  // namespace
