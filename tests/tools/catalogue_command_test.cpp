// orbit-tools catalogue, run as the user runs it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/example_folders.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/readme_blocks.hpp"

namespace {

std::string Orbits() { return SourceDir() + "/tests/data/orb6/orbits.txt"; }

TEST(CatalogueCommand, LinesOfTheCatalogueWrittenAgain) {
  const ProgramResult r = RunOrbitTools({"catalogue", "--catalogue-line", Orbits()}, ".");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const std::vector<std::string> written = LinesOf(r.out);
  const std::vector<std::string> file = LinesOf(ReadFileBytes(Orbits()));
  ASSERT_EQ(written.size(), 14u);
  // The first seven lines of the file have no counterpart in the output, so written[0] belongs to
  // file[7]. The order of the orbits has to be kept too, since lines are paired by position.
  for (std::size_t k = 0; k < written.size(); ++k) {
    // LEI 1BC has the one number off the ruler's columns (the error of a),
    // which is written back in them.
    if (file[7 + k].find("LEI   1BC") != std::string::npos) {
      // The line is compared in three pieces: the 116 characters before the error and everything
      // from 124 on must equal the file, and only the 8 between them are held against a literal.
      EXPECT_EQ(written[k].substr(0, 116), file[7 + k].substr(0, 116));
      EXPECT_EQ(written[k].substr(116, 8), " 0.0007 ");
      EXPECT_EQ(written[k].substr(124), file[7 + k].substr(124));
    } else {
      EXPECT_EQ(written[k], file[7 + k]);
    }
  }
}

// Each test gets a fixture of its own and with it a fresh copy of the folder, so a test may
// overwrite the report without touching the bundled example or the other test.
class CatalogueOfTheBundledPair : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyExampleFolder("gj765.2", dir_.path(), true);
    WriteFileBytes(dir_.File("pair.txt"),
                   "name = GJ 765.2\nwds = 19464+3344\ndiscoverer = MLR 224\n"
                   "ra = 19 46 24.25\ndec = +33 44 00\nreference = Bal2007\n");
  }
  ProgramResult Run(std::vector<std::string> args) {
    // The subcommand and the folder go in front of the test's own options. args is a copy, so the
    // caller's list stays as it was.
    args.insert(args.begin(), {"catalogue", "-C", dir_.path()});
    return RunOrbitTools(args, ".");
  }
  TempDir dir_;
};

TEST_F(CatalogueOfTheBundledPair, TheLineTheCircularBlockAndTheRecord) {
  const ProgramResult line = Run({"--notes"});
  ASSERT_EQ(line.exitStatus, 0) << line.err;
  const std::string text = LinesOf(line.out).at(0);
  // Built from pair.txt: ra 19 46 24.25 and dec +33 44 00 close up to 194624.25+334400.0, followed
  // by the wds and discoverer entries.
  EXPECT_EQ(text.substr(0, 37), "194624.25+334400.0 19464+3344 MLR 224");
  // The grade A of the errors is the catalogue's 2.
  EXPECT_EQ(text.substr(223), "2000 2006 2 n Bal2007");

  const ProgramResult circular = Run({"--format", "circular"});
  ASSERT_EQ(circular.exitStatus, 0) << circular.err;
  // The elements rounded to their errors, which stand under them; the
  // ephemeris of the two years after the last observation, at the equinox
  // of date.
  EXPECT_EQ(circular.out,
            "19464+3344 MLR 224             11.968    0.18898     80.09    112.94      2005.041"
            "    0.2344     68.89   Bal2007    2007.0  288.1  0.158  2008.0  293.6  0.198\n"
            "                                0.020    0.00093      0.21      0.23         0.028"
            "    0.0063      0.83\n");
  // With --from the two epochs start at the given year instead of 2007, the year after the last
  // observation.
  const ProgramResult from = Run({"--format", "circular", "--from", "2027"});
  EXPECT_NE(from.out.find("Bal2007    2027.0  109.8  0.168  2028.0  116.8  0.143\n"),
            std::string::npos)
      << from.out;

  const ProgramResult json = Run({"--format", "json", "--notes"});
  ASSERT_EQ(json.exitStatus, 0) << json.err;
  const nlohmann::json orbit = nlohmann::json::parse(json.out).at("orbits").at(0);
  // Both runs were given --notes; without it in either one the two lines could differ in their
  // notes flag.
  EXPECT_EQ(orbit.at("line"), text);
  EXPECT_EQ(orbit.at("wds"), "19464+3344");
  EXPECT_EQ(orbit.at("P").at("value"), 11.968);
  EXPECT_EQ(orbit.at("P").at("decimals"), 3);
  EXPECT_EQ(orbit.at("P").at("unit"), "y");
  EXPECT_EQ(orbit.at("P").at("error"), 0.02);
  // A JSON number cannot keep the trailing zero of 0.020, so the count of decimals is given beside
  // the value 0.02.
  EXPECT_EQ(orbit.at("P").at("error_decimals"), 3);
  EXPECT_EQ(orbit.at("grade"), "2");
  EXPECT_EQ(orbit.at("node").at("quadrant_unknown"), false);
  EXPECT_EQ(orbit.at("equinox"), 2000);
  EXPECT_EQ(orbit.at("last_observation"), 2006);
  EXPECT_EQ(orbit.at("notes"), true);
  EXPECT_EQ(orbit.at("reference"), "Bal2007");
  for (const char* key : {"source", "position", "ra", "dec", "discoverer", "ads", "hd", "hip",
                          "magnitudes", "a", "i", "T", "e", "omega", "grade", "figure_file"})
    EXPECT_TRUE(orbit.contains(key)) << key;
}

TEST_F(CatalogueOfTheBundledPair, ItsErrors) {
  // "Abc 2024" is exactly 8 characters long, so the blank alone breaks the rule.
  const ProgramResult badReference = Run({"--reference", "Abc 2024"});
  EXPECT_EQ(badReference.exitStatus, 64);
  EXPECT_NE(badReference.err.find("a reference code is 1 to 8 characters without blanks"),
            std::string::npos)
      << badReference.err;
  // From here on the folder has no usable report, so a check that needs the orbit has to come
  // before this line.
  WriteFileBytes(dir_.File("output.txt"), "\n\n");
  const ProgramResult noOrbit = Run({});
  EXPECT_EQ(noOrbit.exitStatus, 65);
  EXPECT_NE(noOrbit.err.find("output.txt does not match input.txt"), std::string::npos)
      << noOrbit.err;
}

}  // namespace
