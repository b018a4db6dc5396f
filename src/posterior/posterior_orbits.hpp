#pragma once

#include "figures/orbit_figure.hpp"
#include "posterior/posterior_result.hpp"

// The orbits of a posterior's samples in the orbit figure.
inline constexpr int kPosteriorOrbitsDrawn = 100;

// Adds the apparent orbits of `count` samples, spread evenly over the
// stored ones (sample n * size / count for n = 0 ... count - 1, all of them
// when there are fewer), to figure.fainterOrbits and widens its bounds to
// hold them. Samples that are no closed orbit (none of a posterior) are
// left out.
//   epochOrigin  years, the run's t0 (the epoch origin of the measures)
void AddPosteriorOrbits(OrbitFigure& figure, const PosteriorResult& posterior, Extended epochOrigin,
                        int count = kPosteriorOrbitsDrawn);
