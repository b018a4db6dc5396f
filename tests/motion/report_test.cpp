/*
 * Checks the text of the report line by line: its fixed layout, the conversions from the system's
 * elements to the printed ones, which observations each RMS takes in, and the cases where the
 * report ends early or stops the run. Observe adds measures that lie on the fixture's orbit, a
 * test then disturbs chosen ones, and Write runs WriteReport into a temporary file and returns its
 * lines. Tests address those lines by index, so a line added to or removed from the report shifts
 * the later expectations.
 */
#include "motion/report.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/ephemeris.hpp"
#include "geometry/thiele_innes.hpp"
#include "numeric/constants.hpp"
#include "platform/run_error.hpp"
#include "support/angles.hpp"
#include "support/files.hpp"

namespace {

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set = std::make_unique<ObservationSet>();
    // Epochs in the set and the orbit's T count from this origin; the report prints them with it
    // added back.
    set->epochOrigin = 1987.5L;
    // e, T, P, a, incl (system's), node, omega
    orbit = {0.3L, -3.25L, 12, 0.5L, Radians(30), Radians(100), Radians(40)};
  }
  // An observation exactly on the orbit as the report evaluates it.
  void Observe(Extended t, Extended weight = 1) {
    OrbitElements r;
    r.a = orbit.a;
    r.e = orbit.e;
    r.T = orbit.T;
    r.P = orbit.P;
    // The first argument is 1 because r.a already carries the size of the orbit. Observe reads the
    // orbit at the time of the call, so a test that wants matching positions must change the orbit
    // first.
    r.coefficients = ThieleInnesFromCampbell(1, orbit.omega, orbit.node, orbit.incl);
    const SkyPosition s = PositionFromElements(r, t);
    const long j = ++set->obsCount;
    set->obsEpoch[j] = t;
    set->obsTheta[j] = s.theta;
    set->obsRho[j] = s.rho;
    set->obsRef[j] = "--------";
    set->obsWeight[j] = weight;
    set->obsExcluded[j] = 0;
  }
  std::vector<std::string> Write() {
    {
      // The writer is closed before the file is read back. A second call in the same test uses the
      // same file name, so earlier lines must be kept by the caller, as WhatEachRmsCounts does.
      ByteWriter w(dir.File("output.txt"));
      WriteReport(w, orbit, motion, *set);
      w.Close();
    }
    std::vector<std::string> lines;
    std::istringstream in(ReadFileBytes(dir.File("output.txt")));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The number after a label, as written.
  static Extended Value(const std::string& line) { return std::stold(line.substr(line.find('=') + 1)); }

  TempDir dir;
  std::unique_ptr<ObservationSet> set;
  CampbellElements orbit;
  ApparentMotion motion{0.1L, 20, 0.01L, -2, 5, 3.5L, 1.25L, 1};
};

TEST_F(ReportTest, Layout) {
  // The epochs are -5, -3, -1, 1, 3 and 5; the fourth, excluded below, is therefore 1987.5 + 1 =
  // 1988.5 in the report.
  for (int j = 0; j < 6; ++j) Observe(-5 + 2.0L * j);
  set->obsExcluded[4] = 3;
  const std::vector<std::string> lines = Write();
  // In order: the parameters and elements, the two RMS blocks with their blank lines, the table
  // header, five observations in use, a blank line with the heading of the excluded ones, and one
  // excluded observation, 32 lines in all.
  ASSERT_EQ(lines.size(), 18u + 5u + 1u + 5u + 2u + 1u);
  EXPECT_EQ(lines[0], " ");
  EXPECT_EQ(lines[1], "t0            =  1987.500000000000000");
  EXPECT_EQ(lines[2], "rho0          =     0.100000000000000");
  EXPECT_EQ(lines[7], "R V[\"/year]   =     3.500000000000000");
  EXPECT_EQ(lines[8], "mass(pi=1)    =     1.250000000000000");
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[10], "a    =     0.500000000000000");
  EXPECT_EQ(lines[12], "T    =  1984.250000000000000");  // -3.25 from 1987.5
  EXPECT_EQ(lines[16], "i    =   150.000000000000000");  // the system's 30 degrees
  EXPECT_EQ(lines[17], "");
  EXPECT_EQ(lines[18].substr(0, 4), "RMS=");
  EXPECT_EQ(lines[19], "");
  EXPECT_EQ(lines[20], "RMS");
  EXPECT_EQ(lines[21].substr(0, 9), "all obs.=");
  EXPECT_EQ(lines[22], "");
  EXPECT_EQ(lines[23], kResidualTableHeader);
  EXPECT_EQ(lines[23].size(), 111u);
  for (int k = 24; k < 29; ++k) EXPECT_EQ(lines[k].size(), 114u) << lines[k];
  EXPECT_EQ(lines[29], "");
  EXPECT_EQ(lines[30], "excluded:");
  // The excluded observation: the nine fields, its code and its weight.
  EXPECT_EQ(lines[31].size(), 114u + 1 + 8 + 1 + 12);
  EXPECT_EQ(lines[31].substr(0, 10), "1988.50000");
  EXPECT_EQ(lines[31].substr(115), "--------    1.0000000");
}

