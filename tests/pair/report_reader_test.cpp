/*
 * Reads reports with ParseReport and checks both directions: a good one, written again from the
 * parsed values, must give back the same bytes, and one with a single edit must stop with a
 * message naming the place. The edits start from the kept report of gj765.2, split into lines,
 * changed by index and joined again. Many cases therefore depend on the fixed line and column
 * layout of that report. The short forms, for no orbit and for an e above 10, have their own
 * tests.
 */
#include "pair/report_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "motion/report.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"
#include "support/example_folders.hpp"
#include "support/files.hpp"

namespace {

std::string GoldenReport(const std::string& name) {
  return ReadFileBytes(GoldenDir() + "/" + name + "/output.txt");
}

// FormatFixed, keeping the sign of a zero read from "-0.0000000" (a tiny
// negative value as the report rounds it).
std::string Fixed(Extended v, int width, int decimals) {
  // Negative zero equals 0, so only signbit tells it apart. With width 12 and 7 decimals,
  // "-0.0000000" has 10 characters and gets 2 blanks in front. The max keeps a text wider than its
  // field from giving a negative count, which would turn into a huge size.
  if (v != 0 || !std::signbit(v)) return FormatFixed(v, width, decimals);
  std::string s = "-" + FormatFixed(0, 0, decimals);
  return std::string(static_cast<std::size_t>(std::max<int>(width - static_cast<int>(s.size()), 0)),
                     ' ') +
         s;
}

// The report written again from what was read, in the writer's formats:
// equal to the file only if every value and every line was read.
std::string Rewritten(const Report& r) {
  // A report without an orbit is two line ends and nothing else, without even the line of one
  // blank that starts the others.
  if (r.kind == ReportKind::kNoOrbit) return "\n\n";
  std::string text = " \n";
  // Labels are padded to equal length within each block and followed directly by a field of 22
  // characters with 15 decimals.
  auto value = [&text](const char* label, Extended v) { text += label + Fixed(v, 22, 15) + "\n"; };
  const ReportMotion& m = r.motion;
  value("t0            =", m.t0);
  value("rho0          =", m.rho0);
  value("theta0        =", m.theta0);
  value("rho t         =", m.rhoRate);
  value("theta t       =", m.thetaRate);
  value("rad.curvature =", m.curvatureRadius);
  value("R V[\"/year]   =", m.radialVelocity);
  value("mass(pi=1)    =", m.mass);
  text += "\n";
  const ReportElements& e = r.elements;
  value("a    =", e.a);
  value("e    =", e.e);
  value("T    =", e.T);
  value("P    =", e.P);
  value("omega=", e.omega);
  value("Node =", e.node);
  value("i    =", e.i);
  text += "\n";
  // The cut-short form ends here: no RMS, no tables, just the two closing line ends after the
  // empty line already added.
  if (r.kind == ReportKind::kCutShort) return text + "\n\n";
  // The word "undefined" is set right in the same 22 characters a number would take: 13 blanks and
  // 9 letters.
  text += r.rms ? "RMS=" + Fixed(*r.rms, 22, 15) + "\n" : "RMS=             undefined\n";
  text += "\nRMS\n";
  value("all obs.=", r.rmsAll);
  text += "\n" + std::string(kResidualTableHeader) + "\n";
  auto line = [&text](const ReportedMeasure& x, bool excluded) {
    text += Fixed(x.epoch, 10, 5);
    // An epoch of 10 characters and eight columns of a blank and 12 characters make 114
    // characters. The malformed cases use the offsets that follow from this: Rho(obs) starts at
    // 11, Rho(c) at 37, Theta(c) at 50 and X at 89.
    for (Extended v : {x.rhoObserved, x.thetaObserved, x.rhoComputed, x.thetaComputed, x.dRho,
                       x.dTheta, x.x, x.y}) {
      text += ' ';
      text += Fixed(v, 12, 7);
    }
    // Only excluded measures print a code and a weight. With a code of 8 characters these start at
    // offsets 115 and 124.
    if (excluded) text += ' ' + x.ref + ' ' + Fixed(x.weight, 12, 7);
    text += "\n";
  };
  for (const ReportedMeasure& x : r.inUse) line(x, false);
  text += "\nexcluded:\n";
  for (const ReportedMeasure& x : r.excluded) line(x, true);
  return text + "\n\n";
}

TEST(ReportReader, EveryKeptReportIsReadWhole) {
  for (const std::string& name : ExampleFolderNames()) {
    const std::string bytes = GoldenReport(name);
    const Report report = ParseReport("output.txt", bytes);
    EXPECT_EQ(report.kind, ReportKind::kComplete) << name;
    EXPECT_TRUE(report.rms.has_value()) << name;
    // Comparing bytes also catches values put in the wrong field, which a check of the kind alone
    // would let through.
    EXPECT_EQ(Rewritten(report), bytes) << name;
  }
}

TEST(ReportReader, TheValuesOfTheBundledPair) {
  const Report r = ParseReport("output.txt", GoldenReport("gj765.2"));
  // As printed in tests/golden/gj765.2/output.txt.
  EXPECT_EQ(r.motion.t0, 2000.264647058823530L);
  // The printed digits are kept as text beside the number, including the final 0 that the number
  // cannot show.
  EXPECT_EQ(r.t0Text, "2000.264647058823530");
  EXPECT_EQ(r.elements.P, 11.967614209879263L);
  EXPECT_EQ(r.elements.i, 80.090112441145524L);
  EXPECT_EQ(r.rms.value(), 0.001690091773003L);
  ASSERT_EQ(r.inUse.size(), 16u);
  ASSERT_EQ(r.excluded.size(), 1u);
  const ReportedMeasure& out = r.excluded[0];
  EXPECT_EQ(out.line, 43);
  EXPECT_EQ(out.epochText, "1993.35100");
  EXPECT_EQ(out.rhoText, "0.0350000");
  EXPECT_EQ(out.thetaText, "151.7000000");
  EXPECT_EQ(out.thetaComputed, 166.2358885L);
  EXPECT_EQ(out.ref, "--------");
  EXPECT_EQ(out.weight, 1);
  EXPECT_EQ(r.inUse[0].line, 25);
  EXPECT_EQ(r.inUse[0].dTheta, 2.2216153L);
}

// The lines of a report, to be edited by the cases.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Text after the last line end is dropped, which loses nothing here as the reports end with one.
  for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}
