#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/ephemeris_table.hpp"

// The ephemeris for a person at a terminal (UTF-8: θ, ρ, σ, ″, °).

// The ephemeris of each orbit: a heading (the pair's name and where the
// elements come from; the elements used; what theta is referred to; why
// there are no errors when there are none), then a
// table of the epoch, θ (0.01 degree), ρ (0.0001 arcsec) and, when the
// errors are known, σθ and σρ to the same places. Orbits are separated by
// an empty line.
std::string EphemerisListing(const std::vector<OrbitEphemeris>& orbits);

// The sentence of a listing's heading that says what theta is referred to.
//   positionFrom  where a position that is not known can be given, for the
//                 sentence that says so
std::string EquinoxSentence(const OrbitEphemeris& orbit, std::string_view positionFrom =
                                                             "ra and dec in pair.txt, or --ra "
                                                             "and --dec");
