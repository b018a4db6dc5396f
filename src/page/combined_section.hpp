#pragma once

#include <string>

#include "combined/combined_solution.hpp"

// The page's section of a combined orbit (section#combined): the ten
// parameters with their errors, the chi^2 of the positions and of each
// component's velocities, the orbit in AU, the orbital parallax and the
// masses, the notes of the fit (time scale, weighting, labels), and the
// velocity figure.
//   solution  the combined orbit of the pair's folder
//   title     the pair's name for the figure
// Returns the section's HTML, every text escaped.
std::string CombinedSectionHtml(const CombinedSolution& solution, const std::string& title);