// Puts a line end after each line, the last included, so it undoes Lines for a text that ends with
// one.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// A report cut short after the elements, with the given eccentricity line.
std::string CutShort(const std::string& eccentricity) {
  std::vector<std::string> lines = Lines(GoldenReport("gj765.2"));
  lines.resize(18);
  lines[11] = "e    =" + eccentricity;
  return Joined(lines) + "\n\n";
}

// Moves the 16 measures in use of the bundled pair's report to the table of
// excluded ones.
void ExcludeAll(std::vector<std::string>& lines) {
  std::vector<std::string> moved(lines.begin() + 24, lines.begin() + 40);
  lines.erase(lines.begin() + 24, lines.begin() + 40);
  // A row in use lacks the last two columns of the excluded table, so a code and a weight of 1 are
  // added to each.
  for (std::string& l : moved) l += " -------- " + FormatFixed(1, 12, 7);
  // After the erase the old excluded row is at index 26, so 27 puts the moved rows behind it and
  // before the closing empty lines. That gives 17 excluded measures.
  lines.insert(lines.begin() + 27, moved.begin(), moved.end());
}

TEST(ReportReader, TheShortReports) {
  const Report none = ParseReport("output.txt", "\n\n");
  EXPECT_EQ(none.kind, ReportKind::kNoOrbit);

  // The reader takes a report without tables only when e exceeds 10, so the value given is 12.5;
  // exactly 10 is refused in StopsOnMalformedShortReports.
  const std::string bytes = CutShort(FormatFixed(12.5L, 22, 15));
  const Report cut = ParseReport("output.txt", bytes);
  EXPECT_EQ(cut.kind, ReportKind::kCutShort);
  EXPECT_EQ(cut.elements.e, 12.5L);
  EXPECT_EQ(cut.elements.P, 11.967614209879263L);
  EXPECT_EQ(Rewritten(cut), bytes);

  std::vector<std::string> lines = Lines(GoldenReport("gj765.2"));
  ExcludeAll(lines);
  // The RMS line has to change together with the tables: a value with no measure in use is itself
  // malformed, as a case in kMalformed shows.
  lines[18] = "RMS=             undefined";
  const Report undefined = ParseReport("output.txt", Joined(lines));
  EXPECT_EQ(undefined.kind, ReportKind::kComplete);
  EXPECT_FALSE(undefined.rms.has_value());
  EXPECT_TRUE(undefined.inUse.empty());
  EXPECT_EQ(undefined.excluded.size(), 17u);
  EXPECT_EQ(Rewritten(undefined), Joined(lines));
}

// One edit applied to a fresh copy of the good lines, with the words the resulting message must
// contain.
struct MalformedCase {
  const char* what;
  std::function<void(std::vector<std::string>&)> edit;
  const char* message;  // what the message must say after "Runtime error 65: data error: "
};

