#include "errors/residual_jacobian.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "pair/residuals.hpp"
#include "support/example_folders.hpp"
#include "support/extended_expect.hpp"
#include "support/files.hpp"
#include "support/tools/synthetic_fit.hpp"

namespace {

// The largest difference of two Jacobians, column by column relative to
// the column's length.
Extended LargestColumnDifference(const ResidualJacobianMatrix& a, const ResidualJacobianMatrix& b) {
  Extended largest = 0;
  for (int k = 0; k < kElementCount; ++k)
    largest = std::max(largest, (a.col(k) - b.col(k)).norm() / a.col(k).norm());
  return largest;
}

TEST(ResidualJacobian, ResidualsAreThoseOfTheReport) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
  const ObservationSet& set = *run.measures.set;
  const ResidualVector r = WeightedResiduals(set, ElementVectorOf(run.report->elements));
  ASSERT_EQ(r.size(), 2 * static_cast<Eigen::Index>(run.report->inUse.size()));
  // The report's RMS is sqrt(sum / 2n), printed to 15 decimals.
  EXPECT_EXT_NEAR(*run.report->rms, std::sqrt(r.squaredNorm() / r.size()), 5e-16L);
}

// The derivatives do not depend on the steps within a factor of 10 either
// way, for orbits of every kind: the bundled pair, a retrograde eccentric
// one, a near-circular one (whose e step is one-sided) and an edge-on one.
TEST(ResidualJacobian, StepsTenTimesLargerOrSmallerGiveTheSameDerivatives) {
  struct Case {
    const char* what;
    TextbookOrbit orbit;
  };
  const Case kCases[] = {
      {"retrograde, eccentric", {26, 2020.2L, 0.72L, 1.2L, 128, 150, 300}},
      {"e below one step", {10, 2001, 5e-8L, 0.5L, 40, 70, 30}},
      {"edge-on", {12, 2003, 0.3L, 0.4L, 89.9L, 20, 100}},
  };
  std::vector<std::pair<std::string, std::unique_ptr<ObservationSet>>> sets;
  std::vector<ElementVector> at;
  for (const Case& c : kCases) {
    sets.emplace_back(c.what,
                      SetOfMeasures(NoisyMeasures(c.orbit, EvenEpochs(1995, 2015, 20), 0.003L, 5)));
    at.push_back(ElementsOfOrbit(c.orbit));
  }
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  PairRun run = ReadFinishedRun(PairFolder{dir.path()});
  at.push_back(ElementVectorOf(run.report->elements));
  sets.emplace_back("gj765.2", std::move(run.measures.set));

  for (std::size_t k = 0; k < sets.size(); ++k) {
    const ObservationSet& set = *sets[k].second;
    const ResidualJacobianMatrix j = JacobianOfResiduals(set, at[k]).jacobian;
    for (Extended scale : {10.0L, 0.1L}) {
      const ResidualJacobianMatrix other = JacobianOfResiduals(set, at[k], scale).jacobian;
      EXPECT_LT(LargestColumnDifference(j, other), 1e-4L) << sets[k].first << ", steps x" << scale;
    }
  }
}

// Near e = 0 the one-sided difference agrees with the central one of an
// eccentricity just above its step.
TEST(ResidualJacobian, OneSidedNearCircularAgreesWithCentral) {
  const TextbookOrbit orbit{10, 2001, 0, 0.5L, 40, 70, 30};
  const auto set = SetOfMeasures(SyntheticMeasures(orbit, EvenEpochs(1995, 2010, 15)));
  ElementVector circular = ElementsOfOrbit(orbit);
  ElementVector justAbove = circular;
  justAbove[kElementE] = 3e-7L;  // three steps: central
  const ResidualJacobianMatrix a = JacobianOfResiduals(*set, circular).jacobian;
  const ResidualJacobianMatrix b = JacobianOfResiduals(*set, justAbove).jacobian;
  EXPECT_TRUE(a.allFinite());
  // The derivative changes by about e itself over 3e-7.
  EXPECT_LT((a.col(kElementE) - b.col(kElementE)).norm() / b.col(kElementE).norm(), 1e-5L);
}

TEST(ResidualJacobian, UnitWeightErrorDividesByTwoNLessSeven) {
  ResidualVector r(10);
  r.setConstant(0.5L);  // sum of squares 2.5, nu = 3
  EXPECT_EXT_REL_NEAR(std::sqrt(2.5L / 3), UnitWeightErrorOf(r), 1e-18L);
}

}  // namespace
