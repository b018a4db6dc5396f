#include "posterior/orbit_posterior.hpp"

#include <cmath>
#include <limits>

#include "errors/mass_sum.hpp"

namespace {

constexpr Extended kMinusInfinity = -std::numeric_limits<Extended>::infinity();

Extended GaussianLog(Extended x, const GaussianPrior& prior) {
  const Extended z = (x - prior.value) / prior.error;
  return -0.5L * z * z;
}

}  // namespace

OrbitPosterior::OrbitPosterior(const PosteriorPriors& priors)
    : priors_(priors),
      parallaxIsParameter_(priors.parallax && priors.parallax->error > 0),
      logPeriodMin_(std::log(priors.periodMin)),
      logPeriodMax_(std::log(priors.periodMax)),
      logAxisMin_(std::log(priors.axisMin)),
      logAxisMax_(std::log(priors.axisMax)) {}

void OrbitPosterior::AddTerm(std::shared_ptr<const LikelihoodTerm> term) {
  terms_.push_back(std::move(term));
}

bool OrbitPosterior::InSupport(const ParameterVector& u) const {
  for (int k = 0; k < Dimension(); ++k)
    if (!std::isfinite(u[k])) return false;
  const Extended e = u[kParameterH] * u[kParameterH] + u[kParameterK] * u[kParameterK];
  if (!(e < 1)) return false;
  if (!(std::fabs(u[kParameterCosI]) <= 1)) return false;
  if (u[kParameterLogP] < logPeriodMin_ || u[kParameterLogP] > logPeriodMax_) return false;
  if (u[kParameterLogA] < logAxisMin_ || u[kParameterLogA] > logAxisMax_) return false;
  if (parallaxIsParameter_ && !(u[kParameterParallax] > 0)) return false;
  return true;
}

std::optional<Extended> OrbitPosterior::ParallaxOf(const ParameterVector& u) const {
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
  if (priors_.mass && priors_.mass->error > 0) {
    const auto mass = MassSumOf(u);
    if (!mass) return kMinusInfinity;
    logDensity += GaussianLog(*mass, *priors_.mass);
  }
  const OrbitElements record = RecordOfParameters(u);
  for (const auto& term : terms_) {
    logDensity += term->LogLikelihood(record);
    if (!(logDensity > kMinusInfinity)) return kMinusInfinity;
  }
  return std::isfinite(logDensity) ? logDensity : kMinusInfinity;
}