const MalformedCase kMalformed[] = {
    {"a label mistyped", [](auto& l) { l[10] = "a   =" + l[10].substr(6); },
     "output.txt, line 11: expected the line \"a    =\", found \"a   =     0.188975648717184\""},
    {"14 decimals", [](auto& l) { l[13] = "P    =     11.96761420987926"; },
     "output.txt, line 14: \"P    =\": expected a number with 15 decimals in 22 characters, "
     "found \"     11.96761420987926\""},
    {"a field one blank too wide", [](auto& l) { l[13] = "P    = " + l[13].substr(6); },
     "line 14: \"P    =\": expected a number with 15 decimals"},
    {"a leading zero", [](auto& l) { l[13] = "P    =    011.967614209879263"; },
     "line 14: \"P    =\": expected"},
    {"not a number", [](auto& l) { l[2] = "rho0          =                   NaN"; },
     "line 3: \"rho0          =\": expected a number with 15 decimals in 22 characters, found "
     "\"                   NaN\""},
    {"an exponent", [](auto& l) { l[2] = "rho0          = 4.030701413088200E-02"; }, "line 3:"},
    {"a carriage return before the line feed", [](auto& l) { l[0] = " \r"; },
     "output.txt, line 1: expected a line of one blank, the start of a report, found \" \\x0D\""},
    {"the empty line after the elements missing", [](auto& l) { l.erase(l.begin() + 17); },
     "line 18: expected an empty line after the elements, found \"RMS="},
    {"the header changed", [](auto& l) { l[23] = l[23].substr(0, 110); },
     "line 24: expected the header of the table of measures"},
    {"a column missing", [](auto& l) { l[24] = l[24].substr(0, 101); },
     "line 25: the line ends before column Y"},
    {"text after the last column", [](auto& l) { l[24] += " x"; },
     "line 25: unexpected text after the last column: \" x\""},
    {"two blanks between columns", [](auto& l) { l[24].insert(10, " "); },
     "line 25: column Rho(obs): expected a number with 7 decimals in 12 characters"},
    {"infinity in a column", [](auto& l) { l[25].replace(11, 12, "        +Inf"); },
     "line 26: column Rho(obs)"},
    {"a negative computed separation", [](auto& l) { l[24].replace(37, 12, "  -0.0490599"); },
     "line 25: a computed separation (Rho(c)) below 0"},
    {"a computed angle beyond a turn", [](auto& l) { l[24].replace(50, 12, " 362.4783847"); },
     "line 25: a computed position angle (Theta(c)) outside [0, 360]"},
    {"the excluded line without the weight",
     [](auto& l) { l[42] = l[42].substr(0, l[42].size() - 13); },
     "line 43: the line ends before column weight"},
    {"a reference code of 9 characters", [](auto& l) { l[42].replace(115, 8, "---------"); },
     "line 43: expected a reference code of 1 to 8 characters, found \"---------\""},
    {"\"excluded:\" missing", [](auto& l) { l.erase(l.begin() + 41); },
     "line 42: expected the line \"excluded:\", found \"1993.35100"},
    {"text after the end", [](auto& l) { l.push_back("x"); },
     "output.txt, line 46: text after the end of the report"},
    {"the last empty line missing", [](auto& l) { l.pop_back(); },
     "output.txt ends early: expected the second empty line at the end of the report on line 45"},
    {"e above 10 in a full report", [](auto& l) { l[11] = "e    =" + FormatFixed(10.5L, 22, 15); },
     "line 19: expected the end of the report (e exceeds 10: no fit measures), found \"RMS="},
    {"RMS with no measure in use", ExcludeAll,
     "output.txt, line 19: RMS has a value although no measure is in use"},
    {"a table of 3 measures", [](auto& l) { l.erase(l.begin() + 24, l.begin() + 38); },
     "output.txt lists 3 measures in its tables; a report lists 4 to 499"},
    // Values of the right shape that no run writes.
    {"t0 beyond the bound of a measure",
     [](auto& l) { l[1] = "t0            =" + FormatFixed(2e9L, 22, 15); },
     "line 2: t0 beyond 1e9 in magnitude"},
    {"rho0 below 0", [](auto& l) { l[2] = "rho0          =" + FormatFixed(-0.04L, 22, 15); },
     "line 3: rho0 below 0"},
    {"theta0 beyond a turn",
     [](auto& l) { l[3] = "theta0        =" + FormatFixed(360.5L, 22, 15); },
     "line 4: theta0 outside [0, 360]"},
    {"a radius of curvature below 0",
     [](auto& l) { l[6] = "rad.curvature =" + FormatFixed(-1, 22, 15); },
     "line 7: a radius of curvature below 0"},
    {"a mass below 0", [](auto& l) { l[8] = "mass(pi=1)    =" + FormatFixed(-1e-5L, 22, 15); },
     "line 9: a mass below 0"},
    {"a below 0", [](auto& l) { l[10] = "a    =" + FormatFixed(-0.19L, 22, 15); },
     "line 11: a below 0"},
    {"omega beyond a turn", [](auto& l) { l[14] = "omega=" + FormatFixed(428.9L, 22, 15); },
     "line 15: omega outside [0, 360]"},
    {"a node beyond 180", [](auto& l) { l[15] = "Node =" + FormatFixed(292.9L, 22, 15); },
     "line 16: a node outside [0, 180]"},
    {"i below 0", [](auto& l) { l[16] = "i    =" + FormatFixed(-80.09L, 22, 15); },
     "line 17: i outside [0, 180]"},
    {"RMS undefined with measures in use", [](auto& l) { l[18] = "RMS=             undefined"; },
     "output.txt, line 19: RMS is undefined although measures are in use"},
    {"an epoch beyond the bound of a measure",
     [](auto& l) { l[24].replace(0, 10, "2000000000.00000"); },
     "line 25: a value of Ep beyond 1e9 in magnitude, the bound of a measure"},
    {"X larger than rho", [](auto& l) { l[24].replace(89, 12, "   0.5517777"); },
     "line 25: X or Y larger than the observed separation"},
    {"a code in lower case", [](auto& l) { l[42].replace(115, 8, "-------a"); },
     "line 43: the reference code \"-------a\" holds a lower-case letter"},
    {"a weight below 0", [](auto& l) { l[42].replace(124, 12, "  -1.0000000"); },
     "line 43: a weight below 0"},
    {"a weight above the number of measures",
     [](auto& l) { l[42].replace(124, 12, "  17.0000002"); },
     "output.txt, line 43: a weight above the number of measures (17)"},
};

