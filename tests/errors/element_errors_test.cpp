/*
 * Checks the errors computed for the seven elements of an orbit, on the bundled pair and on
 * synthetic orbits chosen to leave some elements poorly determined. For the bundled pair the
 * residuals, Jacobian and covariance are built a second time here and compared with the library's.
 * The synthetic tests draw noisy measures from a known orbit, take the errors at given elements,
 * and look at the sigmas, the flags and the mean longitude. Indexed results follow the
 * ElementVector order P, T, e, a, i, Node, omega, which differs from the field order of
 * ReportElements, so values must pass through the conversion functions.
 */
#include "errors/element_errors.hpp"

#include <gtest/gtest.h>

#include <Eigen/LU>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pair/orbit_model.hpp"
#include "platform/run_error.hpp"
#include "support/example_folders.hpp"
#include "support/extended_expect.hpp"
#include "support/files.hpp"
#include "support/tools/synthetic_fit.hpp"

namespace {

// Pi to long double precision, kept local so that the residuals computed here share no constant
// with the code under test.
constexpr Extended kPiHere = 3.14159265358979323846264338327950288L;

// Matches the beginning of a flag only: rfind with position 0 cannot find the text further in. A
// flag may therefore carry more detail after the words a test asks for.
bool HasFlag(const ElementErrors& errors, const std::string& start) {
  return std::any_of(errors.flags.begin(), errors.flags.end(),
                     [&](const std::string& f) { return f.rfind(start, 0) == 0; });
}

// Every number of the result is finite but the sigma of an element not
// determined; no NaN anywhere.
void ExpectNoNaN(const ElementErrors& e, const char* what) {
  for (int i = 0; i < kElementCount; ++i) {
    EXPECT_FALSE(std::isnan(e.sigma[i])) << what << " sigma " << i;
    // Checked in both directions: an element not determined must have an infinite sigma, and a
    // determined one may not.
    EXPECT_EQ(std::isfinite(e.sigma[i]), e.determined[i]) << what << " sigma " << i;
    for (int j = 0; j < kElementCount; ++j) {
      EXPECT_TRUE(std::isfinite(e.covariance[i][j])) << what << " covariance " << i << j;
      EXPECT_TRUE(std::isfinite(e.correlation[i][j])) << what << " correlation " << i << j;
      // The bound has no tolerance, so a correlation that rounding pushes just past 1 fails.
      EXPECT_LE(std::fabs(e.correlation[i][j]), 1) << what;
    }
  }
  EXPECT_TRUE(std::isfinite(e.unitWeightError)) << what;
  // Infinity is a valid condition number when an element is not determined, so only NaN is ruled
  // out.
  EXPECT_FALSE(std::isnan(e.conditionNumber)) << what;
  EXPECT_FALSE(std::isnan(e.grade.relativeErrorP)) << what;
}

// Owns the measures and keeps with them the elements fitted to those same measures; the two belong
// together.
struct Fixture {
  std::unique_ptr<ObservationSet> set;
  ReportElements minimum;
};

Fixture NoisyFixture(const TextbookOrbit& orbit, const std::vector<Extended>& epochs,
                     Extended noise, unsigned seed) {
  // The minimum starts empty because the fit needs the finished set.
  Fixture f{SetOfMeasures(NoisyMeasures(orbit, epochs, noise, seed)), {}};
  f.minimum = MinimumOfFit(*f.set, orbit);
  return f;
}

// The residuals of the report computed here from the positions alone:
// k w (rho_obs - rho_c) and k w rho_obs (theta_obs - theta_c) in radians.
std::vector<Extended> ResidualsHere(const ObservationSet& set, const ElementVector& v) {
  const OrbitModel model = MakeOrbitModel(ReportElementsOf(v), set.epochOrigin);
  Extended sum = 0;
  long n = 0;
  for (long i = 1; i <= set.obsCount; ++i) {
    // Measures are numbered from 1 to obsCount, and a nonzero obsExcluded takes one out of use.
    // Both loops must skip the same measures, or the weight scale would not match the residuals.
    if (set.obsExcluded[i] != 0) continue;
    sum += set.obsWeight[i];
    ++n;
  }
  std::vector<Extended> r;
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    const SkyPosition c = PositionAtRelativeEpoch(model, set.obsEpoch[i]);
    // The angle difference is brought into -180 to 180 degrees, so that 359 against 1 counts as -2
    // and not 358.
    Extended dTheta = std::remainder(set.obsTheta[i] - c.theta, 360.0L);
    // The factor n / sum scales the weights in use to a mean of 1: weights 1 and 3 become 0.5 and
    // 1.5. This is why a common factor on all weights drops out of the residuals.
    const Extended kw = n / sum * set.obsWeight[i];
    r.push_back(kw * (set.obsRho[i] - c.rho));
    // Multiplying by the observed separation turns the angle into a length on the sky, in the same
    // unit as the first residual of the pair.
    r.push_back(kw * set.obsRho[i] * dTheta * kPiHere / 180);
  }
  return r;
}

