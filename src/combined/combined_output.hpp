#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "combined/combined_solution.hpp"

// The combined orbit as text and as JSON.

// The listing: the local fit (FitListing: parameters with sigma, chi^2 of
// positions and of each component's velocities, correlations), how the
// positions are weighed, the velocities' time scale and floor, then a_AU,
// the orbital parallax and the masses with their errors, and the notes of
// the guards (labels A and B the other way round, the primary lighter).
std::string CombinedListing(const CombinedSolution& solution);

// The JSON document: the keys of FitResultJson (elements with P, T, e, a,
// i, Node, omega, K1, K2, V0, each {value, sigma, unit, determined, fixed};
// chi2 {positions, rv_primary, rv_secondary: {chi2, n, residuals}}; ...),
// then
//   orbital_parallax   {value, sigma} mas (null for a single-lined pair)
//   semi_major_axis_au {value, sigma}
//   mass_primary, mass_secondary, mass_sum  {value, sigma} solar masses
//                      (null without masses)
//   correlations       {NAME: {NAME: r}} of the free parameters
//   double_lined, time_scale, rv_floor (km/s), position_weighting,
//   visual_unit_weight_error (arcsec or null), notes (sentences)
nlohmann::ordered_json CombinedJson(const CombinedSolution& solution);

// The sentences of the guards and the weighting, for both outputs.
std::vector<std::string> CombinedNotes(const CombinedSolution& solution);
