#pragma once

#include "errors/element_errors.hpp"
#include "pair/report_reader.hpp"

// The decimals with which an orbit's elements, each rounded there, still
// give the orbit's own positions: so that a catalogue line written from a
// run reproduces the run's ephemeris however the errors of its elements
// round.

// What a line written from a run promises over the years below: theta to
// within kReproducedTheta degrees, rho to within kReproducedRho arcsec of the
// run's own ephemeris.
inline constexpr Extended kReproducedTheta = 0.01L;
inline constexpr Extended kReproducedRho = 0.0001L;
inline constexpr Extended kReproducedFrom = 1900;
inline constexpr Extended kReproducedTo = 2100;

// For each element (ElementIndex order, the report's units) the fewest
// decimals at which rounding it half up moves theta by at most
// kReproducedTheta / 7 and rho by at most kReproducedRho / 7 at any epoch of
// kReproducedFrom ... kReproducedTo (every quarter year), so that the seven
// rounded together keep the promise. The change is taken as linear in the
// element (a numerical derivative at the elements given).
//   elements  P > 0 (years), 0 <= e < 1, a (arcsec), T (a year), angles in
//             degrees, as a report prints them
// Returns decimals of at least 0; an element the positions do not depend on
// (omega of a circular orbit, the node's effect on rho) gets 0.
std::array<int, kElementCount> ReproducingDecimals(const ReportElements& elements);