// On the bundled pair the errors agree within 1 % with those of a forward
// difference Jacobian of other steps and the inverse of its normal matrix.
TEST(ElementErrors, BundledPairAgreesWithAnIndependentDifferenceJacobian) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
  const ElementErrors errors = ComputeElementErrors(run);
  const ObservationSet& set = *run.measures.set;

  const ElementVector v = ElementVectorOf(run.report->elements);
  const std::vector<Extended> r0 = ResidualsHere(set, v);
  const auto rows = static_cast<Eigen::Index>(r0.size());
  // One step for each element in vector order, in its own unit: P and T in years, a in arcseconds,
  // the three angles in degrees.
  const Extended steps[kElementCount] = {1e-5L, 1e-5L, 1e-6L, 1e-7L, 1e-4L, 1e-4L, 1e-4L};
  Eigen::Matrix<Extended, Eigen::Dynamic, kElementCount> j(rows, kElementCount);
  for (int k = 0; k < kElementCount; ++k) {
    ElementVector moved = v;
    moved[k] += steps[k];
    // One element moves at a time, always from v, and the exclusions do not change, so the rows
    // line up with those of r0.
    const std::vector<Extended> r = ResidualsHere(set, moved);
    for (Eigen::Index row = 0; row < rows; ++row)
      j(row, k) = (r[static_cast<std::size_t>(row)] - r0[static_cast<std::size_t>(row)]) / steps[k];
  }
  Extended sum = 0;
  for (Extended x : r0) sum += x * x;
  // The 16 measures in use give 32 residuals; less seven elements, that leaves 25 degrees of
  // freedom.
  const Extended s2 = sum / static_cast<Extended>(rows - kElementCount);
  // The sign convention of the residuals does not matter here, because the Jacobian enters twice
  // in the product.
  const Eigen::Matrix<Extended, 7, 7> covariance = s2 * (j.transpose() * j).fullPivLu().inverse();

  EXPECT_EQ(errors.inUse, 16);
  EXPECT_EQ(errors.excluded, 1);
  EXPECT_EQ(errors.degreesOfFreedom, 25);
  // The unit weight error needs no derivatives and must agree closely; the sigmas below carry the
  // truncation error of the forward differences and get 1 %.
  EXPECT_EXT_REL_NEAR(std::sqrt(s2), errors.unitWeightError, 1e-12L);
  for (int k = 0; k < kElementCount; ++k)
    EXPECT_EXT_REL_NEAR(std::sqrt(covariance(k, k)), errors.sigma[k], 0.01L) << "element " << k;
  ExpectNoNaN(errors, "gj765.2");
  EXPECT_TRUE(errors.flags.empty());
  EXPECT_FALSE(errors.meanLongitudeError.has_value());
}

// Multiplying every weight by 10 changes no sigma; nor, beyond rounding,
// does reversing the order of the measures.
TEST(ElementErrors, WeightScaleAndOrderOfTheMeasuresChangeNothing) {
  const TextbookOrbit orbit{14, 1996, 0.4L, 0.8L, 55, 120, 70};
  Fixture f = NoisyFixture(orbit, EvenEpochs(1988, 2008, 22), 0.003L, 11);
  ObservationSet& set = *f.set;
  // Unequal weights, from 0.5 to 1.5 in a cycle of five, so that a weight left behind in the
  // reversal would show. They are set after the fit, so f.minimum no longer belongs exactly to
  // this set; that is harmless, since the three results are compared at the same elements.
  for (long i = 1; i <= set.obsCount; ++i) set.obsWeight[i] = 0.5L + (i % 5) * 0.25L;
  set.obsExcluded[4] = 3;
  const ElementErrors base = ElementErrorsAt(set, f.minimum);

  auto heavier = std::make_unique<ObservationSet>(set);
  for (long i = 1; i <= set.obsCount; ++i) heavier->obsWeight[i] *= 10;
  const ElementErrors scaled = ElementErrorsAt(*heavier, f.minimum);

  auto reversed = std::make_unique<ObservationSet>(set);
  for (long i = 1; i <= set.obsCount; ++i) {
    // Mirrors the numbering that starts at 1: with 22 measures, 1 takes from 22, and the excluded
    // measure 4 lands at 19.
    const long from = set.obsCount + 1 - i;
    reversed->obsEpoch[i] = set.obsEpoch[from];
    reversed->obsRho[i] = set.obsRho[from];
    reversed->obsTheta[i] = set.obsTheta[from];
    reversed->obsWeight[i] = set.obsWeight[from];
    reversed->obsExcluded[i] = set.obsExcluded[from];
  }
  const ElementErrors backwards = ElementErrorsAt(*reversed, f.minimum);
  for (int k = 0; k < kElementCount; ++k) {
    EXPECT_EXT_REL_NEAR(base.sigma[k], scaled.sigma[k], 1e-12L) << "element " << k;
    // Looser than for the scaled weights, because the sums now run in another order and round
    // differently.
    EXPECT_EXT_REL_NEAR(base.sigma[k], backwards.sigma[k], 1e-6L) << "element " << k;
  }
  EXPECT_EQ(base.inUse, 21);
  EXPECT_EQ(base.excluded, 1);
}

