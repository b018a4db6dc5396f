#include "fit/local_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "errors/element_errors.hpp"
#include "fit/fixed_parameters.hpp"
#include "fit/orbit_fit_model.hpp"
#include "support/extended_expect.hpp"
#include "support/run_stop.hpp"
#include "support/tools/synthetic_fit.hpp"

namespace {

const TextbookOrbit kFitOrbit{12, 2003, 0.35L, 0.45L, 50, 70, 110};

FitModel PositionsModel(const ObservationSet& set, const ElementVector& start,
                        const std::vector<Extended>& sigma = {}) {
  FitModel model = OrbitFitModel(start);
  model.data.push_back(PositionData(set, sigma));
  return model;
}

// From a start well away, the fit of the seven elements reaches the
// minimum the errors' refit reaches, and its covariance is the one of
// ElementErrorsAt there (same residuals, relative weights).
TEST(LocalFit, SevenElementsAgreeWithTheRefitAndTheErrors) {
  const auto set = SetOfMeasures(NoisyMeasures(kFitOrbit, EvenEpochs(1995, 2014, 22), 0.003L, 2));
  const RefitResult refit = RefitElements(*set, ElementsOfOrbit(kFitOrbit));
  ASSERT_TRUE(refit.converged);
  const ElementVector far = FarStartOf(kFitOrbit);
  const FitResult fit = FitLocal(PositionsModel(*set, far));
  ASSERT_EQ(fit.stop, FitStop::kConverged) << FitStopText(fit.stop);
  EXPECT_EQ(fit.degreesOfFreedom, 2 * 22 - 7);
  ASSERT_EQ(fit.chi2PerType.size(), 1u);
  EXPECT_EQ(fit.chi2PerType[0].name, "positions");
  EXPECT_EQ(fit.chi2PerType[0].measures, 22);
  EXPECT_EXT_REL_NEAR(fit.chi2, refit.sumOfSquares, 1e-9L);

  const ElementErrors errors = ElementErrorsAt(*set, ReportElementsOf(refit.elements));
  const ElementVector steps = DifferenceSteps(refit.elements);
  for (int k = 0; k < kElementCount; ++k) {
    EXPECT_EXT_NEAR(fit.parameters[k].value, refit.elements[k], 1e3L * steps[k]) << k;
    EXPECT_TRUE(fit.determined[k]);
    EXPECT_EXT_REL_NEAR(fit.sigma[k], errors.sigma[k], 1e-4L) << k;
    for (int j = 0; j < kElementCount; ++j)
      EXPECT_EXT_NEAR(fit.correlation(k, j), errors.correlation[k][j], 1e-4L) << k << ", " << j;
  }
}

// Absolute sigma: the covariance is (J^T J)^-1 of the normalised residuals,
// so halving every sigma halves every parameter's sigma; scaled by the
// unit-weight variance it does not change at all.
TEST(LocalFit, AbsoluteSigmaScaleTheCovarianceAndRelativeOnesDoNot) {
  const auto set = SetOfMeasures(NoisyMeasures(kFitOrbit, EvenEpochs(1995, 2014, 22), 0.003L, 5));
  const std::vector<Extended> sigma(22, 0.003L);
  const std::vector<Extended> half(22, 0.0015L);
  const ElementVector start = ElementsOfOrbit(kFitOrbit);
  const FitResult a = FitLocal(PositionsModel(*set, start, sigma), {true});
  const FitResult b = FitLocal(PositionsModel(*set, start, half), {true});
  const FitResult c = FitLocal(PositionsModel(*set, start, half), {false});
  const FitResult d = FitLocal(PositionsModel(*set, start, sigma), {false});
  ASSERT_EQ(a.stop, FitStop::kConverged);
  EXPECT_TRUE(a.absoluteSigma);
  EXPECT_EXT_REL_NEAR(b.chi2, 4 * a.chi2, 1e-9L);
  for (int k = 0; k < kElementCount; ++k) {
    EXPECT_EXT_REL_NEAR(b.sigma[k], a.sigma[k] / 2, 1e-6L) << k;
    EXPECT_EXT_REL_NEAR(c.sigma[k], d.sigma[k], 1e-6L) << k;
    EXPECT_EXT_REL_NEAR(d.sigma[k], a.sigma[k] * std::sqrt(d.unitWeightVariance), 1e-6L) << k;
  }
}

// A circular orbit with e and omega held at 0: the other five are
// determined with finite sigma, the covariance has five rows, and the fixed
// ones keep their values exactly.
TEST(LocalFit, CircularOrbitWithEAndOmegaFixedDeterminesTheOtherFive) {
  const TextbookOrbit circular{9, 2001, 0, 0.3L, 40, 120, 0};
  const auto set = SetOfMeasures(NoisyMeasures(circular, EvenEpochs(1996, 2012, 25), 0.002L, 3));
  ElementVector start = ElementsOfOrbit(circular);
  start[kElementP] += 0.2L;
  start[kElementT] -= 0.3L;
  start[kElementI] += 3;
  FitModel model = PositionsModel(*set, start);
  ApplyFixedValues(model, ParseFixedValues("e=0, omega=0"));
  const FitResult fit = FitLocal(model);
  ASSERT_EQ(fit.stop, FitStop::kConverged) << FitStopText(fit.stop);
  ASSERT_EQ(fit.free.size(), 5u);
  EXPECT_EQ(fit.covariance.rows(), 5);
  EXPECT_EQ(fit.degreesOfFreedom, 50 - 5);
  EXPECT_EQ(fit.parameters[kElementE].value, 0);
  EXPECT_EQ(fit.parameters[kElementOmega].value, 0);
  EXPECT_EQ(fit.sigma[kElementE], 0);
  EXPECT_EQ(fit.sigma[kElementOmega], 0);
  for (int k : {kElementP, kElementT, kElementA, kElementI, kElementNode}) {
    EXPECT_TRUE(fit.determined[k]) << k;
    EXPECT_TRUE(std::isfinite(fit.sigma[k]) && fit.sigma[k] > 0) << k;
    // Noise of 2 mas on 0.3": every element within a few sigma of the truth.
    EXPECT_LT(std::fabs(fit.parameters[k].value - ElementsOfOrbit(circular)[k]), 5 * fit.sigma[k])
        << k;
  }
  // All seven free: omega and T of a circular orbit are not separately
  // determined, which the fit says rather than giving a NaN.
  const FitResult free = FitLocal(PositionsModel(*set, ElementsOfOrbit(circular)));
  for (int k = 0; k < kElementCount; ++k) EXPECT_FALSE(std::isnan(free.sigma[k])) << k;
}

// P held at the free fit's value reproduces the free fit's other elements.
TEST(LocalFit, FixingPAtTheFreeFitsValueReproducesTheOthers) {
  const auto set = SetOfMeasures(NoisyMeasures(kFitOrbit, EvenEpochs(1995, 2014, 22), 0.003L, 7));
  const FitResult free = FitLocal(PositionsModel(*set, ElementsOfOrbit(kFitOrbit)));
  ASSERT_EQ(free.stop, FitStop::kConverged);
  ElementVector start = ElementsOfOrbit(kFitOrbit);
  start[kElementE] += 0.05L;
  start[kElementNode] += 4;
  FitModel model = PositionsModel(*set, start);
  ApplyFixedValues(model, {{"p", free.parameters[kElementP].value}});
  const FitResult held = FitLocal(model);
  ASSERT_EQ(held.stop, FitStop::kConverged);
  EXPECT_TRUE(held.parameters[kElementP].fixed);
  EXPECT_EQ(held.parameters[kElementP].value, free.parameters[kElementP].value);
  const ElementVector steps = DifferenceSteps(FittedElements(free));
  for (int k = 1; k < kElementCount; ++k)
    EXPECT_EXT_NEAR(held.parameters[k].value, free.parameters[k].value, 1e3L * steps[k]) << k;
  EXPECT_EXT_REL_NEAR(held.chi2, free.chi2, 1e-10L);
  // One parameter fewer: each sigma is at most the free fit's (less the
  // part P shared), and nu is one more.
  EXPECT_EQ(held.degreesOfFreedom, free.degreesOfFreedom + 1);
  for (int k = 1; k < kElementCount; ++k) EXPECT_LE(held.sigma[k], free.sigma[k] * 1.03L) << k;
}

TEST(FixedValues, ParsesPairsAndRejectsBadOnesNamingThem) {
  const std::vector<FixedValue> v = ParseFixedValues(" e = 0 ,omega=0,P=11.929");
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].name, "e");
  EXPECT_EQ(v[1].name, "omega");
  EXPECT_EQ(v[2].value, 11.929L);
  FitModel model = OrbitFitModel(ElementsOfOrbit(kFitOrbit));
  ApplyFixedValues(model, ParseFixedValues("node=71,a=0.5"));
  EXPECT_TRUE(model.parameters[kElementNode].fixed);
  EXPECT_EQ(model.parameters[kElementNode].value, 71);
  EXPECT_EQ(model.parameters[kElementA].value, 0.5L);
  EXPECT_FALSE(model.parameters[kElementP].fixed);

  const struct {
    const char* text;
    const char* message;
  } kBad[] = {
      {"", "--fix: expected NAME=VALUE,..., found nothing"},
      {"e=0,,P=1", "--fix: an empty entry in"},
      {"e=0,", "--fix: an empty entry in"},
      {"e0", "--fix: expected NAME=VALUE, found \"e0\""},
      {"=3", "--fix: no name before \"=\""},
      {"e=zero", "--fix: the value of e is a decimal number, not \"zero\""},
      {"e=0,e=0.1", "--fix: e is given twice"},
      {"I=3", "--fix: the fit has no parameter \"I\" (it has P, T, e, a, i, Node, omega)"},
      {"e=0,P=1,p=2", "--fix: P is given twice"},
  };
  for (const auto& bad : kBad) {
    const RecordedStop stop = StopOf([&] {
      FitModel m = OrbitFitModel(ElementsOfOrbit(kFitOrbit));
      ApplyFixedValues(m, ParseFixedValues(bad.text));
    });
    EXPECT_EQ(stop.status, 64) << bad.text;
    EXPECT_NE(stop.message.find(bad.message), std::string::npos) << stop.message;
  }
}

}  // namespace
