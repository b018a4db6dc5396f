#pragma once

#include "geometry/apparent_motion.hpp"
#include "geometry/orbit_elements.hpp"
#include "observations/observation_set.hpp"
#include "platform/byte_file.hpp"

// Header of the residual tables (111 characters, ending in a blank).
inline constexpr const char* kResidualTableHeader =
    "    Ep       Rho(obs)      Theta(obs)     Rho(c)     Theta(c)       dRho        dTheta"
    "          X            Y ";

// Writes the result of a run: the apparent motion parameters, the Campbell
// elements, the two root-mean-square measures and the tables of observed
// against computed positions, first of the observations in use, then of the
// excluded ones (with their reference code and weight).
//   report      the open report file
//   finalOrbit  the final orbit; its node is brought to at most 180 degrees
//               (node and omega both half a turn on, which leaves every
//               position as it is)
//   motion      the apparent motion parameters of that orbit
//   set         the observations, weights and exclusions
// The inclination is printed in the usual form (180 degrees minus the
// system's), T as a calendar epoch. For e > 10 the report ends after the
// elements.
// Notes: RMS, the measure of the observations in use with their weights
// scaled to a mean of 1, is not defined when no observation is in use or
// their weights sum to 0 or less; the word "undefined" then stands in its
// field; so does RMS of all, the measure of all observations, when there
// is none. No other value can be undefined.
// A value that is not finite is never written: it stops the run, NaN with
// the invalid floating point operation error, an infinity with the floating
// point overflow error, naming the value (the driver then keeps the previous
// report).
void WriteReport(ByteWriter& report, CampbellElements& finalOrbit, const ApparentMotion& motion,
                 const ObservationSet& set);
