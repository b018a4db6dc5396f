/*
 * Evaluates the ln posterior of an orbit, up to a constant, and the masses and parallax that
 * follow from the same coordinates. LogDensityAt first refuses points outside the support, then
 * adds the Gaussian priors, then each likelihood term at one shared ModelPoint. ParallaxOf settles
 * whether the parallax is sampled, fixed or derived from a double-lined orbit, and MassSumOf
 * builds on it. Sampling threads read terms_ without a lock, so AddTerm calls belong before
 * sampling starts.
 */
#include "posterior/orbit_posterior.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "errors/mass_sum.hpp"
#include "numeric/constants.hpp"

namespace {

constexpr Extended kMinusInfinity = -std::numeric_limits<Extended>::infinity();

// Leaves out the normalising constant, which does not affect the sampler's density ratios. The
// error must be above 0, which the callers ensure. For 20 +- 2, x = 23 gives z = 1.5 and -1.125.
Extended GaussianLog(Extended x, const GaussianPrior& prior) {
  const Extended z = (x - prior.value) / prior.error;
  return -0.5L * z * z;
}

}  // namespace

// A double-lined pair gets no parallax coordinate because its orbit yields one; a parallax without
// a positive error stays fixed. layout_ reads parallaxIsParameter_, so that member must be
// declared before it.
OrbitPosterior::OrbitPosterior(const PosteriorPriors& priors)
    : priors_(priors),
      parallaxIsParameter_(priors.parallax && priors.parallax->error > 0 &&
                           !(priors.velocities && priors.velocities->doubleLined)),
      layout_(LayoutOf(parallaxIsParameter_, priors.velocities.has_value(),
                       priors.velocities && priors.velocities->doubleLined)),
      logPeriodMin_(std::log(priors.periodMin)),
      logPeriodMax_(std::log(priors.periodMax)),
      logAxisMin_(std::log(priors.axisMin)),
      logAxisMax_(std::log(priors.axisMax)) {}

void OrbitPosterior::AddTerm(std::shared_ptr<const LikelihoodTerm> term) {
  terms_.push_back(std::move(term));
}

bool OrbitPosterior::InSupport(const ParameterVector& u) const {
  // Must come before the range tests: a NaN in ln P or ln a would pass their plain < and >
  // comparisons.
  for (int k = 0; k < Dimension(); ++k)
    if (!std::isfinite(u[k])) return false;
  const Extended e = u[kParameterH] * u[kParameterH] + u[kParameterK] * u[kParameterK];
  if (!(e < 1)) return false;
  // RecordOfParameters takes the acos of this coordinate unclamped, so the bound has to hold
  // before it is called.
  if (!(std::fabs(u[kParameterCosI]) <= 1)) return false;
  if (u[kParameterLogP] < logPeriodMin_ || u[kParameterLogP] > logPeriodMax_) return false;
  if (u[kParameterLogA] < logAxisMin_ || u[kParameterLogA] > logAxisMax_) return false;
  if (parallaxIsParameter_ && !(u[kParameterParallax] > 0)) return false;
  if (priors_.velocities) {
    const VelocityPriors& v = *priors_.velocities;
    // A negative index means an unused coordinate and passes, as K2 does for a single-lined pair.
    // V0 needs no such test, since LayoutOf assigns it whenever there are velocities.
    auto semiAmplitude = [&](int k) {
      return k < 0 || (u[k] >= 0 && u[k] <= v.semiAmplitudeMax);
    };
    if (!semiAmplitude(layout_.K1) || !semiAmplitude(layout_.K2)) return false;
    if (!(std::fabs(u[layout_.V0]) <= v.systemicMax)) return false;
  }
  return true;
}

ModelPoint OrbitPosterior::PointOf(const ParameterVector& u) const {
  ModelPoint point{RecordOfParameters(u)};
  if (layout_.K1 >= 0) point.K1 = u[layout_.K1];
  if (layout_.K2 >= 0) point.K2 = u[layout_.K2];
  if (layout_.V0 >= 0) point.V0 = u[layout_.V0];
  return point;
}

std::optional<MassValues> OrbitPosterior::MassesOf(const ParameterVector& u) const {
  if (!priors_.velocities) return std::nullopt;
  const bool doubleLined = priors_.velocities->doubleLined;
  std::optional<Extended> parallax;
  // For a double-lined pair the parallax stays empty here; ParallaxOf reads it from the result of
  // this method, so asking ParallaxOf for it would recurse.
  if (!doubleLined && priors_.parallax)
    parallax = parallaxIsParameter_ ? u[kParameterParallax] : priors_.parallax->value;
  const Extended e = u[kParameterH] * u[kParameterH] + u[kParameterK] * u[kParameterK];
  const Extended i = std::acos(std::clamp(u[kParameterCosI], Extended(-1), Extended(1)));
  return MassValuesOf(std::exp(u[kParameterLogP]), e, std::exp(u[kParameterLogA]),
                      i * 180 / kPi, u[layout_.K1], doubleLined ? u[layout_.K2] : 0,
                      doubleLined, parallax);
}

std::optional<Extended> OrbitPosterior::ParallaxOf(const ParameterVector& u) const {
  // The measured parallax is not returned in this case, even if given; it only weighs on the
  // derived one as a prior in LogDensityAt.
  if (priors_.velocities && priors_.velocities->doubleLined) {
    const auto masses = MassesOf(u);
    return masses ? masses->orbitalParallax : std::nullopt;
  }
  if (!priors_.parallax) return std::nullopt;
  return parallaxIsParameter_ ? u[kParameterParallax] : priors_.parallax->value;
}

std::optional<Extended> OrbitPosterior::MassSumOf(const ParameterVector& u) const {
  const auto parallax = ParallaxOf(u);
  if (!parallax) return std::nullopt;
  return MassOf(std::exp(u[kParameterLogA]), std::exp(u[kParameterLogP]), *parallax);
}

Extended OrbitPosterior::LogDensityAt(const ParameterVector& u) const {
  if (!InSupport(u)) return kMinusInfinity;
  // The priors of the orbit are uniform in the coordinates; those of the
  // parallax and the mass sum are not.
  Extended logDensity = 0;
  if (parallaxIsParameter_) logDensity += GaussianLog(u[kParameterParallax], *priors_.parallax);
  // Cannot apply together with the sampled parallax above, since the constructor excludes
  // double-lined pairs there, so the parallax prior is counted once.
  if (priors_.velocities && priors_.velocities->doubleLined && priors_.parallax &&
      priors_.parallax->error > 0) {
    const auto parallax = ParallaxOf(u);
    if (!parallax) return kMinusInfinity;
    logDensity += GaussianLog(*parallax, *priors_.parallax);
  }
  if (priors_.mass && priors_.mass->error > 0) {
    const auto mass = MassSumOf(u);
    // With a mass prior in force, a point that yields no mass sum is refused rather than left
    // unweighted.
    if (!mass) return kMinusInfinity;
    logDensity += GaussianLog(*mass, *priors_.mass);
  }
  const ModelPoint point = PointOf(u);
  for (const auto& term : terms_) {
    logDensity += term->LogLikelihood(point);
    // The negated comparison stops on NaN as well as on -infinity, and spares the remaining terms.
    if (!(logDensity > kMinusInfinity)) return kMinusInfinity;
  }
  // +infinity is refused too: a walker holding it would reject every finite proposal and never
  // move again.
  return std::isfinite(logDensity) ? logDensity : kMinusInfinity;
}
