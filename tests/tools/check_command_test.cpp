// orbit-tools check, run as the user runs it: the listing of a table of
// input files, its verdict and its status.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/directory_lock.hpp"
#include "support/example_folders.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/readme_blocks.hpp"

namespace {

// The note for a folder without weight tables. This string and kFour must stay above kCases, which
// joins them: globals of one source file that are built at start-up are built in the order of
// their definition.
const std::string kNoTables = "vesa3.res: note: not found, so every measure has the weight 1\n";
// Holds three measures, so a case adds a line to reach the 4 an orbit needs. Some cases cut it by
// byte offsets: the first line is bytes 0 to 20, the second 21 to 39 plus its line end, and the
// third starts at 41. Changing the number of digits here breaks those cuts.
const std::string kFour = "1993.351 151.7 0.035\n1993.844 264.7 0.05\n1994.713 285.1 0.129\n";

// One input folder and what check must answer for it. The two weight tables default to empty, so a
// case that needs neither leaves them out.
struct CheckCase {
  const char* what;
  std::string input;
  std::string listing;  // standard output, whole
  // 1 as soon as the listing holds a warning, 0 when it holds notes only.
  int status;
  std::string vesa3 = {};  // written when not empty
  std::string ref10 = {};
};

const CheckCase kCases[] = {
    {"a line of two numbers takes rho from the next line",
     kFour.substr(0, 21) +
         "1993.844 264.7\n1994.713 285.1 0.129\n1997.789 303.0 0.166\n1997.8 303.3 0.166\n",
     "input.txt:2: warning: only 2 numbers on the line; the reader would take rho from the next "
     "number (1994.713 on line 3) and skip the rest of line 3\n"
     "input.txt: note: 4 measures\n" +
         kNoTables + "verdict: 1 warning in 4 measures\n",
     1},
    {"the last line without rho", kFour + "1997.789 303.0\n",
     "input.txt:4: warning: only 2 numbers on the line; the reader would reach the end of the "
     "file, where a missing number reads as 0 (rho)\n"
     "input.txt: note: 4 measures\n" +
         kNoTables + "verdict: 1 warning in 4 measures\n",
     1},
    {"the last two lines hold one number each", kFour + "1996\n153\n",
     "input.txt:4: warning: only 1 number on the line; the reader would take theta from 153 on "
     "line 5, then reach the end of the file, where a missing number reads as 0 (rho)\n"
     "input.txt: note: 4 measures\n" +
         kNoTables + "verdict: 1 warning in 4 measures\n",
     1},
    {"comment lines and reference codes as a run reads them",
     "# measures of the pair\n" + kFour.substr(0, 21) + "# a comment inside the list\n" +
         kFour.substr(21, 19) + " WSI  # two nights\n" + kFour.substr(41) +
         "1997.789 303.0 0.166 Hei1994a\n# the end\n",
     "input.txt: note: 4 measures\n" + kNoTables + "verdict: no problems found in 4 measures\n",
     0},
    {"a reference code a run cannot take", kFour + "1997.789 303.0 0.166 AVeryLongCode\n",
     "input.txt:4: warning: the reference code \"AVeryLongCode\" after rho is longer than 8 "
     "characters (a run stops here; a remark after rho starts with \"#\")\n"
     "verdict: 1 warning in 4 measures\n",
     1},
    {"a line of one number", "1993.351\n151.7 0.035\n" + kFour.substr(21) + "1997.789 303.0 0.1\n",
     "input.txt:1: warning: only 1 number on the line; the reader would take theta and rho from "
     "the next numbers (151.7 on line 2, 0.035 on line 2) and skip the rest of line 2\n"
     "input.txt: note: 4 measures\n" +
         kNoTables + "verdict: 1 warning in 4 measures\n",
     1},
    {"tokens that are not numbers; text after rho is no problem",
     "1993.351 151.7 0.035\n19x3.844 264.7 0.05 remark\n1994.713 285,1 0.129\n1997.789 303.0 0.1\n",
     "input.txt:2: warning: \"19x3.844\" is not a number (the epoch is expected; a run stops "
     "here)\n"
     "input.txt:3: warning: \"285,1\" is not a number (theta is expected; a run stops here)\n"
     "verdict: 2 warnings in 4 measures\n",
     1},
    {"numbers beyond the bound of a measure", kFour + "1997.789 303.0 1e10\n-2e9 0 1\n",
     "input.txt:4: warning: rho 1e10 is beyond 1000000000 in magnitude, more than any measure (a "
     "run stops here)\n"
     "input.txt:5: warning: the epoch -2e9 is beyond 1000000000 in magnitude, more than any "
     "measure (a run stops here)\n"
     "verdict: 2 warnings in 5 measures\n",
     1},
    {"a NUL inside a number, which a run reads as a blank",
     kFour + "1997.789 303.0 0.1" + std::string(1, '\0') + "66\n",
     "input.txt:4: warning: a control byte (\\x00 at column 19) inside the line: a run reads it "
     "as a blank between numbers, so one inside a number splits it in two\n"
     "input.txt: note: 4 measures\n" +
         kNoTables + "verdict: 1 warning in 4 measures\n",
     1},
    {"control bytes between the numbers of a line",
     kFour + "1997.789\x0B"
             "303.0\x1B 0.166\n",
     "input.txt:4: warning: 2 control bytes (\\x0B at column 9, \\x1B at column 15) inside the "
     "line: a run reads it as a blank between numbers, so one inside a number splits it in two\n"
     "input.txt: note: 4 measures\n" +
         kNoTables + "verdict: 1 warning in 4 measures\n",
     1},
    {"a byte-order mark", "\xEF\xBB\xBF" + kFour + "1997.789 303.0 0.1\n",
     "input.txt:1: warning: the file starts with a UTF-8 byte-order mark (bytes EF BB BF); save "
     "it as plain text without one (a run stops here)\n"
     "verdict: 1 warning in 4 measures\n",
     1},
    {"values out of range",
     "1993.351 151.7 0\n1993.844 364.7 0.05\n199.713 285.1 0.129\n1997.789 -3.0 -0.1\n2300 360 1\n",
     "input.txt:1: warning: rho = 0 is not above 0\n"
     "input.txt:2: warning: theta = 364.7 outside [0, 360) degrees\n"
     "input.txt:3: warning: epoch 199.713 outside 1600 ... 2300 (a decimal year is expected)\n"
     "input.txt:4: warning: theta = -3.0 outside [0, 360) degrees\n"
     "input.txt:4: warning: rho = -0.1 is not above 0\n"
     "input.txt:5: warning: theta = 360 outside [0, 360) degrees\n"
     "input.txt: note: 5 measures\n" +
         kNoTables + "verdict: 6 warnings in 5 measures\n",
     1},
    {"milliarcseconds",
     "1993.351 151.7 35\n1993.844 264.7 52\n1994.713 285.1 20.5\n1997.789 303.0 166\n",
     "input.txt: warning: every separation exceeds 20 arcsec (the smallest is 20.5): likely "
     "milliarcseconds, where arcseconds are expected\n"
     "input.txt: note: 4 measures\n" +
         kNoTables + "verdict: 1 warning in 4 measures\n",
     1},
    {"one epoch",
     "2000.5 151.7 0.035\n2000.5 264.7 0.05\n2000.50 285.1 0.129\n2000.5 303.0 0.166\n",
     "input.txt: warning: all measures have the same epoch, 2000.5: no motion to fit an orbit to\n"
     "input.txt: note: 4 measures\n" +
         kNoTables + "verdict: 1 warning in 4 measures\n",
     1},
    {"one position",
     "2000.5 151.7 0.035\n2001.5 151.7 0.035\n2002.5 151.7 0.035\n2003.5 151.7 0.035\n",
     "input.txt: warning: all measures have the same position (theta 151.7, rho 0.035): no motion "
     "to fit an orbit to\n"
     "input.txt: note: 4 measures\n" +
         kNoTables + "verdict: 1 warning in 4 measures\n",
     1},
    {"a duplicate line, written otherwise",
     "2000.5 151.7 0.035\n2001.5 152.7 0.036\n2000.50 151.70 0.0350\n2003.5 154.7 0.036\n",
     "input.txt:3: warning: the same measure as line 1 (a duplicate line?)\n"
     "input.txt: note: 4 measures\n" +
         kNoTables + "verdict: 1 warning in 4 measures\n",
     1},
    {"too few measures", "2000.5 151.7 0.035\n2001.5 151.7 0.036\n",
     "input.txt: warning: only 2 measures: an orbit needs at least 4, and a run computes none\n"
     "input.txt: note: 2 measures\n"
     "vesa3.res: note: a run with fewer than 4 measures reads no weights\n"
     "verdict: 1 warning in 2 measures\n",
     1},
    {"an empty file", "\n\n",
     "input.txt: warning: no measures: an orbit needs at least 4, and a run computes none\n"
     "vesa3.res: note: a run with fewer than 4 measures reads no weights\n"
     "verdict: 1 warning in 0 measures\n",
     1},
    {"weight tables", kFour + "2003.5 154.7 0.036\n",
     "input.txt: note: 4 measures\n"
     "vesa3.res: note: read with ref10.res: input.txt holds no reference codes, so every measure "
     "carries the code -------- and gets the same weight; scaled to a mean of 1, every weight is "
     "1\n"
     "verdict: no problems found in 4 measures\n",
     0, "allmal  1   0  0.0  0.010\n", "--------  1\n"},
    {"ref10.res alone", kFour + "2003.5 154.7 0.036\n",
     "input.txt: note: 4 measures\n"
     "vesa3.res: note: not found, so every measure has the weight 1 (ref10.res is read only "
     "beside it)\n"
     "verdict: no problems found in 4 measures\n",
     0, "", "--------  1\n"},
};

TEST(CheckCommand, ATableOfInputFiles) {
  for (const CheckCase& c : kCases) {
    TempDir dir;
    WriteFileBytes(dir.File("input.txt"), c.input);
    // An empty string means no file at all. The note on the weights depends on which tables exist,
    // so an empty file would be a different case.
    if (!c.vesa3.empty()) WriteFileBytes(dir.File("vesa3.res"), c.vesa3);
    if (!c.ref10.empty()) WriteFileBytes(dir.File("ref10.res"), c.ref10);
    // The folder is the working directory, so the listing names plain input.txt; with -C and a
    // path it names the full path, as the next test expects.
    const ProgramResult r = RunOrbitTools({"check"}, dir.path());
    EXPECT_EQ(r.exitStatus, c.status) << c.what;
    // Compared whole, so a reworded, added or reordered message fails. Warnings belong to standard
    // output; standard error stays empty even when the status is 1.
    EXPECT_EQ(r.out, c.listing) << c.what;
    EXPECT_EQ(r.err, "") << c.what;
  }
}

TEST(CheckCommand, EveryExampleIsCleanAndLeftAsItWas) {
  for (const std::string& name : ExampleFolderNames()) {
    TempDir dir;
    CopyExampleFolder(name, dir.path(), false);
    // Kept to compare after the run: check must leave every byte of input.txt as it was.
    const std::string input = ReadFileBytes(dir.File("input.txt"));
    const ProgramResult r = RunOrbitTools({"check", "-C", dir.path()}, "/");
    EXPECT_EQ(r.exitStatus, 0) << name << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find("verdict: no problems found in "), std::string::npos) << name;
    // rfind with position 0 tests for a prefix. A note as the first line also shows that no
    // warning came before it.
    EXPECT_EQ(r.out.rfind(dir.File("input.txt") + ": note: ", 0), 0u) << r.out;
    EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), input) << name;
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      files.insert(entry.path().filename().string());
    // A file left behind under a name other than the three inputs fails here.
    for (const std::string& file : files)
      EXPECT_TRUE(file == "input.txt" || file == "vesa3.res" || file == "ref10.res") << file;
  }
  TempDir dir;
  CopyExampleFolder("synthetic-thinned", dir.path(), false);
  // Thinning is a note, not a problem: 504 measures make 504 / 3 = 168 groups, while the verdict
  // still counts all 504.
  EXPECT_EQ(RunOrbitTools({"check"}, dir.path()).out,
            "input.txt: note: 504 measures: more than 499, so a run thins them to 168, one for "
            "each group of 3 consecutive lines (its measure nearest to the group's median)\n" +
                kNoTables + "verdict: no problems found in 504 measures\n");
}

