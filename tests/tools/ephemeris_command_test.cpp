// orbit-tools ephemeris, run as the user runs it: the catalogue's own
// ephemerides reproduced from its orbit lines, the bundled pair's computed
// positions reproduced from its report, and the formats read back with
// standard parsers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/extended.hpp"
#include "platform/number_format.hpp"
#include "support/csv_table.hpp"
#include "support/example_folders.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/readme_blocks.hpp"

namespace {

std::string Orb6(const std::string& name) { return SourceDir() + "/tests/data/orb6/" + name; }

// theta and rho of the five years of an ephemeris line in the catalogue's
// layout, by WDS designation; the values start in column 45.
std::map<std::string, std::vector<std::string>> EphemerisValues(const std::string& text) {
  std::map<std::string, std::vector<std::string>> values;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 50 || (line[5] != '+' && line[5] != '-')) continue;
    values[line.substr(0, 10)] = WordsOf(line.substr(44));
  }
  return values;
}

// The exact values of the CSV output by WDS designation and epoch.
std::map<std::pair<std::string, std::string>, std::pair<double, double>> ExactValues(
    const std::string& csv) {
  std::map<std::pair<std::string, std::string>, std::pair<double, double>> values;
  const auto records = ParseCsv(csv);
  for (std::size_t k = 1; k < records.size(); ++k)
    values[{records[k][1], records[k][2]}] = {std::stod(records[k][3]), std::stod(records[k][4])};
  return values;
}

// A printed value of the orbit catalogue's ephemeris that the computed one
// misses by one unit of its last digit, allowed because the exact value
// lies within 1e-3 of the edge between the two roundings.
struct RoundingEdge {
  const char* wds;
  const char* year;
  const char* quantity;  // "theta" or "rho"
};
const RoundingEdge kRoundingEdges[] = {
    {"07518-1354", "2008", "theta"},  // exact 102.65018: 102.7, the catalogue 102.6
    {"12417-0127", "2006", "theta"},  // exact 104.45064: 104.5, the catalogue 104.4
    {"14396-6050", "2007", "rho"},    // exact 9.0494919: 9.049, the catalogue 9.050
};

struct Comparison {
  int exact = 0;
  std::vector<std::string> atEdges;  // "wds year quantity", within 1e-3 and listed
  std::vector<std::string> misses;   // everything else that differs
};

// Compares the values computed for the catalogue's orbits with its
// ephemerides.txt, digit by digit.
Comparison CompareWithCatalogue(const std::string& layout, const std::string& csv) {
  const auto printed = EphemerisValues(ReadFileBytes(Orb6("ephemerides.txt")));
  const auto computed = EphemerisValues(layout);
  const auto exact = ExactValues(csv);
  const char* years[] = {"2005", "2006", "2007", "2008", "2009"};
  Comparison result;
  EXPECT_EQ(printed.size(), 11u);
  for (const auto& [wds, want] : printed) {
    const auto found = computed.find(wds);
    if (found == computed.end()) {
      result.misses.push_back(wds + ": no ephemeris computed");
      continue;
    }
    const std::vector<std::string>& got = found->second;
    for (int k = 0; k < 10; ++k) {
      const bool isTheta = k % 2 == 0;
      const std::string year = years[k / 2];
      const std::string what = wds + " " + year + (isTheta ? " theta" : " rho");
      if (got.size() != 10) {
        result.misses.push_back(what + ": not ten values");
        break;
      }
      if (got[k] == want[k]) {
        ++result.exact;
        continue;
      }
      const double unit = isTheta ? 0.1 : 0.001;
      double difference = std::stod(got[k]) - std::stod(want[k]);
      if (isTheta) difference = std::remainder(difference, 360.0);
      const auto value = exact.at({wds, year});
      const double v = isTheta ? value.first : value.second;
      const double fromEdge = std::fabs(v / unit - std::floor(v / unit) - 0.5) * unit;
      bool listed = false;
      for (const RoundingEdge& e : kRoundingEdges)
        listed = listed || (wds == e.wds && year == e.year && (isTheta == (e.quantity[0] == 't')));
      if (std::fabs(std::fabs(difference) - unit) < unit / 100 && fromEdge < 1e-3 && listed) {
        result.atEdges.push_back(what);
      } else {
        result.misses.push_back(what + ": computed " + got[k] + " (exact " + std::to_string(v) +
                                "), catalogue " + want[k]);
      }
    }
  }
  return result;
}

