#pragma once

#include <vector>

// The integrated autocorrelation time of a quantity over the walkers of an
// ensemble chain: the normalised autocorrelation function of each walker's
// series (by FFT), averaged over the walkers, summed as
//   tau(M) = 1 + 2 sum_{t=1}^{M} rho(t)
// up to the smallest window M with M >= 5 tau(M) (the self-consistent
// window of Sokal), or the longest lag when there is none.
inline constexpr double kAutocorrelationWindow = 5;

// series: walker w's value at step s at s * walkers + w; steps >= 2.
// Returns tau in steps (>= 1 in practice; exactly 1 for a series that
// never changes, whose autocorrelation is taken as 0 beyond lag 0).
double IntegratedAutocorrelationTime(const std::vector<double>& series, int walkers, long steps);
