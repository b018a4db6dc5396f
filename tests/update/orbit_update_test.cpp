#include "update/orbit_update.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "fit/orbit_fit_model.hpp"
#include "support/extended_expect.hpp"
#include "support/files.hpp"
#include "support/tools/synthetic_fit.hpp"

namespace {

// The 17 speckle measures of GJ 765.2 with the sigma of their table.
struct SpeckleMeasures {
  std::unique_ptr<ObservationSet> set;
  std::vector<Extended> sigma;
};

SpeckleMeasures Gj7652Measures() {
  std::istringstream in(ReadFileBytes(SourceDir() + "/tests/data/update/gj765.2.positions.tsv"));
  std::string line;
  std::getline(in, line);  // the header
  std::vector<Measure> measures;
  SpeckleMeasures result;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string jd;
    long double epoch = 0, theta = 0, rho = 0, sigma = 0;
    fields >> epoch >> jd >> theta >> rho >> sigma;
    measures.push_back({epoch, theta, rho});
    result.sigma.push_back(sigma);
  }
  result.set = SetOfMeasures(measures);
  return result;
}

// The older orbit of GJ 765.2 (the header of its older velocity file).
const ElementVector kOlderOrbit = {11.72L, 1993.27L, 0.238L, 0.217L, 82.1L, 107.8L, 76.7L};

// From the older orbit the 17 speckle measures, weighted by 1/sigma^2 of
// their table, converge to P = 11.912 +- 0.019 yr and a = 0.1894 +-
// 0.0008" with an O-C of 3.0 mas rms, from 29 mas against the older orbit.
TEST(OrbitUpdate, Gj7652FromTheOlderOrbitConverges) {
  const SpeckleMeasures m = Gj7652Measures();
  ASSERT_EQ(m.set->obsCount, 17);
  FitStart older;
  older.elements = kOlderOrbit;
  older.source = "older orbit";
  const OrbitUpdate u = UpdateOrbit(*m.set, m.sigma, older, {});
  ASSERT_EQ(u.fit.stop, FitStop::kConverged) << FitStopText(u.fit.stop);
  EXPECT_NEAR(static_cast<double>(1000 * u.before.rms), 29, 0.5);
  EXPECT_NEAR(static_cast<double>(1000 * u.after.rms), 3.0, 0.05);
  const ElementChange& p = u.changes[kElementP];
  const ElementChange& a = u.changes[kElementA];
  // Within a tenth of their sigma, the sigma within 5 percent.
  EXPECT_NEAR(static_cast<double>(p.after), 11.912, 0.0019);
  EXPECT_NEAR(static_cast<double>(p.sigma), 0.019, 0.001);
  EXPECT_NEAR(static_cast<double>(a.after), 0.1894, 0.00008);
  EXPECT_NEAR(static_cast<double>(a.sigma), 0.0008, 0.00004);
  // The table's sigma as relative weights: chi^2 / nu is about 1, so the
  // sigma are as given.
  EXPECT_NEAR(static_cast<double>(u.fit.unitWeightVariance), 1.0, 0.1);
  EXPECT_EQ(u.fit.degreesOfFreedom, 2 * 17 - 7);
  // The orbit was off by many sigma, and the update says so; i stays
  // below 90 deg and Node and omega keep the older orbit's half turn.
  EXPECT_EQ(p.before, 11.72L);
  ASSERT_TRUE(p.changeInSigma);
  EXPECT_GT(*p.changeInSigma, 3);
  bool flaggedP = false, flaggedTurn = false;
  for (const std::string& f : u.flags) {
    flaggedP = flaggedP || f.rfind("P changes by ", 0) == 0;
    flaggedTurn = flaggedTurn || f.find("half a turn") != std::string::npos ||
                  f.find("crosses 90") != std::string::npos;
  }
  EXPECT_TRUE(flaggedP);
  EXPECT_FALSE(flaggedTurn);
  EXPECT_NEAR(static_cast<double>(u.changes[kElementNode].after), 113.0, 0.6);
}