std::pair<std::string, std::string> CatalogueEphemeris(const std::string& equinox) {
  const std::vector<std::string> args = {"ephemeris",
                                         "--catalogue-line",
                                         Orb6("orbits.txt"),
                                         "--from",
                                         "2005",
                                         "--to",
                                         "2009",
                                         "--equinox",
                                         equinox};
  std::vector<std::string> layout = args;
  layout.insert(layout.end(), {"--format", "catalogue"});
  std::vector<std::string> csv = args;
  csv.insert(csv.end(), {"--format", "csv"});
  const ProgramResult a = RunOrbitTools(layout, ".");
  const ProgramResult b = RunOrbitTools(csv, ".");
  EXPECT_EQ(a.exitStatus, 0) << a.err;
  EXPECT_EQ(b.exitStatus, 0) << b.err;
  return {a.out, b.out};
}

TEST(EphemerisCommand, ReproducesTheCatalogueEphemeridesAtTheEquinoxOfDate) {
  const auto [layout, csv] = CatalogueEphemeris("date");
  const Comparison c = CompareWithCatalogue(layout, csv);
  for (const std::string& miss : c.misses) ADD_FAILURE() << miss;
  // Every value of the 11 orbits for 5 years: all exact but the listed edges.
  EXPECT_EQ(c.exact, 110 - static_cast<int>(std::size(kRoundingEdges)));
  EXPECT_EQ(c.atEdges.size(), std::size(kRoundingEdges));
}

TEST(EphemerisCommand, WithoutThePrecessionTheCatalogueIsMissed) {
  const auto [layout, csv] = CatalogueEphemeris("2000");
  const Comparison c = CompareWithCatalogue(layout, csv);
  EXPECT_GE(c.misses.size(), 10u);
  // As many values as without the precession are still exact.
  EXPECT_LE(c.exact, 100);
  // Every miss is a theta; the precession moves no separation.
  for (const std::string& miss : c.misses) EXPECT_NE(miss.find("theta"), std::string::npos) << miss;
}

// The lines of the two tables of a report, as words: Ep, Rho(obs),
// Theta(obs), Rho(c), Theta(c), ...
std::vector<std::vector<std::string>> TableLines(const std::string& report) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(report);
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("    Ep", 0) == 0 || line == "excluded:") {
      inTable = true;
    } else if (line.empty()) {
      inTable = false;
    } else if (inTable) {
      lines.push_back(WordsOf(line));
    }
  }
  return lines;
}

TEST(EphemerisCommand, AtItsOwnEpochsTheEphemerisOfTheBundledPairGivesTheReportsComputedPositions) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  const auto lines = TableLines(ReadFileBytes(dir.File("output.txt")));
  ASSERT_EQ(lines.size(), 17u);
  std::string epochs;
  for (const auto& line : lines) epochs += (epochs.empty() ? "" : ",") + line[0];
  const ProgramResult r =
      RunOrbitTools({"ephemeris", "-C", dir.path(), "--epochs", epochs, "--format", "csv"}, ".");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const auto records = ParseCsv(r.out);
  ASSERT_EQ(records.size(), lines.size() + 1);
  auto printed = [](const std::string& value) { return FormatFixed(std::stold(value), 0, 7); };
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::vector<std::string>& row = records[k + 1];
    EXPECT_EQ(std::stod(row[2]), std::stod(lines[k][0]));
    EXPECT_EQ(printed(row[3]), lines[k][4]) << lines[k][0];
    EXPECT_EQ(printed(row[4]), lines[k][3]) << lines[k][0];
    // No position is known: theta stays at the orbit's equinox.
    EXPECT_EQ(row[7], "2000");
  }
}

// The bundled pair with its report in a scratch folder.
class EphemerisOfTheBundledPair : public ::testing::Test {
 protected:
  void SetUp() override { CopyExampleFolder("gj765.2", dir_.path(), true); }
  ProgramResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"ephemeris", "-C", dir_.path()});
    return RunOrbitTools(args, ".");
  }
  TempDir dir_;
};

