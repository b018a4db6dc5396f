// The commands of the local fit run as the user runs them: update of a
// published orbit, errors --fix, errors --dynamical-parallax, and the
// previous orbit that plot draws dashed.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "support/example_folders.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"

namespace {

// The older orbit of GJ 765.2 as a catalogue line (P = 11.72 yr, a =
// 0.217", i = 82.1, Node = 107.8, T = 1993.27, e = 0.238, omega = 76.7).
const char* const kOlderOrbitLine =
    "                   19391+7625 MLR 224                                                  "
    "11.72y                0.217a              82.1             107.8                "
    "1993.27y               0.238              76.7\n";

// The same as start values of pair.txt.
const char* const kOlderOrbitStart =
    "name = GJ 765.2\nstart_P = 11.72\nstart_T = 1993.27\nstart_e = 0.238\nstart_a = 0.217\n"
    "start_i = 82.1\nstart_Node = 107.8\nstart_omega = 76.7\n";

// Runs the orbit-tools commands in temporary folders and checks their exit status, listing, JSON
// and SVG. Most tests start from a FitFolder, a private copy of the GJ 765.2 example; the test of
// imported sigmas builds its folder with import instead. A test steers a run through the files it
// writes beforehand: older.txt holds a catalogue line, pair.txt the start values, published orbit
// or magnitudes. Order within a test therefore matters, because a pair.txt left or rewritten there
// changes what the next run does. The tests share nothing but the two constants with the older
// orbit.
class FitFolder {
 public:
  FitFolder() { CopyExampleFolder("gj765.2", dir_.path(), true); }
  const std::string& path() const { return dir_.path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }

