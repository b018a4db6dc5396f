/*
 * Finds the parallax at which Kepler's mass sum agrees with the masses a mass-luminosity relation
 * gives the two stars. The iteration alternates between the two laws, from masses to parallax to
 * magnitudes and back to masses, and either settles or stops the run. The overload with variances
 * runs it first and then adds the error, while the closed form reaches the same fixed point
 * without iterating.
 */
#include "errors/dynamical_parallax.hpp"

#include <cmath>
#include <limits>

#include "errors/mass_sum.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"

namespace {

constexpr Extended kMasPerArcsec = 1000;
constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();

// The parallax (mas) at which Kepler's law gives the mass sum.
Extended ParallaxOfMassSum(Extended a, Extended P, Extended massSum) {
  // MassOf is (a / parallax)^3 / P^2; at a parallax of 1 mas it is
  // the mass sum times parallax^3 in mas.
  return std::cbrt(MassOf(a, P, 1) / massSum);
}

// With the default relation a magnitude of 5 gives 10^(0.58 - 0.56), about 1.05 solar masses.
Extended MassOfMagnitude(const MassLuminosityRelation& r, Extended bolometric) {
  return std::pow(10.0L, r.intercept + r.slope * bolometric);
}

std::string Text(Extended x) { return FormatTrimmedFixed(x, 9); }

}  // namespace

DynamicalParallax ComputeDynamicalParallax(const DynamicalParallaxInput& in) {
  if (!(in.P > 0) || !(in.a > 0))
    StopRun(RunErrorCode::kDataError, "the dynamical parallax needs P and a above 0 (P = " +
                                          Text(in.P) + " yr, a = " + Text(in.a) + " arcsec)");
  if (!(in.startMasses[0] > 0) || !(in.startMasses[1] > 0))
    StopRun(RunErrorCode::kDataError, "the dynamical parallax starts from masses above 0");
  DynamicalParallax result;
  std::array<Extended, 2> masses = in.startMasses;
  for (int step = 1; step <= kDynamicalParallaxSteps; ++step) {
    // Taken once from the previous step's masses, so both stars are placed at the same parallax
    // although masses is overwritten inside the loop.
    const Extended parallax = ParallaxOfMassSum(in.a, in.P, masses[0] + masses[1]);
    // Added to an apparent magnitude it gives the absolute one: 0 at 100 mas, -5 at 10 mas.
    const Extended distanceModulus = 5 + 5 * std::log10(parallax / kMasPerArcsec);
    Extended change = 0;          // solar masses
    Extended relativeChange = 0;  // of each mass
    for (int k = 0; k < 2; ++k) {
      const std::size_t i = static_cast<std::size_t>(k);
      result.bolometricMagnitudes[i] =
          in.magnitudes[i] + distanceModulus - in.bolometricCorrections[i];
      const Extended mass = MassOfMagnitude(in.relation, result.bolometricMagnitudes[i]);
      change = std::max(change, std::fabs(mass - masses[i]));
      // Relative, so that masses running off to 0 do not look settled.
      relativeChange = std::max(relativeChange, std::fabs(mass - masses[i]) / mass);
      // std::max would drop a NaN, so an unusable mass is forced to an infinite change, which ends
      // the loop below and leads to the data error.
      if (!std::isfinite(mass) || !(mass > 0)) change = relativeChange = kInfinity;
      masses[i] = mass;
    }
    result.steps = step;
    // 0 means not reached yet, so only the first such step is recorded; this test is in solar
    // masses, unlike the one that ends the iteration.
    if (result.stepsToReportedTolerance == 0 && change < kDynamicalMassReportedTolerance)
      result.stepsToReportedTolerance = step;
    if (!std::isfinite(change)) break;
    if (relativeChange < kDynamicalMassTolerance) {
      result.masses = masses;
      // Computed again so that the parallax belongs to the masses returned; the bolometric
      // magnitudes remain those of the parallax this step began with.
      result.parallax = ParallaxOfMassSum(in.a, in.P, masses[0] + masses[1]);
      return result;
    }
  }
  StopRun(RunErrorCode::kDataError,
          "the dynamical parallax does not converge: after " + std::to_string(result.steps) +
              " steps the masses are " + Text(masses[0]) + " and " + Text(masses[1]) +
              " solar masses and still change by 1e-12 of themselves or more a step, with the "
              "relation " +
              in.relation.name + " (it converges only when |5 slope / 3| < 1)");
}

DynamicalParallax ComputeDynamicalParallax(const DynamicalParallaxInput& in, Extended varianceA,
                                           Extended varianceP, Extended covarianceAP) {
  DynamicalParallax result = ComputeDynamicalParallax(in);
  const Extended exponent = 3 + 5 * in.relation.slope;
  // The variance of 3 ln a - 2 ln P, whose cross term is -12 cov(a, P) / (a P). With slope -0.112
  // the exponent is 2.44, so an error of 1% in a alone gives 3% / 2.44, about 1.2% in the
  // parallax.
  const Extended relative2 = 9 * varianceA / (in.a * in.a) + 4 * varianceP / (in.P * in.P) -
                             12 * covarianceAP / (in.a * in.P);
  // Otherwise parallaxError stays empty; a variance that rounding makes negative counts as 0.
  if (std::isfinite(relative2) && exponent != 0)
    result.parallaxError =
        result.parallax * std::sqrt(std::max<Extended>(relative2, 0)) / std::fabs(exponent);
  return result;
}

// Needs no convergence, so it also has a value for slopes at which the iteration diverges; P and a
// above 0 are left to the caller.
Extended ClosedFormDynamicalParallax(const DynamicalParallaxInput& in) {
  const MassLuminosityRelation& r = in.relation;
  Extended sum = 0;
  for (int k = 0; k < 2; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    sum += std::pow(10.0L,
                    r.intercept + r.slope * (in.magnitudes[i] + 5 - in.bolometricCorrections[i]));
  }
  const Extended arcsec = std::pow(in.a * in.a * in.a / (in.P * in.P * sum), 1 / (3 + 5 * r.slope));
  return kMasPerArcsec * arcsec;
}
