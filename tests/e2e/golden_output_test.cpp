// The report of every pair in examples/ against the report kept for it in
// tests/golden/<pair>/output.txt, byte for byte, on one thread and on three
// (ORBIT_THREADS): the threads change no decision of the search, so the
// report is the same. The kept reports were written by the program itself
// (bench/run-examples.sh --write-golden); they pin the numbers down so that a
// change meant to leave them alone (a faster evaluation of the same
// operations, say) is shown to do so. bench/run-examples.sh --threads
// compares them on more numbers of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "support/example_folders.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"

namespace {

namespace fs = std::filesystem;

// The first line where two texts differ, for a readable failure.
std::string FirstDifference(const std::string& want, const std::string& got) {
  std::size_t line = 1;
  std::size_t start = 0;
  const std::size_t n = std::min(want.size(), got.size());
  for (std::size_t k = 0; k < n && want[k] == got[k]; ++k)
    if (want[k] == '\n') {
      ++line;
      start = k + 1;
    }
  const auto lineAt = [start](const std::string& s) {
    return s.substr(start, s.find('\n', start) - start);
  };
  return "line " + std::to_string(line) + "\n  want: " + lineAt(want) + "\n  got:  " + lineAt(got);
}

class GoldenOutput : public testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(GoldenOutput, ReportIsTheKeptOne) {
  const std::string& name = std::get<0>(GetParam());
  const int threads = std::get<1>(GetParam());
  const std::string golden = GoldenDir() + "/" + name + "/output.txt";
  ASSERT_TRUE(FileExists(golden)) << "no kept report " << golden;
  TempDir dir;
  CopyExampleFolder(name, dir.path(), false);
  const ProgramResult run =
      RunOrbit(dir.path(), std::nullopt, 600, {"ORBIT_THREADS=" + std::to_string(threads)});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string want = ReadFileBytes(golden);
  const std::string got = ReadFileBytes(dir.File("output.txt"));
  EXPECT_TRUE(want == got) << name << " on " << threads << " threads: "
                            << FirstDifference(want, got);
}

std::string TestName(const testing::TestParamInfo<std::tuple<std::string, int>>& info) {
  return TestNameOf(std::get<0>(info.param)) + "_threads_" +
         std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenOutput,
                         testing::Combine(testing::ValuesIn(ExampleFolderNames()),
                                          testing::Values(1, 3)),
                         TestName);

// Every kept report belongs to an example, so none is left behind unchecked.
TEST(GoldenOutputFiles, EachBelongsToAnExample) {
  const std::vector<std::string> names = ExampleFolderNames();
  EXPECT_GE(names.size(), 7u);
  for (const fs::directory_entry& entry : fs::directory_iterator(GoldenDir())) {
    if (!entry.is_directory()) continue;
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(std::find(names.begin(), names.end(), name) != names.end())
        << "kept report without an example: " << name;
  }
}

}  // namespace
