#pragma once

#include <cstdint>
#include <functional>

#include "combined/combined_solution.hpp"
#include "errors/element_errors.hpp"
#include "observations/observation_set.hpp"
#include "pair/finished_run.hpp"
#include "posterior/posterior_priors.hpp"
#include "posterior/posterior_result.hpp"

inline constexpr long kDefaultPosteriorSamples = 100000;
inline constexpr int kDefaultWalkers = 32;
inline constexpr long kDefaultBurn = 1000;
inline constexpr double kDefaultDifferentialShare = 0.5;

struct PosteriorOptions {
  long samples = kDefaultPosteriorSamples;  // stored samples, rounded up to whole steps
  int walkers = kDefaultWalkers;            // even, at least twice the coordinates
  long burn = kDefaultBurn;                 // steps per walker discarded
  std::uint64_t seed = 0;
  int threads = 0;                                       // 0: every processor the process may use
  double differentialShare = kDefaultDifferentialShare;  // see SamplerOptions
  PosteriorPriors priors;
  // Called on the calling thread with the steps done and their total.
  std::function<void(long done, long total)> progress;
};

// The posterior of the orbit of measures.
//   set      measures with weights and exclusions (more than 3 in use)
//   errors   the errors of the elements at the fitted orbit (ElementErrorsAt
//            or ComputeElementErrors): the walkers start around errors.values,
//            spread over the covariance carried over to the sampler's
//            coordinates, its eigenvalues held below 1 times the square of
//            a width per coordinate (0.5 in ln P, lambda, ln a and Node, 0.2
//            in h, k and cos i) and above 1e-8 times the largest of them
//            (1e-6 times the square of the widths when the covariance is not
//            finite), which keeps a singular or huge covariance of a short
//            arc usable
//   options  see above
// Returns the summary and the samples; the same for a seed on any number of
// threads. Stops with the usage error for walkers fewer than twice the
// coordinates or odd, and with the data error when no start position of
// finite density is found, or the run's orbit lies outside the priors.
PosteriorResult PosteriorAt(const ObservationSet& set, const ElementErrors& errors,
                            const PosteriorOptions& options);

// The posterior of the combined orbit of positions and radial velocities:
// the likelihood of the positions (by their absolute sigma when
// inputs.positionSigma gives them, else by relative weights as PosteriorAt)
// times that of the velocities (VelocityLikelihood, with inputs.rvFloor),
// with K1, K2 (double-lined only) and V0 as further coordinates under the
// priors of VelocityPriors (options.priors.velocities, or the defaults; its
// doubleLined follows inputs.start). The combined local fit (SolveCombined)
// runs first; the walkers start around its solution, spread over its
// covariance held as in PosteriorAt (the semi-amplitudes and V0 within
// 10 km/s). A double-lined pair's parallax is the orbital one: a parallax
// prior there is a Gaussian on it. Returns the result with `combined` set.
// Stops as SolveCombined and PosteriorAt do.
PosteriorResult CombinedPosteriorAt(const CombinedInputs& inputs, const PosteriorOptions& options);

// The same for a finished run (ComputeElementErrors first; its stops).
PosteriorResult PosteriorOfRun(const PairRun& run, const PosteriorOptions& options);
