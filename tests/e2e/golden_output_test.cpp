// The report of every pair in examples/ against the report kept for it in
// tests/golden/<pair>/output.txt, byte for byte. The kept reports were
// written by the program itself (bench/run-examples.sh --write-golden); they
// pin the numbers down so that a change meant to leave them alone (a faster
// evaluation of the same operations, say) is shown to do so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/program_run.hpp"

namespace {

namespace fs = std::filesystem;

// Every folder of examples/ that holds an input.txt, sorted by name.
std::vector<std::string> ExampleNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(SourceDir() + "/examples"))
    if (entry.is_directory() && fs::exists(entry.path() / "input.txt"))
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string GoldenDir() { return SourceDir() + "/tests/golden"; }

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

class GoldenOutput : public testing::TestWithParam<std::string> {};

TEST_P(GoldenOutput, ReportIsTheKeptOne) {
  const std::string& name = GetParam();
  const std::string source = SourceDir() + "/examples/" + name;
  const std::string golden = GoldenDir() + "/" + name + "/output.txt";
  ASSERT_TRUE(FileExists(golden)) << "no kept report " << golden;
  TempDir dir;
  for (const char* file : {"input.txt", "vesa3.res", "ref10.res"})
    if (FileExists(source + "/" + file))
      WriteFileBytes(dir.File(file), ReadFileBytes(source + "/" + file));
  const ProgramResult run = RunOrbit(dir.path());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string want = ReadFileBytes(golden);
  const std::string got = ReadFileBytes(dir.File("output.txt"));
  EXPECT_TRUE(want == got) << name << ": " << FirstDifference(want, got);
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string s = info.param;
  std::replace_if(
      s.begin(), s.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return s;
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenOutput, testing::ValuesIn(ExampleNames()), TestName);

// Every kept report belongs to an example, so none is left behind unchecked.
TEST(GoldenOutputFiles, EachBelongsToAnExample) {
  const std::vector<std::string> names = ExampleNames();
  EXPECT_GE(names.size(), 7u);
  for (const fs::directory_entry& entry : fs::directory_iterator(GoldenDir())) {
    if (!entry.is_directory()) continue;
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(std::find(names.begin(), names.end(), name) != names.end())
        << "kept report without an example: " << name;
  }
}

}  // namespace