// The flags of the changes: e at 0, i across 90 deg, a half turn of omega
// and a change beyond 3 sigma are each said; a small change is not.
TEST(OrbitUpdate, FlagsBoundsCrossingsHalfTurnsAndLargeChanges) {
  const TextbookOrbit nearlyCircular{10, 2002, 0.0004L, 0.5L, 89.5L, 60, 30};
  const auto set =
      SetOfMeasures(NoisyMeasures(nearlyCircular, EvenEpochs(1995, 2015, 30), 0.002L, 4));
  FitStart start;
  start.elements = ElementsOfOrbit(nearlyCircular);
  start.elements[kElementI] = 91;  // the other side of 90 deg
  start.elements[kElementP] += 0.05L;
  start.source = "test";
  const OrbitUpdate u = UpdateOrbit(*set, {}, start, {});
  std::string all;
  for (const std::string& f : u.flags) all += f + "\n";
  EXPECT_NE(all.find("is at its bound 0"), std::string::npos) << all;
  EXPECT_NE(all.find("i crosses 90 deg (91 -> "), std::string::npos) << all;
  EXPECT_NE(all.find("P changes by "), std::string::npos) << all;

  // From the fitted orbit itself nothing changes, and nothing but the
  // bound is flagged.
  FitStart fitted = start;
  fitted.elements = FittedElements(u.fit);
  const OrbitUpdate again = UpdateOrbit(*set, {}, fitted, {});
  ASSERT_EQ(again.flags.size(), 1u);
  EXPECT_EQ(again.flags[0].rfind("e = ", 0), 0u) << again.flags[0];
  // Held at e = 0 and omega = 0, e is no longer at a bound it might
  // cross; T takes the place of omega (a change of many of its new sigma,
  // flagged), and the fixed ones have no change in sigma.
  const OrbitUpdate circular = UpdateOrbit(*set, {}, fitted, ParseFixedValues("e=0,omega=0"));
  for (const std::string& f : circular.flags) EXPECT_EQ(f.find("bound"), std::string::npos) << f;
  EXPECT_TRUE(circular.changes[kElementE].fixed);
  EXPECT_FALSE(circular.changes[kElementE].changeInSigma);
  EXPECT_FALSE(circular.changes[kElementOmega].changeInSigma);
}

// Each flag from changes made up for it; changes within 3 sigma, away from
// the bounds and without a half turn give none.
TEST(OrbitUpdate, FlagsOfMadeUpChanges) {
  auto changes = [](Extended e, Extended iAfter, Extended omegaChange, Extended pSigmas) {
    std::vector<ElementChange> c(kElementCount);
    for (int k = 0; k < kElementCount; ++k) {
      c[k].name = kElementNames[k];
      c[k].sigma = 0.01L;
      c[k].changeInSigma = 0.5L;
    }
    c[kElementE].before = 0.3L;
    c[kElementE].after = e;
    c[kElementI].before = 80;
    c[kElementI].after = iAfter;
    c[kElementOmega].before = 10;
    c[kElementOmega].after = 10 + omegaChange;
    c[kElementOmega].change = omegaChange;
    c[kElementP].changeInSigma = pSigmas;
    return c;
  };
  const struct {
    std::vector<ElementChange> changes;
    FitStop stop;
    std::vector<std::string> want;  // the flags' beginnings, in order
  } kCases[] = {
      {changes(0.3L, 81, 1, 2.9L), FitStop::kConverged, {}},
      {changes(0.0005L, 81, 1, 0), FitStop::kConverged, {"e = 0.0005 is at its bound 0"}},
      {changes(0.02L, 81, 1, 0), FitStop::kConverged, {}},
      {changes(0.985L, 81, 1, 0), FitStop::kConverged, {}},
      {changes(0.995L, 81, 1, 0),
       FitStop::kConverged,
       {"e = 0.995 is at its bound 1 (within 0.01)"}},
      {changes(0.9995L, 81, 1, 0), FitStop::kConverged, {"e = 0.9995 is at its bound 1"}},
      {changes(0.3L, 95, 1, 0), FitStop::kConverged, {"i crosses 90 deg (80 -> 95)"}},
      {changes(0.3L, 81, 175, 0), FitStop::kConverged, {"omega jumps by 175 deg"}},
      {changes(0.3L, 81, -170, 0), FitStop::kConverged, {"omega jumps by -170 deg"}},
      {changes(0.3L, 81, 140, 0), FitStop::kConverged, {}},
      {changes(0.3L, 81, 1, -3.2L), FitStop::kConverged, {"P changes by -3.2 sigma"}},
      {changes(0.3L, 81, 1, 0), FitStop::kDampingLimit, {"the fit stopped without converging"}},
  };
  for (const auto& c : kCases) {
    const std::vector<std::string> flags = UpdateFlags(c.changes, c.stop);
    ASSERT_EQ(flags.size(), c.want.size()) << (flags.empty() ? "" : flags[0]);
    for (std::size_t k = 0; k < flags.size(); ++k)
      EXPECT_EQ(flags[k].rfind(c.want[k], 0), 0u) << flags[k];
  }
}

}  // namespace