TEST_F(EphemerisOfTheBundledPair, TheTextListsTheElementsTheEquinoxAndTheTable) {
  const ProgramResult r = Run({"--from", "2027", "--to", "2030"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out.substr(r.out.find('\n') + 1),
            "elements: P = 11.967614 yr, T = 2005.040990, e = 0.234429, a = 0.188976″, "
            "i = 80.0901°, Ω = 112.9354°, ω = 68.8892°\n"
            "θ referred to the orbit's equinox (2000): the pair's position is not known (ra and "
            "dec in pair.txt, or --ra and --dec)\n"
            " epoch   θ (°)   ρ (″)  σθ (°)  σρ (″)\n"
            "2027.0  109.97  0.1682    0.33  0.0008\n"
            "2028.0  116.95  0.1428    0.46  0.0028\n"
            "2029.0  138.33  0.0546    2.87  0.0050\n"
            "2030.0  274.77  0.0756    1.78  0.0054\n");
  // Without pair.txt the pair is named after its folder.
  EXPECT_EQ(LinesOf(r.out)[0], std::filesystem::path(dir_.path()).filename().string() + " (" +
                                   dir_.path() + "/output.txt)");
}

TEST_F(EphemerisOfTheBundledPair, CsvAndJsonHoldTheDocumentedColumnsAndKeys) {
  const ProgramResult csv =
      Run({"--epochs", "2027.25,2040", "--format", "csv", "--ra", "296.6", "--dec", "33.7"});
  ASSERT_EQ(csv.exitStatus, 0) << csv.err;
  const auto records = ParseCsv(csv.out);
  ASSERT_EQ(records.size(), 3u);
  const std::vector<std::string> documented =
      DocCodeBlockAfter("CSV columns of `orbit-tools ephemeris`");
  ASSERT_EQ(documented.size(), 1u);
  std::string header;
  for (const std::string& column : records[0]) header += (header.empty() ? "" : ",") + column;
  EXPECT_EQ(header, documented[0]);
  EXPECT_EQ(records[1][2], "2027.25");
  EXPECT_EQ(records[1][7], "2027.25");  // theta at the equinox of date
  // The errors of the run's elements give those of the positions.
  EXPECT_GT(std::stod(records[1][5]), 0);
  EXPECT_GT(std::stod(records[1][6]), 0);

  const ProgramResult json =
      Run({"--epochs", "2027.25,2040", "--format", "json", "--ra", "296.6", "--dec", "33.7"});
  ASSERT_EQ(json.exitStatus, 0) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out);
  const nlohmann::json& orbit = document.at("orbits").at(0);
  for (const char* key : {"name", "wds", "discoverer", "source", "time_scale", "elements",
                          "orbit_equinox", "equinox", "ra", "dec", "with_errors", "rows"})
    EXPECT_TRUE(orbit.contains(key)) << key;
  for (const char* key : {"P", "T", "e", "a", "i", "node", "omega"})
    EXPECT_TRUE(orbit.at("elements").contains(key)) << key;
  EXPECT_EQ(orbit.at("equinox"), "date");
  EXPECT_EQ(orbit.at("with_errors"), true);
  ASSERT_EQ(orbit.at("rows").size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    const nlohmann::json& row = orbit.at("rows").at(k);
    for (const char* key : {"epoch", "theta", "rho", "sigma_theta", "sigma_rho", "equinox"})
      EXPECT_TRUE(row.contains(key)) << key;
    // The same values as the CSV's.
    EXPECT_EQ(row.at("theta").get<double>(), std::stod(records[k + 1][3]));
    EXPECT_EQ(row.at("rho").get<double>(), std::stod(records[k + 1][4]));
    EXPECT_EQ(row.at("sigma_theta").get<double>(), std::stod(records[k + 1][5]));
  }
}

