// orbit-tools catalogue, run as the user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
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
  EXPECT_EQ(text.substr(0, 37), "194624.25+334400.0 19464+3344 MLR 224");
  // The grade A of the errors is the catalogue's 2.
  EXPECT_EQ(text.substr(223), "2000 2006 2 n Bal2007");

  const ProgramResult circular = Run({"--format", "circular"});
  ASSERT_EQ(circular.exitStatus, 0) << circular.err;
  // The elements with the digits that reproduce the orbit (P to 0.000001 yr
  // over two centuries), their errors under them; the ephemeris of the two
  // years after the last observation, at the equinox of date.
  EXPECT_EQ(circular.out,
            "19464+3344 MLR 224          11.967614    0.18898   80.0901   112.935    2005.04099"
            "  0.234429   68.8892   Bal2007    2007.0  288.1  0.158  2008.0  293.6  0.198\n"
            "                                0.020    0.00093      0.21      0.23         0.028"
            "    0.0063      0.83\n");
  const ProgramResult from = Run({"--format", "circular", "--from", "2027"});
  EXPECT_NE(from.out.find("Bal2007    2027.0  109.8  0.168  2028.0  116.8  0.143\n"),
            std::string::npos)
      << from.out;

  const ProgramResult json = Run({"--format", "json", "--notes"});
  ASSERT_EQ(json.exitStatus, 0) << json.err;
  const nlohmann::json orbit = nlohmann::json::parse(json.out).at("orbits").at(0);
  EXPECT_EQ(orbit.at("line"), text);
  EXPECT_EQ(orbit.at("wds"), "19464+3344");
  EXPECT_EQ(orbit.at("P").at("value"), 11.967614);
  EXPECT_EQ(orbit.at("P").at("decimals"), 6);
  EXPECT_EQ(orbit.at("P").at("unit"), "y");
  EXPECT_EQ(orbit.at("P").at("error"), 0.02);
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

// theta and rho of an ephemeris in CSV, by row.
std::vector<std::pair<double, double>> EphemerisRows(const std::string& csv) {
  std::vector<std::pair<double, double>> rows;
  const std::vector<std::string> lines = LinesOf(csv);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    // ...,theta,rho,sigma_theta,sigma_rho,equinox: counted from the end,
    // as the name may hold a comma ("line.txt, line 1").
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = lines[k].find(',', start)) != std::string::npos; start = end + 1)
      fields.push_back(lines[k].substr(start, end - start));
    fields.push_back(lines[k].substr(start));
    const std::size_t n = fields.size();
    rows.emplace_back(std::stod(fields.at(n - 5)), std::stod(fields.at(n - 4)));
  }
  return rows;
}

// The largest differences in theta (degrees) and rho (arcsec) between the
// ephemeris of the run in `folder` and that of the catalogue line written
// for it, 1900 to 2100.
std::pair<double, double> LineAgainstRun(const std::string& folder) {
  const ProgramResult line = RunOrbitTools({"catalogue", "-o", "line.txt"}, folder);
  EXPECT_EQ(line.exitStatus, 0) << line.err;
  const std::vector<std::string> grid = {"--from", "1900", "--to", "2100", "--step", "0.25",
                                         "--equinox", "2000", "--format", "csv"};
  std::vector<std::string> ofRun = {"ephemeris"};
  ofRun.insert(ofRun.end(), grid.begin(), grid.end());
  std::vector<std::string> ofLine = {"ephemeris", "--catalogue-line", "line.txt"};
  ofLine.insert(ofLine.end(), grid.begin(), grid.end());
  const ProgramResult run = RunOrbitTools(ofRun, folder);
  const ProgramResult written = RunOrbitTools(ofLine, folder);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(written.exitStatus, 0) << written.err;
  const auto a = EphemerisRows(run.out);
  const auto b = EphemerisRows(written.out);
  EXPECT_EQ(a.size(), 801u);
  EXPECT_EQ(a.size(), b.size());
  double theta = 0;
  double rho = 0;
  for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
    theta = std::max(theta, std::fabs(std::remainder(a[k].first - b[k].first, 360.0)));
    rho = std::max(rho, std::fabs(a[k].second - b[k].second));
  }
  return {theta, rho};
}

// The catalogue line of a run keeps its orbit: its ephemeris is the run's
// to 0.01 degrees and 0.0001 arcsec over two centuries, for every example
// and for a poorly determined orbit (BU 137 from the data service's file,
// whose errors are far larger than its elements).
TEST(CatalogueCommand, TheWrittenLineReproducesTheRunsEphemeris) {
  std::vector<std::string> folders;
  std::vector<std::unique_ptr<TempDir>> dirs;
  for (const std::string& name : ExampleFolderNames()) {
    dirs.push_back(std::make_unique<TempDir>());
    CopyExampleFolder(name, dirs.back()->path(), true);
    folders.push_back(name);
  }
  dirs.push_back(std::make_unique<TempDir>());
  const std::string bu137 = dirs.back()->File("bu137");
  // Imported with every measure of the same weight: the poorly determined
  // orbit whose elements and errors the lines below quote.
  const ProgramResult imported = RunOrbitTools({"import", "wds",
                                                SourceDir() + "/tests/data/wds/wds18540+3723-excerpt.txt",
                                                "-o", bu137, "--no-weights"},
                                               ".");
  ASSERT_EQ(imported.exitStatus, 0) << imported.err;
  const ProgramResult run = RunOrbit(bu137);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  folders.push_back("BU 137");
  for (std::size_t k = 0; k < folders.size(); ++k) {
    const std::string folder = k + 1 < folders.size() ? dirs[k]->path() : bu137;
    const auto [theta, rho] = LineAgainstRun(folder);
    EXPECT_LT(theta, 0.01) << folders[k];
    EXPECT_LT(rho, 0.0001) << folders[k];
    std::printf("%s: largest difference %.5f deg, %.6f arcsec\n", folders[k].c_str(), theta, rho);
  }
  // The element tables of the text and of the page keep the fitted omega
  // (60.35) beside its error of 2400 degrees, as the line does.
  const ProgramResult errors = RunOrbitTools({"errors"}, bu137);
  EXPECT_NE(errors.out.find("omega       60.35  \xC2\xB1 2400   deg\n"), std::string::npos)
      << errors.out;
  EXPECT_NE(errors.out.find("P        1075.634  \xC2\xB1 24000  yr\n"), std::string::npos)
      << errors.out;
  const ProgramResult page = RunOrbitTools({"page"}, bu137);
  EXPECT_NE(page.out.find("<td class=\"value\">60.35</td><td class=\"sigma\">\xC2\xB1 2400</td>"),
            std::string::npos);
  const ProgramResult line = RunOrbitTools({"catalogue"}, bu137);
  EXPECT_NE(line.out.find(" 60.352 2400. "), std::string::npos) << line.out;
}

}  // namespace