TEST(ReportReader, StopsOnAnythingMalformedNamingTheLine) {
  const std::vector<std::string> good = Lines(GoldenReport("gj765.2"));
  // The edits use fixed indexes, so a kept report of another length would make them change the
  // wrong line or run past the end.
  ASSERT_EQ(good.size(), 45u);
  for (const MalformedCase& c : kMalformed) {
    // Each case starts from the unedited lines, so no edit carries over to the next.
    std::vector<std::string> lines = good;
    c.edit(lines);
    try {
      ParseReport("output.txt", Joined(lines));
      ADD_FAILURE() << c.what << ": read without complaint";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.status(), 65) << c.what;
      EXPECT_NE(stop.message().find(c.message), std::string::npos)
          << c.what << "\n  message: " << stop.message() << "\n  wanted:  " << c.message;
      // The message must stay on one line even when it quotes the file; a carriage return, for
      // instance, is shown as \x0D.
      EXPECT_EQ(stop.message().find('\n'), std::string::npos) << c.what;
    }
  }
}

TEST(ReportReader, StopsOnMalformedShortReports) {
  const struct {
    std::string bytes;
    const char* message;
  } kCases[] = {
      {"", "output.txt is empty, as a run that stopped early left it; run orbit again"},
      {"\n", "output.txt ends early: expected the second empty line of a report without an orbit"},
      {"\n\n\n", "output.txt, line 1: expected a line of one blank"},
      {"\n\n\x1a", "output.txt, line 3: the last line has no line end"},
      {CutShort(FormatFixed(10, 22, 15)),
       "line 19: the report ends after the elements, which only an e above 10 does"},
      {CutShort(FormatFixed(12.5L, 22, 15)) + "\n",
       "output.txt, line 21: text after the end of a report whose e exceeds 10"},
  };
  // The status is not compared here, only the message.
  for (const auto& c : kCases) {
    try {
      ParseReport("output.txt", c.bytes);
      ADD_FAILURE() << c.message << ": read without complaint";
    } catch (const RunStop& stop) {
      EXPECT_NE(stop.message().find(c.message), std::string::npos) << stop.message();
    }
  }
}

TEST(ReportReader, AMissingFileStopsWithItsError) {
  TempDir dir;
  try {
    // The folder is new and empty, so opening the report fails.
    ReadReport(dir.File("output.txt"));
    FAIL();
  } catch (const RunStop& stop) {
    // A missing report stops with status 2, unlike the 65 of a malformed one, so the two can be
    // told apart.
    EXPECT_EQ(stop.status(), 2);
  }
}

}  // namespace
