#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "errors/data_set_random.hpp"
#include "errors/element_vector.hpp"
#include "errors/refit_stop.hpp"
#include "pair/finished_run.hpp"
#include "pair/pair_info.hpp"
#include "observations/observation_set.hpp"

// The 16th, 50th and 84th percentiles of a quantity over the converged
// refits of a Monte Carlo run.
struct Percentiles {
  Extended p16 = 0;
  Extended p50 = 0;
  Extended p84 = 0;
};

// How the synthetic data sets of a Monte Carlo run are made.
enum class MonteCarloNoise {
  kBootstrap,  // the residuals of the measures in use, resampled with replacement
  kGaussian,   // Gaussian noise of the error of unit weight s
};

// One synthetic data set, refitted.
struct MonteCarloRefit {
  ElementVector elements{};  // the refitted elements, in the form nearest the reported ones
  bool converged = false;    // false: the refit failed, `elements` is its last iterate
  int iterations = 0;        // damped least-squares iterations taken
  RefitStop stop = RefitStop::kConverged;  // why the refit ended
  StepRefusal refusal = StepRefusal::kNone;
  // The mass sum of the refit with the parallax drawn for the data set
  // (solar masses); only with a parallax, a converged refit and a drawn
  // parallax above 0.
  std::optional<Extended> mass;
};

// The result of a Monte Carlo run.
struct MonteCarloResult {
  long dataSets = 0;
  std::uint64_t seed = 0;
  MonteCarloNoise noise = MonteCarloNoise::kBootstrap;
  std::vector<MonteCarloRefit> refits;  // data set k at index k, whatever the threads
  long failed = 0;                      // refits that did not converge
  // Why refits failed: each stop met (RefitStopText) with the number of
  // refits that met it, the most frequent first.
  std::vector<std::pair<std::string, long>> failures;
  // Over the converged refits; nothing when none converged.
  std::optional<std::array<Percentiles, kElementCount>> percentiles;
  // Over the refits with a mass; nothing without a parallax or a mass.
  std::optional<Percentiles> mass;
};

// What a Monte Carlo run is asked for.
struct MonteCarloOptions {
  long dataSets = 0;       // N; 0: no Monte Carlo run
  std::uint64_t seed = 0;  // S: data set k draws from a generator seeded from (S, k)
  MonteCarloNoise noise = MonteCarloNoise::kBootstrap;
  int threads = 0;  // threads to refit on; 0: every processor the process may use
  // Called now and then on the calling thread with the data sets done so
  // far and N, last with N of N; may be empty.
  std::function<void(long done, long total)> progress;
};

// Monte Carlo errors of the elements: N synthetic data sets, each the
// computed positions of the reported orbit plus noise, each refitted by
// RefitElements from the reported orbit.
//
// The noise of a measure in use with weight w (k w its weight scaled to a
// mean of 1 over the measures in use) is a pair of weighted residuals
// (r_rho, r_arc), arcsec at unit weight, turned into
//   rho   = rho_c + r_rho / (k w)
//   theta = theta_c + (r_arc / (k w)) / rho  (radians, as degrees)
// so that its residuals against the reported orbit are exactly that pair;
// a synthetic rho of 0 keeps theta_c. The pair is
//   bootstrap  the weighted residuals of a measure in use drawn with
//              replacement (one index per measure, in index order), times
//              sqrt(2n / nu) so that their mean square is s^2 as the
//              fitted residuals' is smaller than the noise's by nu / 2n;
//   gaussian   two normal values times s.
// Excluded measures stay as they are (they enter no fit). With a parallax
// of known error each data set then draws its parallax from a normal
// distribution of that mean and error.

// The inflation of the bootstrap residuals, sqrt(2n / nu).
Extended BootstrapInflation(long inUse);

// Data set `index` of a run: `out` is `set` with the measures in use
// replaced.
//   set               the measures of the run
//   elements          the reported orbit, ElementIndex order
//   unitWeightError   s, arcsec (the Gaussian noise)
//   noise             bootstrap or Gaussian
//   random            the data set's generator, DataSetRandom(S, index)
void MakeSyntheticDataSet(const ObservationSet& set, const ElementVector& elements,
                          Extended unitWeightError, MonteCarloNoise noise, DataSetRandom& random,
                          ObservationSet& out);

// The Monte Carlo run.
//   set               measures with weights and exclusions; more than 3 in use
//   elements          the reported orbit (the start of every refit)
//   unitWeightError   s of the reported orbit, arcsec
//   parallax          mas, for the mass sum of each refit; may be absent
//   options           N, S, the noise, the threads and the progress callback
// Returns every refit in index order, the failed count and the
// percentiles (linear between order statistics: the value at rank
// p (m - 1) of the m converged refits, sorted). The result is the same for
// every number of threads.
// Notes: N = 0 gives an empty result; 3 measures in use or fewer stop the
// run with the data error. An exception in a refit is rethrown
// on the calling thread after all threads have ended (the one of the
// smallest index).
MonteCarloResult RunMonteCarlo(const ObservationSet& set, const ElementVector& elements,
                               Extended unitWeightError, const std::optional<Parallax>& parallax,
                               const MonteCarloOptions& options);

// RunMonteCarlo for a complete run, with the s of its reported orbit.
MonteCarloResult RunMonteCarlo(const PairRun& run, const std::optional<Parallax>& parallax,
                               const MonteCarloOptions& options);

// What a Monte Carlo run with failed refits means for the reader, one
// sentence: with more than half failed, that the measures determine the
// orbit too poorly for refits to settle and that a posterior of the
// elements (orbit-tools posterior) gives its intervals instead; with fewer,
// that the percentiles rest on the converged refits only. Empty when none
// failed.
std::string MonteCarloAdvice(const MonteCarloResult& result);

// The percentile p (0 ... 1) of sorted values, linear between order
// statistics; values not empty.
Extended PercentileOfSorted(const std::vector<Extended>& sorted, Extended p);