TEST(CheckCommand, FilesARunCannotReadStopWithTheRunsStatus) {
  // The three steps share this folder and build on each other, so their order matters: no
  // input.txt, then vesa3.res without ref10.res, then a ref10.res that cannot be used. Each step
  // adds the file whose absence ended the one before.
  TempDir dir;
  ProgramResult r = RunOrbitTools({"check"}, dir.path());
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "Runtime error 2: file not found: input.txt (opening for reading: No such file or "
            "directory)\n");

  WriteFileBytes(dir.File("input.txt"), kFour + "2003.5 154.7 0.036\n");
  WriteFileBytes(dir.File("vesa3.res"), "allmal  1   0  0.0  0.010\n");
  // Giving the folder as a dot must not change the names in messages: the text below says
  // ref10.res without a path before it.
  r = RunOrbitTools({"check", "-C", "."}, dir.path());
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.err,
            "Runtime error 2: file not found: ref10.res (it must exist when vesa3.res does)\n");

  // The table of cases uses class 1 with the same vesa3.res and passes. Class 3 ends with status
  // 201 instead of 2, and the message must give the line and the class.
  WriteFileBytes(dir.File("ref10.res"), "--------  3\n");
  r = RunOrbitTools({"check"}, dir.path());
  EXPECT_EQ(r.exitStatus, 201);
  EXPECT_NE(r.err.find("ref10.res, line 1: class 3"), std::string::npos) << r.err;
}

