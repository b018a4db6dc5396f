#pragma once

#include <optional>

#include "errors/data_set_random.hpp"
#include "errors/element_errors.hpp"
#include "pair/pair_info.hpp"
#include "observations/observation_set.hpp"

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
