// orbit-tools import inp and combine, run as the user runs them: GJ 765.2's
// file becomes a pair folder whose combined orbit gives the masses and the
// parallax, as text, JSON and on the page.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/files.hpp"
#include "support/program_run.hpp"

namespace {

// Runs the real orbit-tools program in scratch folders and judges it by exit status, output
// streams and written files. Data flows one way: an inp file is imported into a pair folder, and
// later commands read that folder, so the import has to succeed first. One test checks the
// combined orbit as text and as JSON, one the refusals, and one the same result inside the HTML
// page. Each test has its own TempDir, so they share no state and can run in any order.
std::string Gj765Inp() { return SourceDir() + "/tests/data/combined/GL765_Balega2007.inp"; }

TEST(CombineCommand, ImportedPairGivesMassesAsTextAndJson) {
  const TempDir dir;
  const ProgramResult imported =
      RunOrbitTools({"import", "inp", Gj765Inp(), "-o", "gj"}, dir.path());
  // Fatal on purpose: both combine runs below read the gj folder that this import fills.
  ASSERT_EQ(imported.exitStatus, 0) << imported.err;
  EXPECT_NE(imported.err.find("17 positions, 78 velocities"), std::string::npos) << imported.err;
  for (const char* file : {"input.txt", "vesa3.res", "ref10.res", "rv.txt", "pair.txt"})
    EXPECT_TRUE(FileExists(dir.File(std::string("gj/") + file))) << file;

  const ProgramResult text =
      RunOrbitTools({"combine", "-C", "gj", "--start", "pair", "--rv-floor", "0.1"}, dir.path());
  ASSERT_EQ(text.exitStatus, 0) << text.err;
  // The leading newline ties the label to the start of a line; only the whole part of the parallax
  // is fixed here, the JSON run checks the decimals.
  EXPECT_NE(text.out.find("\norbital parallax = 31."), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("note: velocities: time scale JD - 2400000 (78 velocities)"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("note: a floor of 0.1 km/s added in quadrature"), std::string::npos)
      << text.out;

  // This run has no --rv-floor, so the numbers below belong to the velocity errors without the 0.1
  // km/s added in the text run.
  const ProgramResult json = RunOrbitTools(
      {"combine", "-C", "gj", "--start", "pair", "--json", "--absolute-sigma"}, dir.path());
  ASSERT_EQ(json.exitStatus, 0) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  for (const char* name : {"P", "T", "e", "a", "i", "Node", "omega", "K1", "K2", "V0"}) {
    EXPECT_TRUE(j["elements"][name]["value"].is_number()) << name;
    EXPECT_TRUE(j["elements"][name]["sigma"].is_number()) << name;
  }
  EXPECT_NEAR(j["orbital_parallax"]["value"].get<double>(), 31.15, 0.03);
  EXPECT_NEAR(j["orbital_parallax"]["sigma"].get<double>(), 0.31, 0.005);
  EXPECT_NEAR(j["mass_primary"]["value"].get<double>(), 0.829, 0.003);
  EXPECT_NEAR(j["mass_secondary"]["value"].get<double>(), 0.762, 0.003);
  // The sum agrees with the two masses above: 0.829 + 0.762 = 1.591.
  EXPECT_NEAR(j["mass_sum"]["value"].get<double>(), 1.591, 0.005);
  EXPECT_EQ(j["chi2"]["positions"]["n"], 17);
  // The 78 imported velocities split evenly, 39 for each component.
  EXPECT_EQ(j["chi2"]["rv_primary"]["n"], 39);
  EXPECT_EQ(j["chi2"]["rv_secondary"]["n"], 39);
  EXPECT_NEAR(j["correlations"]["T"]["omega"].get<double>(), 0.9, 0.05);
  EXPECT_EQ(j["time_scale"], "JD - 2400000 (78 velocities)");
}

TEST(CombineCommand, AFolderWithoutVelocitiesIsRefused) {
  const TempDir dir;
  // Positions and a full set of seven starting elements are supplied, which leaves the velocities
  // as the thing to refuse.
  WriteFileBytes(dir.File("input.txt"), "2000.1 10 0.5\n2001.2 20 0.5\n2002.3 30 0.5\n");
  WriteFileBytes(dir.File("pair.txt"),
                 "start_P = 10\nstart_T = 2000\nstart_e = 0.1\nstart_a = 0.5\nstart_i = 40\n"
                 "start_Node = 10\nstart_omega = 20\n");
  const ProgramResult r = RunOrbitTools({"combine", "--start", "pair"}, dir.path());
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_NE(r.err.find("rv.txt is missing: a combined orbit needs velocities"), std::string::npos)
      << r.err;
  // With rv.txt present the earlier refusal no longer applies, so the next run can show the
  // option's own range error, status 64 instead of 2.
  WriteFileBytes(dir.File("rv.txt"), "2451545.0 3.2 0.5 A\n");
  const ProgramResult floor =
      RunOrbitTools({"combine", "--start", "pair", "--rv-floor", "-1"}, dir.path());
  EXPECT_EQ(floor.exitStatus, 64);
  EXPECT_NE(floor.err.find("--rv-floor: Value -1 not in range 0"), std::string::npos) << floor.err;
}

TEST(CombineCommand, ThePageShowsTheCombinedOrbitWhenRvTxtIsThere) {
  const TempDir dir;
  // Imported into the scratch folder itself, because RunOrbit and page then work there without -C.
  ASSERT_EQ(RunOrbitTools({"import", "inp", Gj765Inp(), "-o", "."}, dir.path()).exitStatus, 0);
  ASSERT_EQ(RunOrbit(dir.path()).exitStatus, 0);
  const ProgramResult page = RunOrbitTools({"page"}, dir.path());
  ASSERT_EQ(page.exitStatus, 0) << page.err;
  const std::size_t section = page.out.find("<section id=\"combined\">");
  ASSERT_NE(section, std::string::npos);
  // Cuts the page down to the combined section, so a match elsewhere cannot satisfy the checks
  // below. The end is searched from the section's start, and the count is the distance between the
  // two.
  const std::string rest = page.out.substr(section, page.out.find("</section>", section) - section);
  EXPECT_NE(rest.find("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"velocity-figure\""),
            std::string::npos);
  EXPECT_NE(rest.find("data-quantity=\"orbital_parallax\"><th scope=\"row\">orbital parallax"
                      "</th><td class=\"value\">31."),
            std::string::npos)
      << rest.substr(0, 4000);
  EXPECT_NE(rest.find("data-parameter=\"K2\""), std::string::npos);
}

}  // namespace
