// The files of an imported pair: input.txt, pair.txt as pair.txt's reader
// reads it back, and how they are written into a pair's folder.
#include "imports/imported_pair.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "pair/pair_info.hpp"
#include "platform/directory_lock.hpp"
#include "platform/run_error.hpp"
#include "support/extended_expect.hpp"
#include "support/files.hpp"
#include "support/run_stop.hpp"

namespace {

// Follows an import from selected measures to the two files of a pair's folder. The texts are made
// first, by ObservationFileText and PairInfoText, and the latter is read back through
// ParsePairInfo to show that writer and reader agree on format and escapes. WriteImportedPair then
// puts texts into temporary folders, where the tests look at what is replaced, what is left alone
// and which status a refusal gives: 5 where existing files or a lock stand in the way, 3 for a
// path that cannot be a folder.
WdsImport ExcerptImport() {
  return ImportWdsMeasures(
      ParseWdsMeasuresFile(
          "excerpt.txt", ReadFileBytes(SourceDir() + "/tests/data/wds/wds18540+3723-excerpt.txt")),
      WdsSelection{});
}

TEST(ImportedPair, ObservationFileHoldsTheNumbersAsWritten) {
  std::vector<ImportedMeasure> measures(2);
  measures[0].epoch = "1873.44";
  measures[0].theta = "140.";
  measures[0].rho = "1.5";
  measures[1].epoch = "2015.5";
  measures[1].theta = "164.062";
  measures[1].rho = "1.58300";
  // The values stay text from file to file, so the bare point of "140." and the closing zeros of
  // "1.58300" survive; printing them again from numbers could lose both.
  EXPECT_EQ(ObservationFileText(measures), "1873.44 140. 1.5\n2015.5 164.062 1.58300\n");
  EXPECT_EQ(ObservationFileText({}), "");
  // A header comment says where the measures came from; a control
  // character of the name cannot start a line of its own.
  EXPECT_EQ(ObservationFileText(measures, "mine\n.csv"),
            "# imported by orbit-tools from mine\\x0A.csv\n1873.44 140. 1.5\n2015.5 164.062 1.58300\n");
}

TEST(ImportedPair, PairInfoOfTheExcerpt) {
  // The empty third argument lets the name come from the file: the discoverer code "BU  137AB"
  // becomes "BU 137 AB", while the discoverer line keeps its own spacing.
  const std::string text = PairInfoText(PairInfoOfWdsImport(ExcerptImport(), "excerpt.txt", {}));
  EXPECT_EQ(text,
            "# imported by orbit-tools from excerpt.txt\n"
            "name = BU 137 AB\n"
            "wds = 18540+3723\n"
            "discoverer = BU  137AB\n"
            "ra = 18 53 57.56\n"
            "dec = +37 22 49.7\n"
            "source = excerpt.txt\n"
            "\n"
            "# The published orbit of the file's ORBITAL ELEMENTS, for comparison (orbit and\n"
            "# orbit-tools do not read these lines). Units as the file gives them: P in y years,\n"
            "# d days, c centuries or h hours; a in a arcsec or m milliarcsec; T in y years or\n"
            "# d days; i, Node and omega in degrees.\n"
            "# orbit BU  137AB, reference Izm2019, grade 5 (line 45 of the file)\n"
            "#   P     = 1135.7351 y +/- 534.7085\n"
            "#   a     = 3.6143 a +/- 1.77418\n"
            "#   i     = 76.953 +/- 8.455\n"
            "#   Node  = 177.051 +/- 6.145\n"
            "#   T     = 2080.5960 y +/- 24.2257\n"
            "#   e     = 0.77425 +/- 0.20302\n"
            "#   omega = 69.393 +/- 20.210\n");
  const PairInfo info = ParsePairInfo("pair.txt", text);
  EXPECT_EQ(info.name.value(), "BU 137 AB");
  EXPECT_EQ(info.wds.value(), "18540+3723");
  EXPECT_EQ(info.discoverer.value(), "BU  137AB");
  // 18h 53m 57.56s = 283.48983333... degrees; +37 22' 49.7" = 37.38047222... degrees.
  EXPECT_EXT_NEAR(283.489833333333333333L, info.raDegrees.value(), 1e-15L);
  EXPECT_EXT_NEAR(37.380472222222222222L, info.decDegrees.value(), 1e-15L);
  EXPECT_EQ(info.source.value(), "excerpt.txt");

  // A name given by the caller replaces the one made from the discoverer code.
  const std::string named = PairInfoText(PairInfoOfWdsImport(ExcerptImport(), "x", "BU 137"));
  EXPECT_EQ(ParsePairInfo("pair.txt", named).name.value(), "BU 137");
}

TEST(ImportedPair, NoTextCanAddALineToPairInfo) {
  ImportedPairInfo info;
  // Written raw, the carriage return could end the name's line and turn the rest into a wds entry;
  // escaped as \x0D it stays within the value, so wds must be absent after reading.
  info.name = "a\rwds = 00000+0000";
  // SourceName cuts off the folder and escapes the line feed, so "hd = 1.txt" remains part of the
  // file name and does not become a key.
  info.source = SourceName("dir/wds\nhd = 1.txt");
  info.discoverer = "\xE9t\xE9";  // Latin-1, not UTF-8
  const std::string text = PairInfoText(info);
  const PairInfo read = ParsePairInfo("pair.txt", text);
  EXPECT_EQ(read.name.value(), "a\\x0Dwds = 00000+0000");
  EXPECT_FALSE(read.wds);
  EXPECT_FALSE(read.hd);
  EXPECT_EQ(read.source.value(), "wds\\x0Ahd = 1.txt");
  EXPECT_EQ(read.discoverer.value(), "\\xE9t\\xE9");
  // A value of blanks alone, which pair.txt cannot hold, is left out
  // (found by the fuzz target).
  info.source = SourceName("dir/  ");
  EXPECT_FALSE(ParsePairInfo("pair.txt", PairInfoText(info)).source);
  // UTF-8 stays as it is.
  info.name = "\xCE\xB1 Cen";
  EXPECT_EQ(ParsePairInfo("pair.txt", PairInfoText(info)).name.value(), "\xCE\xB1 Cen");
}

TEST(ImportedPair, SourceNameIsTheLastPartOfThePath) {
  // A trailing slash is dropped before the last part is taken, so "folder/" gives "folder"; the
  // root has no part to take and stays "/".
  const std::pair<const char*, const char*> kCases[] = {
      {"wds18540+3723.txt", "wds18540+3723.txt"},
      {"/data/requests/wds18540+3723.txt", "wds18540+3723.txt"},
      {"../m.csv", "m.csv"},
      {"folder/", "folder"},
      {"/", "/"},
      {"a/\x01.txt", "\\x01.txt"},
  };
  for (const auto& [path, name] : kCases) EXPECT_EQ(SourceName(path), name) << path;
}

TEST(ImportedPair, WritesTheFolderAndReplacesOnlyWhenTold) {
  const TempDir dir;
  const std::string pair = dir.File("pairs/bu137");
  // Neither pairs nor bu137 exists yet, so the writer has to create the parent folder as well.
  WriteImportedPair(pair, "1 2 3\n", "name = a\n", false);
  EXPECT_EQ(ReadFileBytes(pair + "/input.txt"), "1 2 3\n");
  EXPECT_EQ(ReadFileBytes(pair + "/pair.txt"), "name = a\n");

  // Either file present: nothing is written without `replace`.
  for (const char* present : {"input.txt", "pair.txt"}) {
    const std::string other = dir.File(std::string("only-") + present);
    std::filesystem::create_directory(other);
    WriteFileBytes(other + "/" + present, "old");
    // One existing file is enough to refuse both: the missing one is not created beside it, and
    // the old contents stay.
    EXPECT_EQ(StopOf([&] { WriteImportedPair(other, "new", "new", false); }).status,
              5);
    EXPECT_EQ(std::filesystem::directory_iterator(other)->path().filename(), present);
    EXPECT_EQ(ReadFileBytes(other + "/" + present), "old");
  }
  WriteImportedPair(pair, "4 5 6\n", "name = b\n", true);
  EXPECT_EQ(ReadFileBytes(pair + "/input.txt"), "4 5 6\n");
  EXPECT_EQ(ReadFileBytes(pair + "/pair.txt"), "name = b\n");

  // A read-only input.txt stays; a link stays a link; no temporary is left.
  chmod((pair + "/input.txt").c_str(), 0444);
  // Passing true for replace lifts the refusal for existing files, but not for a write-protected
  // one.
  EXPECT_EQ(
      StopOf([&] { WriteImportedPair(pair, "7 8 9\n", "name = c\n", true); }).status,
      5);
  EXPECT_EQ(ReadFileBytes(pair + "/input.txt"), "4 5 6\n");
  chmod((pair + "/input.txt").c_str(), 0644);
  WriteFileBytes(dir.File("measures.txt"), "old");
  std::filesystem::remove(pair + "/input.txt");
  // The link points outside the pair's folder. Renaming a new file over input.txt would destroy
  // the link, so the text has to end up in the target.
  std::filesystem::create_symlink(dir.File("measures.txt"), pair + "/input.txt");
  WriteImportedPair(pair, "7 8 9\n", "name = c\n", true);
  EXPECT_TRUE(std::filesystem::is_symlink(pair + "/input.txt"));
  EXPECT_EQ(ReadFileBytes(dir.File("measures.txt")), "7 8 9\n");
  // A temporary could be left beside the link or beside its target, so both folders are searched.
  for (const auto& entry : std::filesystem::directory_iterator(pair))
    EXPECT_EQ(entry.path().filename().string().find(".import"), std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".import"), std::string::npos);
}

TEST(ImportedPair, WaitsForNoRunOrReader) {
  const TempDir dir;
  // The lock is held for the whole test and, being declared after dir, is released before dir is
  // destroyed. An import that waited for it would hang here, so it must stop with 5 instead.
  const DirectoryLock reader(dir.path(), LockMode::kShared);
  EXPECT_EQ(
      StopOf([&] { WriteImportedPair(dir.path(), "1 2 3\n", "", false); }).status, 5);
  EXPECT_FALSE(FileExists(dir.File("input.txt")));
}

TEST(ImportedPair, AFileInThePlaceOfTheFolderStops) {
  const TempDir dir;
  WriteFileBytes(dir.File("plain"), "");
  // First a plain file stands where a parent folder is needed, then where the pair's folder itself
  // should be.
  EXPECT_EQ(StopOf([&] {
              WriteImportedPair(dir.File("plain/pair"), "", "", false);
            }).status,
            3);
  EXPECT_EQ(
      StopOf([&] { WriteImportedPair(dir.File("plain"), "", "", false); }).status, 3);
}

}  // namespace