// e = 0.002: omega and T are flagged, the mean longitude at t0 has a
// finite error far below omega's, and nothing is a NaN.
TEST(ElementErrors, NearlyCircularOrbitGivesTheMeanLongitude) {
  const TextbookOrbit orbit{10, 2001, 0.002L, 0.5L, 40, 70, 30};
  const Fixture f = NoisyFixture(orbit, EvenEpochs(1995, 2010, 25), 0.003L, 3);
  const ElementErrors e = ElementErrorsAt(*f.set, f.minimum);
  ExpectNoNaN(e, "e = 0.002");
  EXPECT_TRUE(HasFlag(e, "omega and T not separately determined")) << e.flags.size();
  EXPECT_FALSE(HasFlag(e, "Node and omega"));
  ASSERT_TRUE(e.meanLongitudeError.has_value());
  EXPECT_TRUE(std::isfinite(*e.meanLongitudeError));
  // Omega and T can shift together with little effect on the orbit, so the combined angle must be
  // at least ten times better known than omega alone.
  EXPECT_LT(*e.meanLongitudeError * 10, e.sigma[kElementOmega]);
  ASSERT_TRUE(e.meanLongitude.has_value());
  // omega + 360 (t0 - T) / P of the generating orbit, within its error.
  const Extended want =
      std::fmod(orbit.omega + 360 * (f.set->epochOrigin - orbit.T) / orbit.P, 360.0L);
  // The remainder compares the angles around the circle, so 359.9 and 0.1 are 0.2 apart, and a
  // negative result of fmod does no harm.
  EXPECT_LT(std::fabs(std::remainder(*e.meanLongitude - want, 360.0L)), 4 * *e.meanLongitudeError);
  EXPECT_GT(e.conditionNumber, 1000);
}

// An exactly circular orbit: omega and T are not determined at all. Their
// sigma is infinite, the rest stays finite and the mean longitude keeps a
// finite error.
TEST(ElementErrors, ExactlyCircularOrbitHasNoSigmaOfOmegaAndT) {
  const TextbookOrbit orbit{10, 2001, 0, 0.5L, 40, 70, 30};
  const auto set = SetOfMeasures(NoisyMeasures(orbit, EvenEpochs(1995, 2010, 25), 0.003L, 3));
  // The errors are taken at the generating elements and not at a fit, since noise would move a
  // fitted e away from exactly 0 and remove the degeneracy being tested.
  const ElementErrors e = ElementErrorsAt(*set, ReportElementsOf(ElementsOfOrbit(orbit)));
  ExpectNoNaN(e, "e = 0");
  EXPECT_FALSE(e.determined[kElementOmega]);
  EXPECT_FALSE(e.determined[kElementT]);
  for (int k : {kElementP, kElementE, kElementA, kElementI, kElementNode})
    EXPECT_TRUE(e.determined[k]) << k;
  EXPECT_TRUE(HasFlag(e, "omega and T not separately determined"));
  ASSERT_TRUE(e.meanLongitudeError.has_value());
  EXPECT_TRUE(std::isfinite(*e.meanLongitudeError));
  EXPECT_GT(*e.meanLongitudeError, 0);
}

