#include "posterior/run_posterior.hpp"

#include <Eigen/Cholesky>
#include <Eigen/Eigenvalues>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "platform/processors.hpp"
#include "platform/run_error.hpp"
#include "posterior/ensemble_sampler.hpp"
#include "posterior/orbit_posterior.hpp"
#include "posterior/posterior_likelihood.hpp"
#include "posterior/posterior_random.hpp"
#include "posterior/posterior_summary.hpp"

namespace {

using CoordinateMatrix = Eigen::Matrix<double, kOrbitParameterCount, kOrbitParameterCount>;

// Widths of the start's spread per coordinate (see PosteriorAt), and the
// bounds of the eigenvalues of the covariance scaled by them.
constexpr double kStartWidths[kOrbitParameterCount] = {0.5, 0.5, 0.2, 0.2, 0.5, 0.2, 0.5};
constexpr double kLargestScaledVariance = 1;
// The smallest, relative to the largest: a direction the covariance leaves
// out (a singular one) still gets a spread for the walkers to grow along,
// and the covariance of nearly exact measures keeps its own small scale.
constexpr double kSmallestRelativeVariance = 1e-8;
// The smallest of all when the covariance gives nothing (not finite).
constexpr double kSmallestScaledVariance = 1e-6;
// Draws of a walker's start before it gives up.
constexpr int kStartAttempts = 1000;

// The covariance of the elements carried over to the coordinates, held
// within the widths: a factor of the spread, L with L L^T the covariance.
CoordinateMatrix StartSpread(const ElementErrors& errors, Extended t0) {
  const ElementMatrix g = ParameterJacobian(errors.values, t0);
  CoordinateMatrix jacobian;
  CoordinateMatrix covariance;
  for (int r = 0; r < kOrbitParameterCount; ++r)
    for (int c = 0; c < kOrbitParameterCount; ++c) {
      jacobian(r, c) = static_cast<double>(g[r][c]);
      covariance(r, c) = static_cast<double>(errors.covariance[r][c]);
    }
  CoordinateMatrix carried = jacobian * covariance * jacobian.transpose();
  if (!carried.allFinite()) carried.setZero();
  const Eigen::Matrix<double, kOrbitParameterCount, 1> widths(kStartWidths);
  const CoordinateMatrix scaled =
      widths.asDiagonal().inverse() * carried * widths.asDiagonal().inverse();
  Eigen::SelfAdjointEigenSolver<CoordinateMatrix> eigen(0.5 * (scaled + scaled.transpose()));
  Eigen::Matrix<double, kOrbitParameterCount, 1> values = eigen.eigenvalues();
  double largest = 0;
  for (int k = 0; k < kOrbitParameterCount; ++k) {
    if (!std::isfinite(values[k])) values[k] = kLargestScaledVariance;
    values[k] = std::min(values[k], kLargestScaledVariance);
    largest = std::max(largest, values[k]);
  }
  const double smallest =
      largest > 0 ? kSmallestRelativeVariance * largest : kSmallestScaledVariance;
  for (int k = 0; k < kOrbitParameterCount; ++k) values[k] = std::max(values[k], smallest);
  // Scaled back, L = W V sqrt(D).
  return widths.asDiagonal() * eigen.eigenvectors() * values.cwiseSqrt().asDiagonal();
}

std::vector<ParameterVector> StartWalkers(const OrbitPosterior& posterior,
                                          const ParameterVector& centre,
                                          const CoordinateMatrix& spread,
                                          const PosteriorOptions& options) {
  std::vector<ParameterVector> start(static_cast<std::size_t>(options.walkers));
  const PosteriorPriors& priors = posterior.Priors();
  for (int w = 0; w < options.walkers; ++w) {
    bool found = false;
    for (int attempt = 0; attempt < kStartAttempts && !found; ++attempt) {
      const PosteriorDraw draw{options.seed, PosteriorStream::kStart,
                               static_cast<std::uint64_t>(attempt), static_cast<std::uint64_t>(w)};
      Eigen::Matrix<double, kOrbitParameterCount, 1> z;
      for (int k = 0; k < kOrbitParameterCount; ++k)
        z[k] = static_cast<double>(RandomNormal(draw, static_cast<std::uint64_t>(k)));
      // Each failed tenth of the attempts halves the spread, so that a start
      // next to a bound still finds room.
      const double shrink = std::ldexp(1.0, -(attempt * 10 / kStartAttempts));
      const Eigen::Matrix<double, kOrbitParameterCount, 1> step = shrink * (spread * z);
      ParameterVector u = centre;
      for (int k = 0; k < kOrbitParameterCount; ++k) u[k] += step[k];
      if (posterior.ParallaxIsParameter())
        u[kParameterParallax] =
            priors.parallax->value +
            shrink * priors.parallax->error * RandomNormal(draw, kOrbitParameterCount);
      if (std::isfinite(posterior.LogDensityAt(u))) {
        start[static_cast<std::size_t>(w)] = u;
        found = true;
      }
    }
    if (!found)
      StopRun(RunErrorCode::kDataError,
              "no start of the posterior's walkers near the run's orbit has a finite density");
  }
  return start;
}

}  // namespace

PosteriorResult PosteriorAt(const ObservationSet& set, const ElementErrors& errors,
                            const PosteriorOptions& options) {
  OrbitPosterior posterior(options.priors);
  const int d = posterior.Dimension();
  if (options.walkers < 2 * d || options.walkers % 2 != 0)
    StopRun(RunErrorCode::kUsageError, "the walkers must be an even number of at least " +
                                           std::to_string(2 * d) + ", not " +
                                           std::to_string(options.walkers));
  if (options.priors.mass && !options.priors.parallax)
    StopRun(RunErrorCode::kUsageError, "a prior on the mass sum needs a parallax");
  posterior.AddTerm(std::make_shared<MeasuresLikelihood>(set));
  const Extended t0 = set.epochOrigin;
  ParameterVector centre = ParametersOfElements(errors.values, t0);
  if (posterior.ParallaxIsParameter()) centre[kParameterParallax] = options.priors.parallax->value;
  if (!posterior.InSupport(centre))
    StopRun(RunErrorCode::kDataError,
            "the run's orbit lies outside the bounds of the posterior's priors");

  SamplerOptions sampler;
  sampler.steps = (options.samples + options.walkers - 1) / options.walkers;
  sampler.burn = options.burn;
  sampler.seed = options.seed;
  sampler.differentialShare = options.differentialShare;
  sampler.threads = options.threads > 0 ? options.threads : AvailableProcessors();
  sampler.progress = options.progress;

  const auto begin = std::chrono::steady_clock::now();
  const std::vector<ParameterVector> start =
      StartWalkers(posterior, centre, StartSpread(errors, t0), options);
  const SamplerChain chain = RunEnsembleSampler(posterior, start, sampler);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;

  PosteriorResult result;
  result.reference = errors.values;
  result.referenceEpoch = t0;
  result.priors = options.priors;
  result.seed = options.seed;
  result.burn = options.burn;
  result.threads = std::min(sampler.threads, options.walkers / 2);
  result.seconds = elapsed.count();
  SummariseChain(chain, posterior, errors.values, t0, result.threads, result);
  return result;
}

PosteriorResult PosteriorOfRun(const PairRun& run, const PosteriorOptions& options) {
  const ElementErrors errors = ComputeElementErrors(run);
  return PosteriorAt(*run.measures.set, errors, options);
}
