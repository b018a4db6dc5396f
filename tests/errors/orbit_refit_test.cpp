/*
 * Tests the least-squares refinement of a pair's orbit on measures generated from one textbook
 * orbit. Noise moves the minimum off the generating elements, so two fits from different starts
 * are compared with each other, not with those elements. An element vector holds P, T, e, a, i,
 * node and omega in that order, angles in degrees. Other tests bring equivalent vectors to one
 * form, and follow a failed fit from its stop and refusal to the text that reports them.
 */
#include "errors/orbit_refit.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "pair/orbit_model.hpp"
#include "errors/residual_jacobian.hpp"
#include "support/extended_expect.hpp"
#include "support/tools/synthetic_fit.hpp"

namespace {

const TextbookOrbit kRefitOrbit{12, 2003, 0.35L, 0.45L, 50, 70, 110};

// From a start well away from it, the refinement reaches the minimum it
// reaches from the generating orbit, and the residuals are orthogonal to
// the Jacobian there.
TEST(OrbitRefit, ReachesTheSameMinimumFromAFarStart) {
  const auto set = SetOfMeasures(NoisyMeasures(kRefitOrbit, EvenEpochs(1995, 2014, 22), 0.003L, 2));
  const RefitResult near = RefitElements(*set, ElementsOfOrbit(kRefitOrbit));
  const ElementVector far = FarStartOf(kRefitOrbit);
  const RefitResult fromFar = RefitElements(*set, far);
  ASSERT_TRUE(near.converged);
  ASSERT_TRUE(fromFar.converged);
  EXPECT_EQ(near.stop, RefitStop::kConverged);
  EXPECT_EQ(fromFar.stop, RefitStop::kConverged);
  EXPECT_GT(fromFar.iterations, near.iterations);
  // The sum is flat at its minimum, so a small error in an element enters it only as a square. The
  // sums can therefore agree to 1e-10 while each element is allowed a thousand of its own
  // difference steps, which also suits the tolerance to its unit.
  EXPECT_EXT_REL_NEAR(near.sumOfSquares, fromFar.sumOfSquares, 1e-10L);
  const ElementVector steps = DifferenceSteps(near.elements);
  for (int k = 0; k < kElementCount; ++k)
    EXPECT_EXT_NEAR(near.elements[k], fromFar.elements[k], 1e3L * steps[k]) << "element " << k;

  const ResidualJacobian at = JacobianOfResiduals(*set, near.elements);
  // This is half the gradient of the sum of squares. Dividing by the lengths of the column and of
  // the residuals gives the cosine of the angle between them, so 1e-6 means the same for years,
  // degrees and e.
  const Eigen::Matrix<Extended, kElementCount, 1> gradient = at.jacobian.transpose() * at.residuals;
  for (int k = 0; k < kElementCount; ++k)
    EXPECT_LT(std::fabs(gradient(k)), 1e-6L * at.jacobian.col(k).norm() * at.residuals.norm())
        << "element " << k;
}

// An orbit with e < 0 is the orbit of -e turned by half a turn: the same
// positions.
TEST(OrbitRefit, NegativeEccentricityIsTheSameOrbit) {
  ElementVector negative = ElementsOfOrbit(kRefitOrbit);
  negative[kElementE] = -0.2L;
  negative[kElementA] = -0.45L;
  // With x = a (cos E - e), changing the sign of both a and e gives the same point once E moves by
  // half a turn. T then has to move by half a period, here 6 years, which the comparison of
  // positions checks.
  const ElementVector positive = WithPositiveEccentricity(negative);
  EXPECT_EQ(positive[kElementE], 0.2L);
  EXPECT_EQ(positive[kElementA], 0.45L);
  const OrbitModel a = MakeOrbitModel(ReportElementsOf(negative), 2000);
  const OrbitModel b = MakeOrbitModel(ReportElementsOf(positive), 2000);
  for (Extended t = 1990; t < 2012; t += 1.7L) {
    const SkyPosition pa = PositionAtEpoch(a, t);
    const SkyPosition pb = PositionAtEpoch(b, t);
    EXPECT_EXT_NEAR(pa.rho, pb.rho, 1e-15L) << t;
    EXPECT_EXT_NEAR(pa.theta, pb.theta, 1e-12L) << t;
  }
}

TEST(OrbitRefit, NearestFormOfTheSameOrbit) {
  const ElementVector reference = {12, 2003, 0.35L, 0.45L, 50, 170, 110};
  struct Case {
    const char* what;
    ElementVector given;
    ElementVector want;
  };
  // T goes back by whole periods, 2027.5 - 24 = 2003.5, and node and omega drop 180 together,
  // 350.5 to 170.5 and 290 to 110. Sky positions depend on i only through cos i, so -50 becomes 50
  // and 200 becomes 360 - 200 = 160 with the node unchanged.
  const Case kCases[] = {
      {"T two periods later",
       {12, 2027.5L, 0.35L, 0.45L, 50, 170, 110},
       {12, 2003.5L, 0.35L, 0.45L, 50, 170, 110}},
      {"node and omega half a turn away",
       {12, 2003, 0.35L, 0.45L, 50, 350.5L, 290},
       {12, 2003, 0.35L, 0.45L, 50, 170.5L, 110}},
      {"node past 180 stays near the reference",
       {12, 2003, 0.35L, 0.45L, 50, 181, 111},
       {12, 2003, 0.35L, 0.45L, 50, 181, 111}},
      {"omega a turn away",
       {12, 2003, 0.35L, 0.45L, 50, 170, -249},
       {12, 2003, 0.35L, 0.45L, 50, 170, 111}},
      {"i below 0",
       {12, 2003, 0.35L, 0.45L, -50, 170, 110},
       {12, 2003, 0.35L, 0.45L, 50, 170, 110}},
      {"i beyond 180",
       {12, 2003, 0.35L, 0.45L, 200, 170, 110},
       {12, 2003, 0.35L, 0.45L, 160, 170, 110}},
  };
  for (const Case& c : kCases) {
    const ElementVector got = NearestForm(c.given, reference);
    for (int k = 0; k < kElementCount; ++k) EXPECT_EXT_NEAR(c.want[k], got[k], 1e-12L) << c.what;
  }
}

TEST(OrbitRefit, AStartWithoutFiniteResidualsFails) {
  const auto set = SetOfMeasures(SyntheticMeasures(kRefitOrbit, EvenEpochs(1995, 2014, 10)));
  ElementVector start = ElementsOfOrbit(kRefitOrbit);
  // A period of 0 leaves no finite phase, so the fit has to stop before its first iteration.
  start[kElementP] = 0;
  const RefitResult fit = RefitElements(*set, start);
  EXPECT_FALSE(fit.converged);
  EXPECT_EQ(fit.iterations, 0);
  EXPECT_EQ(fit.stop, RefitStop::kStartNotFinite);
}

// A start at e just below 1 on measures of a nearly parabolic arc: the
// damped steps that would lower the sum lead to e >= 1 and are refused, or
// the iterations run out; either way the stop says so.
TEST(OrbitRefit, AFailedRefitSaysWhichStopItMet) {
  const auto set = SetOfMeasures(NoisyMeasures(kRefitOrbit, EvenEpochs(1995, 1996, 5), 0.05L, 3));
  ElementVector start = ElementsOfOrbit(kRefitOrbit);
  start[kElementE] = 0.999999L;
  const RefitResult fit = RefitElements(*set, start);
  // Either outcome is accepted here; what is tested is that the flag, the stop and the text agree.
  if (fit.converged) {
    EXPECT_EQ(fit.stop, RefitStop::kConverged);
  } else {
    EXPECT_NE(fit.stop, RefitStop::kConverged);
    EXPECT_FALSE(RefitStopText(fit.stop, fit.refusal).empty());
    if (fit.stop == RefitStop::kNoLowerStep) {
      EXPECT_NE(fit.refusal, StepRefusal::kNone);
    }
  }
}

TEST(OrbitRefit, StopTexts) {
  EXPECT_EQ(RefitStopText(RefitStop::kConverged, StepRefusal::kNone), "");
  EXPECT_EQ(RefitStopText(RefitStop::kNoLowerStep, StepRefusal::kEccentricity),
            "no step lowered the sum of squares, even the most damped (the steps tried led to "
            "e >= 1)");
  EXPECT_EQ(RefitStopText(RefitStop::kIterationLimit, StepRefusal::kNone),
            "the limit of iterations was reached before the minimum");
}

}  // namespace
