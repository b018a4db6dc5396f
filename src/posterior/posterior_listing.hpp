#pragma once

#include <string>

#include "posterior/posterior_result.hpp"

// The plain-text listing of `orbit-tools posterior`: a table of the
// elements (median, 68 % and 95 % intervals, the orbit of highest posterior
// density, the autocorrelation time), the mass sum with a parallax, the
// chain's figures and whether it is long enough, the flags of the bounds and
// of a poorly constrained orbit, and the priors. Every line ends with a line
// feed.
std::string PosteriorListing(const PosteriorResult& result);

// The thinning of the saved and written samples: half the largest
// autocorrelation time, but no more than keeps kFewestThinnedSamples of
// them (enough for the corner plot's contours), and at least 1.
inline constexpr long kFewestThinnedSamples = 4000;
long DefaultThin(const PosteriorResult& result);
