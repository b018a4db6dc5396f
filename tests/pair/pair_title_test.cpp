#include "pair/pair_title.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/files.hpp"

namespace {

TEST(PairTitle, TheNameTheDesignationsOrTheFolder) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("hip96576").c_str(), 0755), 0);
  const PairFolder folder{dir.File("hip96576")};
  const struct {
    const char* pairTxt;  // nullptr: none
    const char* title;
  } kCases[] = {
      {"name = GJ 765.2\nwds = 19464+3344\n", "GJ 765.2"},
      {"discoverer = BU  137AB\nwds = 19464+3344\n", "BU  137AB = WDS 19464+3344"},
      {"wds = 19464+3344\n", "WDS 19464+3344"},
      {"discoverer = MLR 224\n", "MLR 224"},
      {"hip = 96576\n", "hip96576"},
      {nullptr, "hip96576"},
  };
  for (const auto& c : kCases) {
    const PairInfo info = c.pairTxt ? ParsePairInfo("pair.txt", c.pairTxt) : PairInfo{};
    EXPECT_EQ(PairTitle(info, folder), c.title);
  }
}

}  // namespace
