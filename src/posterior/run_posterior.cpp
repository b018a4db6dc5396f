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
#include "posterior/velocity_likelihood.hpp"

namespace {

using CoordinateMatrix = Eigen::MatrixXd;
using CoordinateColumn = Eigen::VectorXd;

// Widths of the start's spread per coordinate of the orbit (see
// PosteriorAt), and of the semi-amplitudes and V0 (km/s); the bounds of the
// eigenvalues of the covariance scaled by them.
constexpr double kStartWidths[kOrbitParameterCount] = {0.5, 0.5, 0.2, 0.2, 0.5, 0.2, 0.5};
constexpr double kVelocityStartWidth = 10;
constexpr double kLargestScaledVariance = 1;
// The smallest, relative to the largest: a direction the covariance leaves
// out (a singular one) still gets a spread for the walkers to grow along,
// and the covariance of nearly exact measures keeps its own small scale.
constexpr double kSmallestRelativeVariance = 1e-8;
// The smallest of all when the covariance gives nothing (not finite).
constexpr double kSmallestScaledVariance = 1e-6;
// Draws of a walker's start before it gives up.
constexpr int kStartAttempts = 1000;

// The covariance of the elements (and K1, K2, V0 after them) carried over
// to the coordinates the start spreads over: the orbit's seven and the
// velocity parameters, in that order (the parallax apart).
CoordinateMatrix CarriedCovariance(const ElementVector& values, const FitMatrix& covariance,
                                   Extended t0) {
  const ElementMatrix g = ParameterJacobian(values, t0);
  const Eigen::Index n = covariance.rows();
  CoordinateMatrix jacobian = CoordinateMatrix::Identity(n, n);
  for (int r = 0; r < kOrbitParameterCount; ++r)
    for (int c = 0; c < kOrbitParameterCount; ++c) jacobian(r, c) = static_cast<double>(g[r][c]);
  const CoordinateMatrix carried = jacobian * covariance.cast<double>() * jacobian.transpose();
  return carried.allFinite() ? carried : CoordinateMatrix::Zero(n, n);
}

// The carried covariance held within the widths: a factor of the spread,
// L with L L^T the covariance.
CoordinateMatrix StartSpread(const CoordinateMatrix& carried) {
  const Eigen::Index n = carried.rows();
  CoordinateColumn widths = CoordinateColumn::Constant(n, kVelocityStartWidth);
  for (int k = 0; k < kOrbitParameterCount; ++k) widths[k] = kStartWidths[k];
  const CoordinateMatrix scaled =
      widths.asDiagonal().inverse() * carried * widths.asDiagonal().inverse();
  Eigen::SelfAdjointEigenSolver<CoordinateMatrix> eigen(0.5 * (scaled + scaled.transpose()));
  CoordinateColumn values = eigen.eigenvalues();
  double largest = 0;
  for (Eigen::Index k = 0; k < n; ++k) {
    if (!std::isfinite(values[k])) values[k] = kLargestScaledVariance;
    values[k] = std::min(values[k], kLargestScaledVariance);
    largest = std::max(largest, values[k]);
  }
  const double smallest =
      largest > 0 ? kSmallestRelativeVariance * largest : kSmallestScaledVariance;
  for (Eigen::Index k = 0; k < n; ++k) values[k] = std::max(values[k], smallest);
  // Scaled back, L = W V sqrt(D).
  return widths.asDiagonal() * eigen.eigenvectors() * values.cwiseSqrt().asDiagonal();
}

// The coordinates of u the spread's rows stand for: the orbit's seven, then
// K1, K2, V0 where the layout has them.
std::vector<int> SpreadCoordinates(const CoordinateLayout& layout) {
  std::vector<int> k(kOrbitParameterCount);
  for (int j = 0; j < kOrbitParameterCount; ++j) k[static_cast<std::size_t>(j)] = j;
  for (int j : {layout.K1, layout.K2, layout.V0})
    if (j >= 0) k.push_back(j);
  return k;
}

std::vector<ParameterVector> StartWalkers(const OrbitPosterior& posterior,
                                          const ParameterVector& centre,
                                          const CoordinateMatrix& spread,
                                          const PosteriorOptions& options) {
  std::vector<ParameterVector> start(static_cast<std::size_t>(options.walkers));
  const PosteriorPriors& priors = posterior.Priors();
  const std::vector<int> coordinates = SpreadCoordinates(posterior.Layout());
  const auto n = static_cast<Eigen::Index>(coordinates.size());
  for (int w = 0; w < options.walkers; ++w) {
    bool found = false;
    for (int attempt = 0; attempt < kStartAttempts && !found; ++attempt) {
      const PosteriorDraw draw{options.seed, PosteriorStream::kStart,
                               static_cast<std::uint64_t>(attempt), static_cast<std::uint64_t>(w)};
      CoordinateColumn z(n);
      for (Eigen::Index k = 0; k < n; ++k)
        z[k] = static_cast<double>(RandomNormal(draw, static_cast<std::uint64_t>(
                                                          k < kOrbitParameterCount ? k : k + 1)));
      // Each failed tenth of the attempts halves the spread, so that a start
      // next to a bound still finds room.
      const double shrink = std::ldexp(1.0, -(attempt * 10 / kStartAttempts));
      const CoordinateColumn step = shrink * (spread * z);
      ParameterVector u = centre;
      for (Eigen::Index k = 0; k < n; ++k) u[coordinates[static_cast<std::size_t>(k)]] += step[k];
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

// The checks of the options against the posterior's coordinates.
void CheckOptions(const OrbitPosterior& posterior, const PosteriorOptions& options) {
  const int d = posterior.Dimension();
  if (options.walkers < 2 * d || options.walkers % 2 != 0)
    StopRun(RunErrorCode::kUsageError, "the walkers must be an even number of at least " +
                                           std::to_string(2 * d) + ", not " +
                                           std::to_string(options.walkers));
  const bool orbitalParallax = options.priors.velocities && options.priors.velocities->doubleLined;
  if (options.priors.mass && !options.priors.parallax && !orbitalParallax)
    StopRun(RunErrorCode::kUsageError, "a prior on the mass sum needs a parallax");
}

// Samples the posterior from walkers spread by `spread` around `centre`,
// and summarises it.
PosteriorResult Sample(const OrbitPosterior& posterior, const ParameterVector& centre,
                       const CoordinateMatrix& spread, const ElementVector& reference,
                       Extended t0, const PosteriorOptions& options) {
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
  const std::vector<ParameterVector> start = StartWalkers(posterior, centre, spread, options);
  const SamplerChain chain = RunEnsembleSampler(posterior, start, sampler);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;

  PosteriorResult result;
  result.reference = reference;
  result.referenceEpoch = t0;
  result.priors = options.priors;
  result.seed = options.seed;
  result.burn = options.burn;
  result.threads = std::min(sampler.threads, options.walkers / 2);
  result.seconds = elapsed.count();
  SummariseChain(chain, posterior, reference, t0, result.threads, result);
  return result;
}

FitMatrix ElementCovariance(const ElementErrors& errors) {
  FitMatrix c(kElementCount, kElementCount);
  for (int r = 0; r < kElementCount; ++r)
    for (int k = 0; k < kElementCount; ++k) c(r, k) = errors.covariance[r][k];
  return c;
}

}  // namespace

PosteriorResult PosteriorAt(const ObservationSet& set, const ElementErrors& errors,
                            const PosteriorOptions& options) {
  PosteriorOptions visual = options;
  visual.priors.velocities.reset();
  OrbitPosterior posterior(visual.priors);
  CheckOptions(posterior, visual);
  posterior.AddTerm(std::make_shared<MeasuresLikelihood>(set));
  const Extended t0 = set.epochOrigin;
  ParameterVector centre = ParametersOfElements(errors.values, t0);
  if (posterior.ParallaxIsParameter()) centre[kParameterParallax] = options.priors.parallax->value;
  return Sample(posterior, centre,
                StartSpread(CarriedCovariance(errors.values, ElementCovariance(errors), t0)),
                errors.values, t0, visual);
}

PosteriorResult CombinedPosteriorAt(const CombinedInputs& inputs,
                                    const PosteriorOptions& options) {
  const CombinedSolution solution = SolveCombined(inputs);
  const bool doubleLined = inputs.start.doubleLined;
  PosteriorOptions combined = options;
  combined.priors.velocities = options.priors.velocities.value_or(VelocityPriors{});
  combined.priors.velocities->doubleLined = doubleLined;
  combined.priors.relativeWeights = inputs.positionSigma.empty();
  OrbitPosterior posterior(combined.priors);
  CheckOptions(posterior, combined);
  const ObservationSet& set = *inputs.positions;
  if (inputs.positionSigma.empty())
    posterior.AddTerm(std::make_shared<MeasuresLikelihood>(set));
  else
    posterior.AddTerm(std::make_shared<MeasuresLikelihood>(set, inputs.positionSigma));
  const auto velocities = std::make_shared<VelocityLikelihood>(*inputs.velocities, set.epochOrigin,
                                                               inputs.rvFloor, doubleLined);
  posterior.AddTerm(velocities);

  const Extended t0 = set.epochOrigin;
  const FitVector values = FittedValues(solution.fit);
  ElementVector elements{};
  for (int k = 0; k < kElementCount; ++k) elements[k] = values(k);
  ParameterVector centre = ParametersOfElements(elements, t0);
  const CoordinateLayout& layout = posterior.Layout();
  centre[layout.K1] = values(kParameterK1);
  if (doubleLined) centre[layout.K2] = values(kParameterK2);
  centre[layout.V0] = values(values.size() - 1);
  if (posterior.ParallaxIsParameter()) centre[kParameterParallax] = combined.priors.parallax->value;
  // The covariance of all the fit's parameters; those it held fixed (none
  // unless asked) get no spread of their own.
  const Eigen::Index n = values.size();
  FitMatrix covariance = FitMatrix::Zero(n, n);
  for (std::size_t r = 0; r < solution.fit.free.size(); ++r)
    for (std::size_t c = 0; c < solution.fit.free.size(); ++c)
      covariance(solution.fit.free[r], solution.fit.free[c]) =
          solution.fit.covariance(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(c));
  PosteriorResult result = Sample(posterior, centre,
                                  StartSpread(CarriedCovariance(elements, covariance, t0)),
                                  elements, t0, combined);
  CombinedPosterior& extra = *result.combined;
  extra.velocities = velocities->Velocities();
  extra.timeScales = solution.timeScales;
  extra.rvFloor = inputs.rvFloor;
  extra.positionWeighting = inputs.positionSigma.empty()
                                ? std::string("relative weights, the error of unit weight a "
                                              "parameter")
                                : inputs.positionWeighting;
  return result;
}

PosteriorResult PosteriorOfRun(const PairRun& run, const PosteriorOptions& options) {
  const ElementErrors errors = ComputeElementErrors(run);
  return PosteriorAt(*run.measures.set, errors, options);
}