// i = 89.9 (edge-on): Node and omega are well determined; i = 2 (nearly
// face-on): they are flagged, and the mean longitude takes the node too.
TEST(ElementErrors, EdgeOnAndFaceOnOrbits) {
  const TextbookOrbit edgeOn{12, 2003, 0.3L, 0.4L, 89.9L, 20, 100};
  const Fixture a = NoisyFixture(edgeOn, EvenEpochs(1995, 2013, 24), 0.003L, 8);
  const ElementErrors e = ElementErrorsAt(*a.set, a.minimum);
  ExpectNoNaN(e, "i = 89.9");
  EXPECT_TRUE(std::isfinite(e.sigma[kElementNode]));
  EXPECT_TRUE(std::isfinite(e.sigma[kElementOmega]));
  EXPECT_LT(e.sigma[kElementNode], 1);
  EXPECT_LT(e.sigma[kElementOmega], 5);
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(e.flags.empty()) << e.flags.front();

  // Only the inclination differs from the edge-on orbit; epochs, noise level and seed are the
  // same, so the flag comes from the geometry.
  const TextbookOrbit faceOn{12, 2003, 0.3L, 0.4L, 2, 20, 100};
  const Fixture b = NoisyFixture(faceOn, EvenEpochs(1995, 2013, 24), 0.003L, 8);
  const ElementErrors f = ElementErrorsAt(*b.set, b.minimum);
  ExpectNoNaN(f, "i = 2");
  EXPECT_TRUE(HasFlag(f, "Node and omega not separately determined"));
  ASSERT_TRUE(f.meanLongitudeError.has_value());
  EXPECT_LT(*f.meanLongitudeError, f.sigma[kElementOmega]);
}

// Measures over a quarter of the period: grade C, the period flagged.
TEST(ElementErrors, ShortArcIsPreliminaryWithThePeriodNotConstrained) {
  const TextbookOrbit orbit{40, 2010, 0.5L, 0.6L, 60, 100, 50};
  const Fixture f = NoisyFixture(orbit, EvenEpochs(2000, 2010, 20), 0.004L, 17);
  const ElementErrors e = ElementErrorsAt(*f.set, f.minimum);
  ExpectNoNaN(e, "a quarter of a period");
  EXPECT_EQ(e.grade.grade, 'C');
  // Ten years of measures on a period of 40 cover about 0.25 periods; the limit leaves room for a
  // fitted period that differs from the true one.
  EXPECT_LT(e.grade.spanPeriods, 0.5L);
  EXPECT_TRUE(HasFlag(e, "period not constrained")) << e.flags.size();
}

TEST(ElementErrors, TooFewMeasuresInUseStopWithAClearMessage) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  PairRun run = ReadFinishedRun(PairFolder{dir.path()});
  ObservationSet& set = *run.measures.set;
  // Only measures 1 to 3 stay in use, which gives 2 * 3 - 7 = -1.
  for (long i = 1; i <= set.obsCount; ++i) set.obsExcluded[i] = i <= 3 ? 0 : 3;
  const std::string want = dir.File("output.txt") +
                           ": 3 measures in use leave 2n - 7 = -1 degrees of freedom; the errors "
                           "of the seven elements need at least 4 measures in use";
  EXPECT_EQ(ElementErrorsProblem(run).value_or(""), want);
  try {
    ComputeElementErrors(run);
    // Without this line a call that returned normally would pass the test unnoticed.
    ADD_FAILURE() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 65);
    EXPECT_EQ(stop.message(), "Runtime error 65: data error: " + want);
  }
  // Measures 1, 2, 4 and 5 are now in use, the smallest number accepted: 2 * 4 - 7 = 1.
  set.obsExcluded[3] = 3;
  set.obsExcluded[4] = 0;
  set.obsExcluded[5] = 0;
  EXPECT_FALSE(ElementErrorsProblem(run).has_value()) << "4 in use: nu = 1";

  ReportElements noPeriod = run.report->elements;
  noPeriod.P = 0;
  // The set has enough measures at this point, so the stop is due to the zero period.
  EXPECT_THROW(ElementErrorsAt(set, noPeriod), RunStop);

  // A run that was cut short reports its own problem, even though the count of measures would
  // pass.
  run.state = RunState::kCutShort;
  run.problem = "the problem of the run";
  EXPECT_EQ(ElementErrorsProblem(run).value_or(""), "the problem of the run");
}

TEST(ElementErrors, ElementVectorOrder) {
  const ReportElements r{0.5L, 0.25L, 2001.5L, 12, 30, 110, 80};
  const ElementVector v = ElementVectorOf(r);
  // All seven values are distinct, so two swapped elements cannot go unnoticed. ReportElements
  // begins with a, e, T, P, the vector with P, T, e, a.
  const ElementVector want = {12, 2001.5L, 0.25L, 0.5L, 80, 110, 30};
  EXPECT_EQ(v, want);
  const ReportElements back = ReportElementsOf(v);
  EXPECT_EQ(ElementVectorOf(back), v);
}

}  // namespace
