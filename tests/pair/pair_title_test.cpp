/*
 * Checks which source a title is taken from and how odd bytes in it are shown. A name wins over
 * the designations; discoverer and WDS are joined by " = " when both exist, and the folder's name
 * is the last resort. A hip number alone does not make a title.
 */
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
    // A null text stands for a pair without a pair.txt.
    const PairInfo info = c.pairTxt ? ParsePairInfo("pair.txt", c.pairTxt) : PairInfo{};
    EXPECT_EQ(PairTitle(info, folder), c.title);
  }
}

TEST(PairTitle, AFolderNameOfAnyBytesUnderTheRuleOfTheOutputs) {
  const struct {
    const char* folder;
    const char* title;
  } kCases[] = {
      {"x\xE9y", "x\xC3\xA9y"},             // not UTF-8: read as Latin-1
      {"a\x1B]0;t\x07", "a\\x1B]0;t\\x07"},  // a terminal's escape shown escaped
      {"n\xEF\xBF\xBE", "n\\xEF\\xBF\\xBE"},  // U+FFFE
  };
  // These folders are not created: the title comes from the path alone.
  for (const auto& c : kCases)
    EXPECT_EQ(PairTitle(PairInfo{}, PairFolder{std::string("/p/") + c.folder}), c.title);
}

}  // namespace
