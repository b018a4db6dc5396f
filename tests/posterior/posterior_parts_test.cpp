// The parts of the posterior: its coordinates, the priors' texts, the
// likelihood against the residuals of `errors`, the autocorrelation time and
// the percentiles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "errors/residual_jacobian.hpp"
#include "pair/orbit_model.hpp"
#include "posterior/autocorrelation.hpp"
#include "posterior/orbit_parameters.hpp"
#include "posterior/orbit_posterior.hpp"
#include "posterior/posterior_likelihood.hpp"
#include "posterior/posterior_priors.hpp"
#include "posterior/posterior_random.hpp"
#include "posterior/posterior_summary.hpp"
#include "support/heap_counter.hpp"
#include "support/tools/synthetic_fit.hpp"

namespace {

// Shared by the tests below: P = 12 years, T = 2003, e = 0.4, a = 0.6 arcsec, then the angles in
// degrees. The mass sum worked out further down depends on this P and a.
const TextbookOrbit kPartsOrbit{12, 2003, 0.4L, 0.6L, 55, 70, 110};

TEST(PosteriorParameters, ElementsComeBackThroughTheCoordinates) {
  const Extended t0 = 2001.5L;
  // An ordinary orbit, a retrograde one, a nearly circular one, T far from t0.
  const ElementVector cases[] = {
      {12, 2003, 0.4L, 0.6L, 55, 70, 110},
      {40, 2008.6L, 0.62L, 0.95L, 120, 65, 215},
      {6.2L, 2000.1L, 1e-6L, 0.25L, 35, 160, 40},
      {3, 1990.2L, 0.3L, 0.1L, 89, 10, 300},
  };
  for (const ElementVector& p : cases) {
    // The passage T is only defined up to whole periods, so the way back may return another
    // passage than the one put in. In the last case T = 1990.2 with P = 3 comes back four periods
    // later, at 2002.2, which is 0.7 from t0.
    const ElementVector back = ElementsOfParameters(ParametersOfElements(p, t0), t0);
    // T comes back as the passage within half a period of t0.
    const Extended turns = std::round((back[kElementT] - p[kElementT]) / p[kElementP]);
    // The whole periods are taken off before comparing. Doubles near 2000 are about 2.3e-13 apart,
    // so 1e-12 allows only a few steps of rounding.
    EXPECT_NEAR(static_cast<double>(back[kElementT] - turns * p[kElementP]),
                static_cast<double>(p[kElementT]), 1e-12);
    EXPECT_LE(std::fabs(back[kElementT] - t0), p[kElementP] / 2);
    // T is left out because it was compared above modulo the period. The nearly circular case is
    // the hard one for omega, which must come back to 1e-9 although e is only 1e-6.
    for (int k : {kElementP, kElementE, kElementA, kElementI, kElementNode, kElementOmega})
      EXPECT_NEAR(static_cast<double>(back[k]), static_cast<double>(p[k]), 1e-9) << k;
  }
}

// Two routes lead from the same elements to a position: the model built from the report's
// elements, and the record made from the sampler's coordinates. They must agree, or the posterior
// would describe another orbit than the run.
TEST(PosteriorParameters, RecordGivesThePositionsOfTheReportModel) {
  const Extended t0 = 2001.5L;
  const ElementVector p = ElementsOfOrbit(kPartsOrbit);
  const OrbitModel model = MakeOrbitModel(ReportElementsOf(p), t0);
  const OrbitElements record = RecordOfParameters(ParametersOfElements(p, t0));
  // Times are relative to t0 = 2001.5, so these are 1996.5, 2001.5 and 2004.75: before, at and
  // after the origin, on both sides of the passage at 2003.
  for (Extended t : {-5.0L, 0.0L, 3.25L}) {
    const SkyPosition a = PositionAtRelativeEpoch(model, t);
    const SkyPosition b = PositionFromElements(record, t);
    EXPECT_NEAR(static_cast<double>(a.rho), static_cast<double>(b.rho), 1e-13);
    EXPECT_NEAR(static_cast<double>(a.theta), static_cast<double>(b.theta), 1e-10);
  }
}

TEST(PosteriorPriors, TextsOfPriors) {
  struct Case {
    const char* text;
    bool accepted;
    bool isParallax;
    double value;
    double error;
  };
  // An error may follow +- or the plus-minus sign, given here as its two UTF-8 bytes. That literal
  // is split in two because the digit 1 after \xB1 would otherwise be read as part of the hex
  // escape. A parallax without an error is accepted with error 0, but a mass is not.
  const Case cases[] = {
      {"parallax=33.0+-1.2", true, true, 33.0, 1.2},
      {"parallax=33.0\xC2\xB1"
       "1.2",
       true, true, 33.0, 1.2},
      {"parallax=20", true, true, 20, 0},
      {"mass=1.4+-0.2", true, false, 1.4, 0.2},
      {"mass=1.4", false, false, 0, 0},  // a mass needs its error
      {"mass=1.4+-0", false, false, 0, 0},
      {"parallax=-3+-1", false, false, 0, 0},
      {"parallax=3+-x", false, false, 0, 0},
      {"distance=10", false, false, 0, 0},
      {"parallax", false, false, 0, 0},
      {"parallax=nan", false, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Fresh priors for each text, so that an accepted case cannot hide a refused one that wrote
    // something: a refused text must leave both priors unset.
    PosteriorPriors priors;
    EXPECT_EQ(AddPriorText(c.text, priors), c.accepted) << c.text;
    if (!c.accepted) {
      EXPECT_FALSE(priors.parallax || priors.mass) << c.text;
      continue;
    }
    const auto& prior = c.isParallax ? priors.parallax : priors.mass;
    ASSERT_TRUE(prior) << c.text;
    EXPECT_NEAR(static_cast<double>(prior->value), c.value, 1e-12) << c.text;
    EXPECT_NEAR(static_cast<double>(prior->error), c.error, 1e-12) << c.text;
  }
}

TEST(PosteriorLikelihood, SumOfSquaresIsThatOfTheResidualsOfErrorsAndAllocatesNothing) {
  const std::vector<Extended> epochs = EvenEpochs(1994, 2013, 20);
  auto set = SetOfMeasures(NoisyMeasures(kPartsOrbit, epochs, 0.004L, 7));
  // Uneven weights and an excluded measure, as a run leaves them.
  for (long i = 1; i <= set->obsCount; ++i) set->obsWeight[i] = 0.5L + (i % 3) * 0.5L;
  set->obsExcluded[4] = 3;
  const MeasuresLikelihood likelihood(*set);
  // Of the 20 measures one is excluded, and each of the others gives two residuals: 19 * 2 = 38.
  EXPECT_EQ(likelihood.Residuals(), 38);
  ElementVector p = ElementsOfOrbit(kPartsOrbit);
  // Moves the orbit off the one that made the measures, so the residuals hold a systematic part
  // besides the noise.
  p[kElementE] = 0.41L;
  const Extended expected = WeightedResiduals(*set, p).squaredNorm();
  const OrbitElements record = RecordOfParameters(ParametersOfElements(p, set->epochOrigin));
  Extended sum = 0;
  // The sampler evaluates this sum for each proposed point, so it is held to no heap allocation at
  // all.
  const std::uint64_t allocations =
      HeapAllocationsOf([&] { sum = likelihood.SumOfSquares(record); });
  EXPECT_EQ(allocations, 0u);
  EXPECT_NEAR(static_cast<double>(sum / expected), 1.0, 1e-12);
  // Without a given error the noise level is unknown and the log likelihood is -N/2 log(S + N *
  // 1e-12), with N = 38 here. The added term keeps the logarithm finite as S goes to 0.
  EXPECT_NEAR(static_cast<double>(likelihood.LogLikelihood(ModelPoint{record})),
              static_cast<double>(-19 * std::log(expected + 38 * 1e-12L)), 1e-9);
  // Measures without noise: the orbit through them has S near 0, and the
  // likelihood stays that of errors of 1 microarcsecond.
  const auto exact = SetOfMeasures(SyntheticMeasures(kPartsOrbit, epochs));
  const MeasuresLikelihood noiseless(*exact);
  const OrbitElements truth =
      RecordOfParameters(ParametersOfElements(ElementsOfOrbit(kPartsOrbit), exact->epochOrigin));
  EXPECT_LT(noiseless.SumOfSquares(truth), 1e-20L);
  // Here all 20 measures count, so N = 40 and S vanishes beside the added term: -20 * log(4e-11)
  // is about 479.
  EXPECT_NEAR(static_cast<double>(noiseless.LogLikelihood(ModelPoint{truth})),
              static_cast<double>(-20 * std::log(40 * 1e-12L)), 1e-6);
  // With an error given, the likelihood is the plain Gaussian one, -S / (2 sigma^2), without the
  // logarithm and the added term.
  const MeasuresLikelihood absolute(*set, 0.004L);
  EXPECT_NEAR(static_cast<double>(absolute.LogLikelihood(ModelPoint{record})),
              static_cast<double>(-expected / (2 * 0.004L * 0.004L)), 1e-6);
}

TEST(PosteriorDensity, OutsideThePriorsIsMinusInfinityAndNeverNaN) {
  PosteriorPriors priors;
  priors.parallax = GaussianPrior{50, 2};
  priors.mass = GaussianPrior{1.5L, 0.3L};
  OrbitPosterior posterior(priors);
  const std::vector<Extended> epochs = EvenEpochs(1994, 2013, 20);
  auto set = SetOfMeasures(NoisyMeasures(kPartsOrbit, epochs, 0.004L, 8));
  posterior.AddTerm(std::make_shared<MeasuresLikelihood>(*set));
  // The seven orbit coordinates and the parallax, which the priors bring in as an eighth.
  EXPECT_EQ(posterior.Dimension(), 8);
  ParameterVector u = ParametersOfElements(ElementsOfOrbit(kPartsOrbit), set->epochOrigin);
  // ParametersOfElements knows only the orbit, so the parallax coordinate has to be set by hand.
  u[kParameterParallax] = 50;
  Extended density = 0;
  EXPECT_EQ(HeapAllocationsOf([&] { density = posterior.LogDensityAt(u); }), 0u);
  // The mass sum here is 12, which is (12 - 1.5) / 0.3 = 35 errors from its prior. A Gaussian
  // prior makes such a point very unlikely but does not forbid it, so the density stays finite.
  EXPECT_TRUE(std::isfinite(density));
  const Extended minusInfinity = -std::numeric_limits<Extended>::infinity();
  // Changes one coordinate of the valid point u at a time, so a result of minus infinity can be
  // put down to that coordinate alone.
  auto with = [&](int k, Extended value) {
    ParameterVector v = u;
    v[k] = value;
    return posterior.LogDensityAt(v);
  };
  EXPECT_EQ(with(kParameterH, 1.0L), minusInfinity);  // e >= 1
  EXPECT_EQ(with(kParameterCosI, 1.0001L), minusInfinity);
  EXPECT_EQ(with(kParameterLogP, std::log(2e5L)), minusInfinity);
  EXPECT_EQ(with(kParameterLogA, std::log(1e-5L)), minusInfinity);
  EXPECT_EQ(with(kParameterParallax, -1), minusInfinity);
  // Comparisons with NaN are false, so a check written as "outside the range" would let it pass;
  // it must end as minus infinity like any other forbidden point.
  EXPECT_EQ(with(kParameterNode, std::numeric_limits<Extended>::quiet_NaN()), minusInfinity);
  // With a = 0.6 and a parallax of 0.05 arcsec the sum is (0.6 / 0.05)^3 / 12^2 = 1728 / 144 = 12
  // solar masses.
  const Extended mass = *posterior.MassSumOf(u);
  EXPECT_NEAR(static_cast<double>(mass), static_cast<double>(std::pow(0.6L / 0.05L, 3) / 144),
              1e-9);
}

TEST(PosteriorAutocorrelation, TimeOfAnAutoregressiveSeries) {
  // x_t = phi x_{t-1} + noise has tau = (1 + phi) / (1 - phi).
  for (double phi : {0.0, 0.5, 0.9}) {
    const int walkers = 16;
    const long steps = 20000;
    std::vector<double> series(static_cast<std::size_t>(walkers * steps));
    for (int w = 0; w < walkers; ++w) {
      std::mt19937_64 engine(100 + w);
      std::normal_distribution<double> noise;
      double x = 0;
      for (long s = 0; s < steps; ++s) {
        x = phi * x + noise(engine);
        // The series is laid out step by step, with all walkers of a step side by side. Each
        // walker has its own engine, so the walkers are independent.
        series[static_cast<std::size_t>(s * walkers + w)] = x;
      }
    }
    const double expected = (1 + phi) / (1 - phi);
    EXPECT_NEAR(IntegratedAutocorrelationTime(series, walkers, steps), expected, 0.06 * expected)
        << phi;
  }
  // A constant series has no variance to divide by; the time is then 1 and not NaN.
  EXPECT_EQ(IntegratedAutocorrelationTime(std::vector<double>(40, 2.5), 4, 10), 1.0);
}

TEST(PosteriorSummary, PercentilesInterpolateBetweenOrderStatistics) {
  // Unsorted on purpose: the percentiles have to order the values themselves.
  std::vector<double> v = {5, 1, 4, 2, 3};
  EXPECT_DOUBLE_EQ(static_cast<double>(Percentile(v, 50)), 3);
  EXPECT_DOUBLE_EQ(static_cast<double>(Percentile(v, 0)), 1);
  EXPECT_DOUBLE_EQ(static_cast<double>(Percentile(v, 100)), 5);
  // Percentile p lies at position p / 100 * (n - 1) of the ordered values: 0.125 * 4 = 0.5,
  // halfway between 1 and 2.
  EXPECT_DOUBLE_EQ(static_cast<double>(Percentile(v, 12.5)), 1.5);
  std::vector<double> one = {7};
  EXPECT_DOUBLE_EQ(static_cast<double>(Percentile(one, 97.5)), 7);
}

TEST(PosteriorRandom, DrawsDependOnEveryCoordinateAndAreUniform) {
  const PosteriorDraw at{5, PosteriorStream::kMove, 10, 3};
  // The bits depend on nothing but the draw's coordinates and the index, with no state kept
  // between calls. That lets threads take draws in any order and get the same samples. Each
  // comparison below changes one coordinate.
  const std::uint64_t bits = RandomBits(at, 0);
  EXPECT_EQ(RandomBits(at, 0), bits);
  EXPECT_NE(RandomBits({6, PosteriorStream::kMove, 10, 3}, 0), bits);
  EXPECT_NE(RandomBits({5, PosteriorStream::kStart, 10, 3}, 0), bits);
  EXPECT_NE(RandomBits({5, PosteriorStream::kMove, 11, 3}, 0), bits);
  EXPECT_NE(RandomBits({5, PosteriorStream::kMove, 10, 4}, 0), bits);
  EXPECT_NE(RandomBits(at, 1), bits);
  double sum = 0;
  double squares = 0;
  const int n = 20000;
  for (int k = 0; k < n; ++k) {
    const double z = static_cast<double>(RandomNormal({1, PosteriorStream::kMove, 0, 0}, k));
    sum += z;
    squares += z * z;
  }
  // The standard error of the mean of 20000 normals is 0.007 and that of their mean square 0.01,
  // so both limits are about four standard errors.
  EXPECT_NEAR(sum / n, 0, 0.03);
  EXPECT_NEAR(squares / n, 1, 0.04);
}

}  // namespace