TEST_F(ReportTest, NodeIsBroughtToHalfATurn) {
  struct Case {
    Extended node, omega, wantNode, wantOmega;
  };
  // Taking 180 degrees from the node and adding 180 to omega leaves the positions unchanged. A
  // node of 200 becomes 20 and omega moves from 10 to 190, while a node of exactly 180 stays.
  const Case cases[] = {{200, 10, 20, 190}, {200, 100, 20, 280}, {180, 10, 180, 10}};
  for (const Case& c : cases) {
    orbit.node = Radians(c.node);
    orbit.omega = Radians(c.omega);
    const std::vector<std::string> lines = Write();
    // Value reads after the first equals sign, which suits these labels; the mass line has another
    // one inside its label and could not be read this way.
    EXPECT_NEAR(static_cast<double>(Value(lines[15])), static_cast<double>(c.wantNode), 1e-12);
    EXPECT_NEAR(static_cast<double>(Value(lines[14])), static_cast<double>(c.wantOmega), 1e-12);
  }
}

TEST_F(ReportTest, UsualInclination) {
  struct Case {
    Extended stored, printed;
  };
  // The printed value is 180 less the stored one, brought up by a full turn when negative: 180 -
  // 200 = -20 becomes 340.
  for (const Case& c : {Case{30, 150}, Case{180, 0}, Case{200, 340}}) {
    orbit.incl = Radians(c.stored);
    EXPECT_NEAR(static_cast<double>(Value(Write()[16])), static_cast<double>(c.printed), 1e-12);
  }
}

TEST_F(ReportTest, AngleResidualAcrossNorth) {
  // A circular orbit with omega = 0 stands at its node at periastron.
  orbit = {0, 0, 10, 1, Radians(30), Radians(0.2L), 0};
  Observe(0);
  // The model stands at 0.2 degrees, so the raw difference is 359.6 and has to be reduced to -0.4.
  set->obsTheta[1] = 359.8L;
  for (int j = 0; j < 3; ++j) Observe(1 + j);
  const std::vector<std::string> lines = Write();
  // Field 7 (dTheta) of the first table line.
  EXPECT_EQ(lines[24].substr(10 + 5 * 13, 13), "   -0.4000000");
}

TEST_F(ReportTest, WhatEachRmsCounts) {
  for (int j = 0; j < 6; ++j) Observe(-5 + 2.0L * j);
  set->obsRho[2] += 0.01L;
  set->obsRho[5] += 0.03L;
  // The larger error sits on the excluded observation, so the two values differ clearly: about
  // 0.00316 without it and 0.00913 with it.
  set->obsExcluded[5] = 3;
  const std::vector<std::string> base = Write();
  // Observation 2 alone contributes to RMS: sqrt(0.5 / 5 * 0.01^2).
  EXPECT_NEAR(static_cast<double>(Value(base[18])), std::sqrt(0.5 / 5 * 1e-4), 1e-12);
  // RMS of all takes the excluded one too, and divides by all six.
  EXPECT_NEAR(static_cast<double>(Value(base[21])), std::sqrt(0.5 / 6 * (1e-4 + 9e-4)), 1e-12);

  // Equal weights of 3: RMS stays, RMS of all grows threefold.
  for (long j = 1; j <= set->obsCount; ++j) set->obsWeight[j] = 3;
  const std::vector<std::string> heavy = Write();
  // A common factor in the weights cancels here, down to the printed digits. In the RMS of all,
  // the weight multiplies the residual, so 9 comes out of the root as 3.
  EXPECT_EQ(heavy[18], base[18]);
  EXPECT_NEAR(static_cast<double>(Value(heavy[21])), 3 * static_cast<double>(Value(base[21])), 1e-12);
}

