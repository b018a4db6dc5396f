// The program run from end to end on synthetic pairs made from known
// elements and on the bundled real pair.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/example_pairs.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/report_reader.hpp"
#include "support/synthetic_pair.hpp"

namespace {

// The report is parsed from the very bytes kept in output, so a test can check the parsed numbers
// and the exact layout of one and the same run.
struct FinishedRun {
  ProgramResult result;
  std::string output;
  ParsedReport report;
};

// Runs the program on a copy of the files of examples/<name>.
FinishedRun RunOnExample(const std::string& name) {
  // Each call works in a directory of its own, so two runs of one example share no files. The
  // output is read into the result here because dir ends with this function.
  TempDir dir;
  const std::string source = SourceDir() + "/examples/" + name;
  // An example need not hold both .res tables; one it lacks is passed over, and the program then
  // runs without that file.
  for (const char* file : {"input.txt", "vesa3.res", "ref10.res"})
    if (FileExists(source + "/" + file))
      WriteFileBytes(dir.File(file), ReadFileBytes(source + "/" + file));
  FinishedRun run;
  run.result = RunOrbit(dir.path());
  run.output = ReadFileBytes(dir.File("output.txt"));
  run.report = ParseReport(run.output);
  return run;
}

// An angle difference in degrees, reduced into [-180, 180).
Extended AngleGap(Extended a, Extended b) {
  // fmod keeps the sign of a - b and gives a value strictly between -360 and 360, so one
  // correction is enough. For a = 10 and b = 350 it gives -340, which becomes 20; a gap of exactly
  // 180 becomes -180.
  Extended d = std::fmod(a - b, 360.0L);
  if (d < -180) d += 360;
  if (d >= 180) d -= 360;
  return d;
}

// The reported elements against the generating ones. The report gives the
// node in [0, 180]; (node, omega) and (node + 180, omega + 180) are the same
// orbit on the sky.
void ExpectElements(const ParsedReport& r, const TextbookOrbit& o, Extended relative,
                    Extended degrees, Extended years) {
  const auto& v = r.values;
  EXPECT_NEAR(static_cast<double>(v.at("P")), static_cast<double>(o.P),
              static_cast<double>(relative * o.P));
  // The tolerance of e is absolute, unlike those of P and a: scaled by o.e it would shrink to
  // nothing for a nearly circular orbit.
  EXPECT_NEAR(static_cast<double>(v.at("e")), static_cast<double>(o.e),
              static_cast<double>(relative + 1e-9L));
  EXPECT_NEAR(static_cast<double>(v.at("a")), static_cast<double>(o.a),
              static_cast<double>(relative * o.a));
  EXPECT_NEAR(static_cast<double>(v.at("i")), static_cast<double>(o.i), static_cast<double>(degrees));
  // T up to whole periods.
  const Extended periods = (v.at("T") - o.T) / o.P;
  // Only the distance to the nearest whole period counts. With P = 10 and a T that is 20.01 years
  // off, periods is 2.001, and 0.001 of a period leaves 0.01 year.
  EXPECT_NEAR(static_cast<double>((periods - std::round(periods)) * o.P), 0.0,
              static_cast<double>(years));
  const Extended node = v.at("Node");
  EXPECT_GE(node, 0);
  EXPECT_LE(node, 180);
  // Also right at the ends of the range: a generating node of 179.9 reported as 0.1 has a gap of
  // -179.8, so it counts as turned, and against 359.9 the gap is 0.2.
  const bool turned = std::fabs(AngleGap(node, o.node)) > 90;
  EXPECT_NEAR(static_cast<double>(AngleGap(node, o.node + (turned ? 180 : 0))), 0.0,
              static_cast<double>(degrees));
  // omega must turn together with the node. Choosing the half turn separately for each would
  // accept an orbit whose omega is wrong by 180 degrees.
  EXPECT_NEAR(static_cast<double>(AngleGap(v.at("omega"), o.omega + (turned ? 180 : 0))), 0.0,
              static_cast<double>(degrees));
}

// The result refers into the list that ExamplePairs() gives, so that list has to outlive the call;
// a list returned by value would leave the reference dangling. An unknown name throws, which fails
// the calling test.
const ExamplePair& Example(const std::string& name) {
  for (const ExamplePair& p : ExamplePairs())
    if (p.name == name) return p;
  throw std::runtime_error("no example " + name);
}

// The tests below run the stored files but compare with the orbits of the generator's pairs, so
// the two must agree to the byte. For vesa3.res the check is presence: it exists exactly when the
// pair has a class table.
TEST(Examples, AreWhatTheGeneratorMakes) {
  for (const ExamplePair& pair : ExamplePairs()) {
    const std::string dir = SourceDir() + "/examples/" + pair.name;
    EXPECT_EQ(ReadFileBytes(dir + "/input.txt"), ExampleInput(pair)) << pair.name;
    EXPECT_EQ(ReadFileBytes(dir + "/README.md"), ExampleReadme(pair)) << pair.name;
    EXPECT_EQ(FileExists(dir + "/vesa3.res"), !pair.classTable.empty()) << pair.name;
  }
}

TEST(WholeRun, ExactPairsGiveTheirElements) {
  for (const char* name : {"synthetic-exact", "synthetic-retrograde"}) {
    const ExamplePair& pair = Example(name);
    const FinishedRun run = RunOnExample(name);
    ASSERT_EQ(run.result.exitStatus, 0) << run.result.err;
    // Adds the whole report to the message of a failure further down in this scope.
    SCOPED_TRACE(run.output);
    ExpectElements(run.report, pair.orbit, 1e-6L, 1e-4L, 1e-5L * pair.orbit.P);
    EXPECT_LT(run.report.values.at("RMS"), 1e-6L);
  }
}

TEST(WholeRun, GrossErrorsAreExcludedAndNothingElse) {
  const ExamplePair& pair = Example("synthetic-outliers");
  const FinishedRun run = RunOnExample(pair.name);
  ASSERT_EQ(run.result.exitStatus, 0) << run.result.err;
  SCOPED_TRACE(run.output);
  const std::vector<Measure> measures = ExampleMeasures(pair);
  // Stops the test on a different count, since the loop indexes excluded by the outliers. The k-th
  // excluded row must be the k-th outlier, so pair.outliers has to be listed in the order of the
  // report.
  ASSERT_EQ(run.report.excluded.size(), pair.outliers.size());
  for (std::size_t k = 0; k < pair.outliers.size(); ++k)
    EXPECT_NEAR(static_cast<double>(run.report.excluded[k][0]),
                static_cast<double>(measures[pair.outliers[k].index].epoch), 1e-5);
  EXPECT_EQ(run.report.inUse.size(), measures.size() - pair.outliers.size());
  // The fixed list of two also ties this test to an example with exactly two outliers.
  EXPECT_EQ(run.report.excludedRefs, (std::vector<std::string>{"--------", "--------"}));
  // A few standard errors of elements from 22 measures of 5 mas.
  ExpectElements(run.report, pair.orbit, 0.02L, 2, 0.05L);
  // The scatter of the measures in use is the noise.
  EXPECT_GT(run.report.values.at("RMS"), 0.002L);
  // Together with the lower bound this brackets the 5 mas noise. An RMS below 2 mas would mean
  // that good measures were dropped or overfitted, one above 8 mas that a gross error stayed in.
  EXPECT_LT(run.report.values.at("RMS"), 0.008L);
}

TEST(WholeRun, WeightedPairLayoutAndRepeatability) {
  const ExamplePair& pair = Example("synthetic-weights");
  const FinishedRun first = RunOnExample(pair.name);
  const FinishedRun second = RunOnExample(pair.name);
  ASSERT_EQ(first.result.exitStatus, 0) << first.result.err;
  SCOPED_TRACE(first.output);
  // The same input draws the same trials: the same report to the byte.
  EXPECT_EQ(first.output, second.output);
  ExpectElements(first.report, pair.orbit, 0.01L, 1, 0.05L);

  const std::vector<std::string>& lines = first.report.lines;
  const std::size_t inUse = first.report.inUse.size();
  const std::size_t excluded = first.report.excluded.size();
  EXPECT_EQ(inUse + excluded, pair.epochs.size());
  // 24 lines come before the first measure in use, two stand between the tables and two close the
  // report. With 20 in use and 2 excluded that makes 50 lines: rows in use at 24 to 43, excluded
  // rows at 46 and 47. The assertion must come first, as the checks below index by these places.
  ASSERT_EQ(lines.size(), 18 + 5 + 1 + inUse + 2 + excluded + 2);
  EXPECT_EQ(lines[23].size(), 111u);
  for (std::size_t k = 24; k < 24 + inUse; ++k) EXPECT_EQ(lines[k].size(), 114u) << lines[k];
  for (std::size_t k = 26 + inUse; k < 26 + inUse + excluded; ++k)
    EXPECT_EQ(lines[k].size(), 136u) << lines[k];
  EXPECT_EQ(first.output.substr(first.output.size() - 3), "\n\n\n");
  // Nothing undefined or non-finite anywhere.
  for (const char* bad : {"nan", "NaN", "inf", "Inf", "undefined"})
    EXPECT_EQ(first.output.find(bad), std::string::npos) << bad;
  // A log on standard output: no escape codes, one "tkmjd=" line per pass.
  EXPECT_EQ(first.result.out.find('\x1b'), std::string::npos);
  std::size_t passes = 0;
  // The search goes on one character after the last hit; from p itself it would find the same
  // place for ever.
  for (std::size_t p = first.result.out.find("tkmjd="); p != std::string::npos;
       p = first.result.out.find("tkmjd=", p + 1))
    ++passes;
  EXPECT_EQ(passes, 2u);
}

// Sets from which no orbit can be determined still end in a report of
// finite numbers.
TEST(WholeRun, DegenerateSetsGiveFiniteReports) {
  struct Case {
    const char* what;
    std::string input;
  };
  std::string zeroSeparations, sameEpoch, identical;
  for (int i = 0; i < 8; ++i) {
    // The angles run 0, 37, 74 up to 259, all different, so in the first two sets only the
    // separation or the epoch is degenerate.
    const std::string angle = std::to_string((i * 37) % 360);
    zeroSeparations += std::to_string(1990 + 0.7 * i) + " " + angle + " 0\n";
    sameEpoch += "2000 " + angle + " " + std::to_string(0.1 + 0.01 * i) + "\n";
    identical += "2000 45 0.3\n";
  }
  for (const Case& c : {Case{"every separation 0", zeroSeparations},
                        Case{"every epoch the same", sameEpoch},
                        Case{"all points identical", identical}}) {
    TempDir dir;
    WriteFileBytes(dir.File("input.txt"), c.input);
    const ProgramResult r = RunOrbit(dir.path());
    EXPECT_EQ(r.exitStatus, 0) << c.what << ": " << r.err;
    const std::string output = ReadFileBytes(dir.File("output.txt"));
    const ParsedReport report = ParseReport(output);
    // No measure may vanish, whichever table it lands in; eight identical points still count as
    // eight, not one.
    EXPECT_EQ(report.inUse.size() + report.excluded.size(), 8u) << c.what << "\n" << output;
    // The word "undefined" is not searched for here, unlike in the weighted pair, so a degenerate
    // report may contain it.
    for (const char* bad : {"nan", "NaN", "inf", "Inf"})
      EXPECT_EQ(output.find(bad), std::string::npos) << c.what << "\n" << output;
  }
}

TEST(WholeRun, TheBundledPair) {
  const FinishedRun run = RunOnExample("gj765.2");
  ASSERT_EQ(run.result.exitStatus, 0) << run.result.err;
  SCOPED_TRACE(run.output);
  // The published orbit: P 11.919 yr, e 0.240, a 0.189", i 80.2, node 113.0,
  // omega 70.0 (with that node); T 1993.150.
  const auto& v = run.report.values;
  EXPECT_NEAR(static_cast<double>(v.at("P")), 11.919, 0.1);
  EXPECT_NEAR(static_cast<double>(v.at("e")), 0.240, 0.01);
  EXPECT_NEAR(static_cast<double>(v.at("a")), 0.189, 0.002);
  EXPECT_NEAR(static_cast<double>(v.at("i")), 80.2, 0.5);
  EXPECT_NEAR(static_cast<double>(v.at("Node")), 113.0, 0.5);
  // Node and omega are compared directly, without the half turn of ExpectElements, because the
  // expected node of 113 already lies inside [0, 180].
  EXPECT_NEAR(static_cast<double>(v.at("omega")), 70.0, 2.0);
  // Whole periods are counted with the reported P. A T of 2005.118 with P = 11.968 is one period
  // after 1993.150 and gives 0.
  const Extended periods = (v.at("T") - 1993.150L) / v.at("P");
  EXPECT_NEAR(static_cast<double>((periods - std::round(periods)) * v.at("P")), 0.0, 0.1);
  EXPECT_LT(v.at("RMS"), 0.0025L);
  EXPECT_EQ(run.report.inUse.size() + run.report.excluded.size(), 17u);
}

}  // namespace