 private:
  // Members are constructed before the constructor's body runs, so the directory is there when the
  // example is copied into it.
  TempDir dir_;
};

// Parses standard output alone. parse throws on text that is not JSON, so callers assert the exit
// status first; a failed run then shows its own error message instead of a parse exception.
nlohmann::json JsonOf(const ProgramResult& r) { return nlohmann::json::parse(r.out); }

// Follows one update through its three outputs: the listing, the SVG figure and, from a second
// run, the JSON. The two runs take the same start orbit from different sources, so their numbers
// must agree.
TEST(UpdateCommand, TheOlderOrbitOfGj7652WithItsMeasures) {
  const FitFolder folder;
  WriteFileBytes(folder.File("older.txt"), kOlderOrbitLine);
  const ProgramResult r = RunOrbitTools(
      {"update", "--catalogue-line", "older.txt", "--figure", "update.svg"}, folder.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // The newlines inside the strings pin whole lines, column spacing included. The P line can be
  // checked by hand: 11.932 - 11.72 = 0.212, and 0.212 / 0.019 is about 11.2 sigma. The literal
  // with the minus sign is split before the C because C is a hex digit and would otherwise be read
  // as part of the escape \x92.
  for (const char* text :
       {"Update of the orbit of older.txt, line 1 with the 17 measures of input.txt\n",
        "\nrms 29.1 mas (of the distance between the measured and the computed position)\n",
        "Local fit from older.txt, line 1: converged after ",
        "\nPublished and new elements (change in units of the new \xCF\x83):\n",
        "\nP            11.72    11.932  \xC2\xB1 0.019     0.212      11.2  yr\n",
        "rms of the O\xE2\x88\x92"
        "C against the new orbit: 2.8 mas (published orbit: 29.1 mas)\n",
        "\nflags:\n  P changes by 11.2 sigma (11.72 -> 11.9321)\n"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
  const std::string svg = ReadFileBytes(folder.File("update.svg"));
  EXPECT_NE(svg.find("class=\"previous-orbit\""), std::string::npos);
  EXPECT_NE(svg.find("dashed: previous orbit, older.txt, line 1"), std::string::npos);

  // The same start from pair.txt gives the same update, and --json the
  // keys of errors --json with the update's own.
  WriteFileBytes(folder.File("pair.txt"), kOlderOrbitStart);
  const ProgramResult j = RunOrbitTools({"update", "--start", "pair", "--json"}, folder.path());
  ASSERT_EQ(j.exitStatus, 0) << j.err;
  const nlohmann::json json = JsonOf(j);
  EXPECT_EQ(json["fit"]["converged"], true);
  EXPECT_EQ(json["element_order"].size(), 7u);
  EXPECT_NEAR(json["elements"]["P"]["value"].get<double>(), 11.932, 0.0005);
  EXPECT_NEAR(json["elements"]["P"]["sigma"].get<double>(), 0.019, 0.0005);
  EXPECT_EQ(json["elements"]["e"]["fixed"], false);
  // JSON gives the rms in arcseconds where the listing prints mas: 0.0291 here is the 29.1 mas
  // above.
  EXPECT_NEAR(json["rms"]["before"].get<double>(), 0.0291, 0.0001);
  // The change keeps its sign, after minus before: a shrinks from 0.217, so the value is negative.
  EXPECT_NEAR(json["changes"]["a"]["change_in_sigma"].get<double>(), -25.6, 0.1);
  EXPECT_EQ(json["residuals"].size(), 17u);
  // Cutting the folder and one separator off the full path leaves pair.txt, so the source is
  // expected as a name relative to the folder the program runs in.
  EXPECT_EQ(json["published"]["source"], folder.File("pair.txt").substr(folder.path().size() + 1));
}

// GJ 765.2's 17 speckle measures imported with their sigma: update weighs
// them by those sigma, says so, and from the older orbit converges to P =
// 11.912 +- 0.019 yr, a = 0.1894 +- 0.0008" and an O-C of 3.0 mas rms.
TEST(UpdateCommand, Gj7652ImportedWithItsSigmaIsWeighedByThem) {
  const TempDir dir;
  const std::string data = SourceDir() + "/tests/data/update/";
  // One entry for each column of the table, with - for a column to pass over. The sigma column is
  // what makes the import write weight tables, which the later runs name as the source of their
  // weights.
  const ProgramResult imported =
      RunOrbitTools({"import", "table", data + "gj765.2.positions.tsv", "-o", "gj", "--columns",
                     "epoch,-,theta,rho,sigma,-,-"},
                    dir.path());
  ASSERT_EQ(imported.exitStatus, 0) << imported.err;
  // This orbit run has to come before errors --fix further down, which works on the measures of
  // the run.
  ASSERT_EQ(RunOrbit(dir.File("gj")).exitStatus, 0);
  const std::vector<std::string> update = {"update", "-C", "gj", "--catalogue-line",
                                           data + "gj765.2-older-orbit.txt"};
  const ProgramResult listing = RunOrbitTools(update, dir.path());
  ASSERT_EQ(listing.exitStatus, 0) << listing.err;
  EXPECT_NE(listing.out.find("\npositions weighed by absolute sigma of gj/vesa3.res and "
                             "gj/ref10.res\n"),
            std::string::npos)
      << listing.out;
  // Built from the same argument list as the listing, so both outputs describe the same fit.
  std::vector<std::string> json = update;
  json.push_back("--json");
  const ProgramResult j = RunOrbitTools(json, dir.path());
  ASSERT_EQ(j.exitStatus, 0) << j.err;
  const nlohmann::json u = JsonOf(j);
  EXPECT_EQ(u["fit"]["converged"], true) << j.out;
  EXPECT_EQ(u["positions_weighed_by"], "absolute sigma of gj/vesa3.res and gj/ref10.res");
  // The elements within a tenth of their sigma (P comes out 11.9131), the
  // sigma and the rms within half their last digit.
  EXPECT_NEAR(u["changes"]["P"]["after"].get<double>(), 11.912, 0.0019);
  EXPECT_NEAR(u["changes"]["P"]["sigma"].get<double>(), 0.019, 0.0005);
  EXPECT_NEAR(u["changes"]["a"]["after"].get<double>(), 0.1894, 0.00008);
  EXPECT_NEAR(u["changes"]["a"]["sigma"].get<double>(), 0.0008, 0.00005);
  // Multiplied by 1000 to compare in mas; the tolerances are half of the last digit given, 0.05
  // for 3.0 and 0.5 for 29.
  EXPECT_NEAR(1000 * u["rms"]["after"].get<double>(), 3.0, 0.05);
  EXPECT_NEAR(1000 * u["rms"]["before"].get<double>(), 29, 0.5);

  // errors --fix weighs them alike (the run's measures with its
  // exclusions): its chi^2 is of absolute sigma, and it says whose.
  char fix[64];
  // 17 significant digits bring a double back unchanged when it is read again, so e is held at
  // exactly the value that update found.
  std::snprintf(fix, sizeof fix, "e=%.17g", u["changes"]["e"]["after"].get<double>());
  const ProgramResult held = RunOrbitTools({"errors", "-C", "gj", "--fix", fix, "--json"},
                                           dir.path());
  ASSERT_EQ(held.exitStatus, 0) << held.err;
  EXPECT_EQ(JsonOf(held)["positions_weighed_by"],
            "absolute sigma of gj/vesa3.res and gj/ref10.res");
  const ProgramResult fixedListing =
      RunOrbitTools({"errors", "-C", "gj", "--fix", fix}, dir.path());
  // rfind with position 0 can match only at the start of the text, so this requires the line on
  // the weights to open the listing.
  EXPECT_EQ(fixedListing.out.rfind("positions weighed by absolute sigma of gj/vesa3.res and "
                                   "gj/ref10.res\n", 0),
            0u)
      << fixedListing.out;
  EXPECT_NE(fixedListing.out.find(" residuals, absolute sigma)\n"), std::string::npos)
      << fixedListing.out;
}

TEST(UpdateCommand, FixedElementsAndBadStarts) {
  const FitFolder folder;
  WriteFileBytes(folder.File("older.txt"), kOlderOrbitLine);
  const ProgramResult r = RunOrbitTools(
      {"update", "--catalogue-line", "older.txt", "--fix", "e=0.24,omega=70", "--json"},
      folder.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const nlohmann::json json = JsonOf(r);
  // Two of the seven elements are held, which leaves five free ones, and the covariance has one
  // row for each of those.
  EXPECT_EQ(json["free"].size(), 5u);
  EXPECT_EQ(json["covariance"].size(), 5u);
  EXPECT_EQ(json["elements"]["omega"]["fixed"], true);
  // Compared exactly, since a held element must come through the fit untouched.
  EXPECT_EQ(json["elements"]["omega"]["value"], 70.0);
  EXPECT_TRUE(json["elements"]["omega"]["sigma"].is_null());
  // A held element has no sigma to divide by. e still moves from 0.238 to 0.24, but that change
  // has no size in sigmas, hence null and not 0.
  EXPECT_TRUE(json["changes"]["e"]["change_in_sigma"].is_null());

  // Status 64 stands for a command line that is refused, 65 for input data that will not do. The
  // first case relies on pair.txt not having been written yet. The second shows that the clash of
  // the two options is reported ahead of the missing file.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } kCases[] = {
      {{"update", "--start", "pair"}, 65, "pair.txt is missing, and --start pair takes"},
      {{"update", "--start", "pair", "--catalogue-line", "older.txt"}, 64, "excludes"},
      {{"update", "--catalogue-line", "older.txt", "--fix", "Q=1"},
       64,
       "--fix: the fit has no parameter \"Q\" (it has P, T, e, a, i, Node, omega)"},
      {{"update", "--catalogue-line", "older.txt", "--absolute-sigma"},
       64,
       "--absolute-sigma: the positions carry relative weights, not absolute sigma"},
      {{"errors", "--fix", "e=0", "--monte-carlo", "10"},
       64,
       "--monte-carlo refits all seven elements"},
  };
  for (const auto& c : kCases) {
    const ProgramResult bad = RunOrbitTools(c.args, folder.path());
    EXPECT_EQ(bad.exitStatus, c.status) << c.args.back() << bad.err;
    EXPECT_NE(bad.err.find(c.message), std::string::npos) << bad.err;
  }
  // With only P and T given, the message must name the other five start values at once, not stop
  // at the first one missing.
  WriteFileBytes(folder.File("pair.txt"), "start_P = 11.7\nstart_T = 1993\n");
  const ProgramResult missing = RunOrbitTools({"update", "--start", "pair"}, folder.path());
  EXPECT_EQ(missing.exitStatus, 65);
  EXPECT_NE(missing.err.find("pair.txt gives no start_e, start_a, start_i, start_Node, "
                             "start_omega, which --start pair needs"),
            std::string::npos)
      << missing.err;
}

// P held at the value of the run's orbit gives the run's other elements
// back (the run's orbit is the minimum of its residuals to the places
// its report prints), and the listing marks P fixed.
TEST(ErrorsFix, HoldingPAtTheRunsValueKeepsTheOthers) {
  const FitFolder folder;
  const ProgramResult free = RunOrbitTools({"errors", "--json"}, folder.path());
  ASSERT_EQ(free.exitStatus, 0) << free.err;
  const nlohmann::json errors = JsonOf(free);
  char fix[64];
  // Printed with 17 digits so that P is held at the very value of the free solution; a rounded P
  // would shift the other elements as well.
  std::snprintf(fix, sizeof fix, "P=%.17g", errors["elements"]["P"]["value"].get<double>());
  const ProgramResult held = RunOrbitTools({"errors", "--fix", fix, "--json"}, folder.path());
  ASSERT_EQ(held.exitStatus, 0) << held.err;
  const nlohmann::json fit = JsonOf(held);
  EXPECT_EQ(fit["elements"]["P"]["fixed"], true);
  for (const char* name : {"T", "e", "a", "i", "Node", "omega"}) {
    // The sigma of the free solution sets the scale for each element, so one tolerance of 0.02
    // sigma serves years, degrees and arcseconds alike.
    const double sigma = errors["elements"][name]["sigma"].get<double>();
    EXPECT_NEAR(fit["elements"][name]["value"].get<double>(),
                errors["elements"][name]["value"].get<double>(), 0.02 * sigma)
        << name;
    // Holding P takes away the part of the uncertainty that the others share with it, so their
    // sigmas can shrink or stay but not grow. The factor 1.001 leaves room for rounding.
    EXPECT_LE(fit["elements"][name]["sigma"].get<double>(), sigma * 1.001) << name;
  }
  // The lower-case p must be accepted as P, and the value is listed as given, 11.9, with the word
  // fixed in place of a sigma.
  const ProgramResult listing = RunOrbitTools({"errors", "--fix", "p=11.9"}, folder.path());
  ASSERT_EQ(listing.exitStatus, 0) << listing.err;
  EXPECT_NE(listing.out.find("\nP            11.9  fixed     yr\n"), std::string::npos)
      << listing.out;
}

TEST(ErrorsDynamicalParallax, FromPairTxtOrOptions) {
  const FitFolder folder;
  WriteFileBytes(folder.File("pair.txt"),
                 "name = GJ 765.2\nmagnitudes = 11.7 12.1\nbolometric_corrections = 0.4 0.5\n");
  const ProgramResult r = RunOrbitTools({"errors", "--dynamical-parallax"}, folder.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // The masses and the parallax depend on each other, and the printed values agree: for the first
  // star M_bol = 11.7 - 0.4 + 5 + 5 log(0.04174) = 9.403, so log M = 0.58 - 0.112 * 9.403 = -0.473
  // and M = 0.3364. The correction is subtracted, which is the sign convention checked below.
  EXPECT_NE(r.out.find("\ndynamical parallax: 41.74 \xC2\xB1 0.27 mas (masses 0.3364 and 0.3114 "
                       "solar masses"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  mass-luminosity relation: log M = 0.58 - 0.112 M_bol"),
            std::string::npos);
  EXPECT_NE(r.out.find("BC is counted positive when the star is brighter bolometrically"),
            std::string::npos);
  // Options take the place of pair.txt's values; --mass-luminosity of the
  // default relation.
  const ProgramResult o =
      RunOrbitTools({"errors", "--dynamical-parallax", "--json", "--magnitudes", "11.7,12.1",
                     "--bolometric-corrections", "0.4,0.5", "--mass-luminosity", "0.58,-0.112"},
                    folder.path());
  ASSERT_EQ(o.exitStatus, 0) << o.err;
  const nlohmann::json d = JsonOf(o)["dynamical_parallax"];
  EXPECT_NEAR(d["parallax"].get<double>(), 41.74, 0.005);
  EXPECT_EQ(d["relation"]["slope"], -0.112);
  EXPECT_EQ(d["relation"]["name"], "log M = 0.58 - 0.112 M_bol (--mass-luminosity)");
  // With elements held fixed, from the fit's P and a.
  const ProgramResult fixed =
      RunOrbitTools({"errors", "--fix", "e=0.24", "--dynamical-parallax"}, folder.path());
  ASSERT_EQ(fixed.exitStatus, 0) << fixed.err;
  EXPECT_NE(fixed.out.find("\ne            0.24  fixed"), std::string::npos) << fixed.out;
  // Holding e at 0.24 shifts the fitted P and a a little, so the parallax moves from 41.74 to
  // 41.9; a result still taken from the run's own orbit would fail here.
  EXPECT_NE(fixed.out.find("\ndynamical parallax: 41.9"), std::string::npos) << fixed.out;
  // Overwrites the magnitudes the runs above relied on, so this has to stay after them.
  WriteFileBytes(folder.File("pair.txt"), "name = GJ 765.2\n");
  const ProgramResult bad = RunOrbitTools({"errors", "--dynamical-parallax"}, folder.path());
  EXPECT_EQ(bad.exitStatus, 64);
  EXPECT_NE(bad.err.find("--dynamical-parallax needs the magnitudes of both stars"),
            std::string::npos)
      << bad.err;
  // The semicolon is the error under test: the complaint must be about the form of --magnitudes,
  // although pair.txt no longer supplies any corrections either.
  const ProgramResult pair =
      RunOrbitTools({"errors", "--dynamical-parallax", "--magnitudes", "11.7;12.1"}, folder.path());
  EXPECT_EQ(pair.exitStatus, 64);
  EXPECT_NE(pair.err.find("--magnitudes: expected two decimal numbers separated by a comma"),
            std::string::npos)
      << pair.err;
}

// plot draws pair.txt's published orbit dashed, or the orbit of
// --compare-catalogue-line; without either, no previous orbit.
TEST(PlotPreviousOrbit, FromPairTxtOrACatalogueLine) {
  const FitFolder folder;
  const ProgramResult plain = RunOrbitTools({"plot"}, folder.path());
  ASSERT_EQ(plain.exitStatus, 0) << plain.err;
  // The closing quote limits the search to the end of an attribute value, so the bare name
  // elsewhere in the SVG, as in a style rule, would not count as a drawn orbit.
  EXPECT_EQ(plain.out.find("previous-orbit\""), std::string::npos);
  WriteFileBytes(folder.File("older.txt"), kOlderOrbitLine);
  const ProgramResult line =
      RunOrbitTools({"plot", "--compare-catalogue-line", "older.txt"}, folder.path());
  ASSERT_EQ(line.exitStatus, 0) << line.err;
  EXPECT_NE(line.out.find("<path class=\"previous-orbit\""), std::string::npos);
  EXPECT_NE(line.out.find("dashed: previous orbit, older.txt, line 1"), std::string::npos);
  // older.txt is still in the folder, but this run does not name it, so the label must now give
  // pair.txt as the source. The published_ keys are the ones read here, unlike the start_ keys
  // that update --start takes.
  WriteFileBytes(folder.File("pair.txt"),
                 "published_P = 11.929\npublished_T = 1993.15\npublished_e = 0.24\n"
                 "published_a = 0.189\npublished_i = 80.2\npublished_Node = 293.0\n"
                 "published_omega = 250.0\n");
  const ProgramResult pair = RunOrbitTools({"plot"}, folder.path());
  ASSERT_EQ(pair.exitStatus, 0) << pair.err;
  EXPECT_NE(pair.out.find("<path class=\"previous-orbit\""), std::string::npos);
  EXPECT_NE(pair.out.find("dashed: previous orbit, pair.txt"), std::string::npos);
  // Uses the pair.txt written above: the page must carry the dashed orbit too, without an option
  // of its own.
  const ProgramResult page = RunOrbitTools({"page"}, folder.path());
  ASSERT_EQ(page.exitStatus, 0) << page.err;
  EXPECT_NE(page.out.find("<path class=\"previous-orbit\""), std::string::npos);
}

}  // namespace