// The README's example of a listing is what check writes for its input.
TEST(CheckCommand, TheReadmeExample) {
  const std::vector<std::string> input =
      DocCodeBlockAfter("For a folder whose `input.txt` holds");
  const std::vector<std::string> listing = DocCodeBlockAfter("`orbit-tools check` writes");
  // Without these two checks, a block that is gone from the README would look like a changed
  // listing.
  ASSERT_FALSE(input.empty());
  ASSERT_FALSE(listing.empty());
  TempDir dir;
  std::string bytes;
  for (const std::string& line : input) bytes += line + "\n";
  WriteFileBytes(dir.File("input.txt"), bytes);
  const ProgramResult r = RunOrbitTools({"check"}, dir.path());
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(LinesOf(r.out), listing);
}

TEST(CheckCommand, MoreMeasuresThanARunCanThin) {
  std::string input;
  // One line above the limit of 24950, which is 50 times 499. The values raise no other warning:
  // epochs run from 1900.00 to 2149.50, inside 1600 to 2300, rho stays between 0.5 and 0.599, and
  // the epochs differ from line to line, so no measure repeats.
  for (int i = 0; i < 24951; ++i)
    input +=
        std::to_string(1900 + i / 100.0) + " 10 " + std::to_string(0.5 + i % 100 / 1000.0) + "\n";
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), input);
  // Twice as many again: the check stops where a run stops, with its words.
  WriteFileBytes(dir.File("input.txt"), input + input + input);
  // Reading ends at the first measure too many, so the repeated lines after it give no duplicate
  // warnings, and the verdict counts 24950, not 24951.
  const ProgramResult r = RunOrbitTools({"check"}, dir.path());
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.out,
            "input.txt:24951: warning: more than 24950 observations (observation 24951 starts on "
            "line 24951); at most 24950 can be thinned to 499 (a run stops here)\n"
            "verdict: 1 warning in 24950 measures\n");
  // A run begins its message differently, so only the shared part is searched, in both streams
  // joined.
  const ProgramResult run = RunOrbit(dir.path());
  EXPECT_NE((run.out + run.err)
                .find("input.txt holds more than 24950 observations (observation 24951 "
                      "starts on line 24951); at most 24950 can be thinned to 499"),
            std::string::npos)
      << run.out << run.err;
}

}  // namespace

// The subcommands read a pair's folder only while no run works in it.
TEST(CheckCommand, RefusesWhileARunWorksButNotBesideAnotherReader) {
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), kFour + "2003.5 154.7 0.036\n");
  // Declared outside the blocks, so that each result outlives its lock and the first lock is
  // released before the second is taken.
  ProgramResult r;
  {
    // The test plays the run by holding the exclusive lock while check works as a separate
    // program; check must give up with status 5 instead of waiting.
    const DirectoryLock run(dir.path(), LockMode::kExclusive);
    r = RunOrbitTools({"check"}, dir.path());
  }
  EXPECT_EQ(r.exitStatus, 5);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("another run is working in "), std::string::npos) << r.err;
  {
    // Two shared locks can be held together. The input has four measures and no warning, so a
    // status other than 0 would point to the lock.
    const DirectoryLock otherReader(dir.path(), LockMode::kShared);
    r = RunOrbitTools({"check"}, dir.path());
  }
  EXPECT_EQ(r.exitStatus, 0) << r.err;
}