TEST_F(EphemerisOfTheBundledPair, WrittenToTheFileOfMinusO) {
  const ProgramResult toFile = Run({"--from", "2027", "--to", "2030", "-o", dir_.File("e.txt")});
  ASSERT_EQ(toFile.exitStatus, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(ReadFileBytes(dir_.File("e.txt")), Run({"--from", "2027", "--to", "2030"}).out);
}

TEST_F(EphemerisOfTheBundledPair, CommandLinesItCannotTake) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } kCases[] = {
      {{}, 64, "give the epochs: --from Y1 --to Y2 [--step S], or --epochs T1,T2,..."},
      {{"--from", "2027"}, 64, "give the epochs"},
      {{"--from", "2027", "--to", "2029", "--format", "circular"},
       64,
       "--format circular shows two epochs (two consecutive years, as a rule), not 3"},
      {{"--epochs", "2027", "--from", "2027"}, 64, "--from excludes --epochs"},
      {{"--epochs", "2027", "--catalogue-line", "x.txt"}, 64, "excludes --catalogue-line"},
      {{"--epochs", "2027,x"}, 64, "--epochs: a decimal number is expected, not \"x\""},
      {{"--epochs", "2027", "--dec", "+95"}, 64, "--dec: a declination is"},
      {{"--epochs", "2027", "--equinox", "J2000"}, 64, "the equinox is \"date\" or a year"},
      {{"--from", "2030", "--to", "2027"}, 64, "--to 2027 lies before --from 2030"},
  };
  for (const auto& c : kCases) {
    const ProgramResult r = Run(c.args);
    EXPECT_EQ(r.exitStatus, c.status) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // Without a report: the run-time error of the missing file.
  std::remove(dir_.File("output.txt").c_str());
  const ProgramResult missing = Run({"--epochs", "2027"});
  EXPECT_EQ(missing.exitStatus, 2);
  EXPECT_NE(missing.err.find("output.txt"), std::string::npos) << missing.err;
}

// A file of lines of which some hold no whole orbit: those are named and
// skipped, the others computed, and the status warns; --strict stops at the
// first with the data error, as does a --line that chooses one.
TEST(EphemerisCommand, LinesWithoutAWholeOrbitAreNamedAndSkipped) {
  const std::string sample = SourceDir() + "/tests/data/orb6-sample/catalogue-sample.txt";
  const std::vector<std::string> epochs = {"--epochs", "2005", "--format", "csv"};
  auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"ephemeris", "--catalogue-line", sample};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), epochs.begin(), epochs.end());
    return RunOrbitTools(args, ".");
  };
  const ProgramResult all = run({});
  EXPECT_EQ(all.exitStatus, 1) << all.err;
  // A header line and one row for each of the 146 whole orbits.
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 147);
  EXPECT_EQ(std::count(all.err.begin(), all.err.end(), '\n'), 8) << all.err;
  for (const char* named :
       {"catalogue-sample.txt, line 10, 00114+5850 SKW   1Aa,Ab: no whole orbit (no T); skipped\n",
        "catalogue-sample.txt, line 17, 00360+2959 STF  42AB: no whole orbit (no P, a; e = "
        "16.36, no ellipse); skipped\n",
        "catalogue-sample.txt, line 40, 02124+3018 TZ Tri: no whole orbit (no P, node, T, e, "
        "omega); skipped\n"})
    EXPECT_NE(all.err.find(named), std::string::npos) << all.err;

  const ProgramResult strict = run({"--strict"});
  EXPECT_EQ(strict.exitStatus, 65);
  EXPECT_EQ(strict.out, "");
  EXPECT_NE(strict.err.find("catalogue-sample.txt, line 10, 00114+5850 SKW   1Aa,Ab: no whole "
                            "orbit (no T)"),
            std::string::npos)
      << strict.err;
  const ProgramResult chosen = run({"--line", "17"});
  EXPECT_EQ(chosen.exitStatus, 65);
  EXPECT_NE(chosen.err.find("line 17, 00360+2959 STF  42AB: no whole orbit (no P, a"),
            std::string::npos)
      << chosen.err;
  // A whole orbit chosen: computed, nothing to warn about.
  const ProgramResult whole = run({"--strict", "--line", "31"});
  EXPECT_EQ(whole.exitStatus, 0) << whole.err;
  EXPECT_NE(whole.out.find("G 34-39,01374+2510,2005,"), std::string::npos) << whole.out;
  // The catalogue command skips and warns the same way.
  const ProgramResult lines =
      RunOrbitTools({"catalogue", "--catalogue-line", sample}, ".");
  EXPECT_EQ(lines.exitStatus, 1);
  EXPECT_EQ(std::count(lines.out.begin(), lines.out.end(), '\n'), 146);
  EXPECT_EQ(RunOrbitTools({"catalogue", "--strict", "--catalogue-line", sample}, ".").exitStatus,
            65);
}

}  // namespace
