// orbit-tools import --force replaces the pair's files together: new
// measures never stand beside an old pair.txt, nor the other way round.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/files.hpp"
#include "support/program_run.hpp"

namespace {

std::string MeasuresFileExcerpt() { return SourceDir() + "/tests/data/wds/wds18540+3723-excerpt.txt"; }

// An import that cannot make one of the two files replaces neither.
TEST(ImportCommand, ReplacesBothFilesOrNeither) {
  const TempDir dir;
  const std::string measures = "2000 10 1\n2001 11 1\n2002 12 1\n";
  const std::string pair = "# the old pair\nname = old\n";
  const std::string blocked[] = {"input.txt.import", "pair.txt.import"};
  for (const std::string& name : blocked) {
    WriteFileBytes(dir.File("input.txt"), measures);
    WriteFileBytes(dir.File("pair.txt"), pair);
    ASSERT_EQ(mkdir(dir.File(name).c_str(), 0755), 0);
    const ProgramResult r =
        RunOrbitTools({"import", "wds", MeasuresFileExcerpt(), "-o", ".", "--force"}, dir.path());
    EXPECT_EQ(r.exitStatus, 5) << name << ": " << r.err;
    EXPECT_NE(r.err.find(name + " (creating: Is a directory)"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), measures) << name;
    EXPECT_EQ(ReadFileBytes(dir.File("pair.txt")), pair) << name;
    EXPECT_FALSE(FileExists(dir.File(name == blocked[0] ? blocked[1] : blocked[0])))
        << "the other temporary is removed";
    ASSERT_EQ(rmdir(dir.File(name).c_str()), 0);
  }
  // A read-only input.txt: pair.txt is not replaced either.
  ASSERT_EQ(chmod(dir.File("input.txt").c_str(), 0444), 0);
  const ProgramResult r =
      RunOrbitTools({"import", "wds", MeasuresFileExcerpt(), "-o", ".", "--force"}, dir.path());
  EXPECT_EQ(r.exitStatus, 5) << r.err;
  EXPECT_NE(r.err.find("input.txt is read-only"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFileBytes(dir.File("pair.txt")), pair);
  EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), measures);
}

}  // namespace
