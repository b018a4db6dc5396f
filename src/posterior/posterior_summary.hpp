#pragma once

#include <vector>

#include "errors/element_errors.hpp"
#include "posterior/ensemble_sampler.hpp"
#include "posterior/orbit_posterior.hpp"
#include "posterior/posterior_result.hpp"

// The percentile p (0 ... 100) of values by linear interpolation between
// the order statistics (the sorted values x_0 ... x_{n-1} at p (n - 1) / 100).
//   values  at least one; reordered
Extended Percentile(std::vector<double>& values, double p);

// Fills the summary of `result` from the chain: the samples as elements in
// the form nearest `reference` (and the mass sum), their percentiles and
// autocorrelation times, the orbit of highest density, the acceptance, the
// effective samples and whether the chain is long enough, the bound flags
// and whether the period is poorly constrained.
//   chain      the stored chain
//   posterior  the density sampled (its priors, the parallax)
//   reference  the run's elements; t0 the reference epoch (calendar year)
//   threads    >= 1, to share the work over (the result is the same)
void SummariseChain(const SamplerChain& chain, const OrbitPosterior& posterior,
                    const ElementVector& reference, Extended t0, int threads,
                    PosteriorResult& result);