TEST_F(ReportTest, NoObservationInUse) {
  for (int j = 0; j < 4; ++j) Observe(-5 + 2.0L * j);
  for (long j = 1; j <= set->obsCount; ++j) set->obsExcluded[j] = 3;
  const std::vector<std::string> lines = Write();
  EXPECT_EQ(lines[18], "RMS=             undefined");
  EXPECT_EQ(lines[24], "");
  EXPECT_EQ(lines[25], "excluded:");
  EXPECT_EQ(lines.size(), 26u + 4u);
}

// The last guard: whatever went wrong before, no NaN or infinity is written.
TEST_F(ReportTest, APlantedNonFiniteValueStopsTheReport) {
  struct Case {
    const char* what;
    void (*plant)(ApparentMotion&, CampbellElements&, ObservationSet&);
    int status;
    // Null where the status alone is checked.
    const char* message;
  };
  const Case cases[] = {
      {"rho0", [](ApparentMotion& m, CampbellElements&, ObservationSet&) { m.rho0 = NAN; }, 207,
       "invalid floating point operation: the report's value of rho0 is not a number; no "
       "report is written"},
      {"a", [](ApparentMotion&, CampbellElements& o, ObservationSet&) { o.a = INFINITY; }, 205,
       "floating point overflow: the report's value of a is infinite; no report is written"},
      {"a separation", [](ApparentMotion&, CampbellElements&, ObservationSet& s) {
         s.obsRho[2] = -INFINITY; }, 207, nullptr},  // RMS, before the table: inf - inf
      {"a weight", [](ApparentMotion&, CampbellElements&, ObservationSet& s) {
         s.obsWeight[3] = NAN; }, 207, nullptr},
  };
  for (const Case& c : cases) {
    set = std::make_unique<ObservationSet>();
    for (int j = 0; j < 4; ++j) Observe(-5 + 2.0L * j);
    // Observation 3 carries the planted weight in the last case, so a bad value must stop the
    // report even when it belongs to an excluded observation.
    set->obsExcluded[3] = 3;
    // Planting works on copies, which leaves the fixture's values intact for the next case; the
    // local name hides the member, hence this->.
    ApparentMotion motion = this->motion;
    CampbellElements elements = orbit;
    c.plant(motion, elements, *set);
    ByteWriter w(dir.File("planted.txt"));
    try {
      WriteReport(w, elements, motion, *set);
      FAIL() << c.what << " was written";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.status(), c.status) << c.what;
      if (c.message != nullptr) {
        // The comparison skips the first 19 characters of the message.
        EXPECT_EQ(stop.message().substr(19), c.message);
      }
    }
    w.Close();
    // Lines written before the stop may remain in the file, and they too must be free of such
    // values.
    const std::string written = ReadFileBytes(dir.File("planted.txt"));
    for (const char* shown : {"NaN", "Inf"})
      EXPECT_EQ(written.find(shown), std::string::npos) << c.what << ": " << written;
  }
}

TEST_F(ReportTest, NoObservationAtAll) {
  const std::vector<std::string> lines = Write();
  EXPECT_EQ(lines[18], "RMS=             undefined");
  EXPECT_EQ(lines[21], "all obs.=             undefined");
}

TEST_F(ReportTest, HighEccentricityEndsAfterTheElements) {
  for (int j = 0; j < 4; ++j) Observe(-5 + 2.0L * j);
  orbit.e = 10;
  // Four table lines, then the blank line and the heading of the excluded ones, which appear even
  // when nothing is excluded.
  EXPECT_EQ(Write().size(), 18u + 5u + 1u + 4u + 2u);
  orbit.e = 10.0001L;
  const std::vector<std::string> lines = Write();
  EXPECT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[17], "");
}

}  // namespace
