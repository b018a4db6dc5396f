#pragma once

#include <array>

#include "observations/observation_set.hpp"
#include "pair/report_reader.hpp"
#include "platform/extended.hpp"

// The seven Campbell elements of an orbit as a vector.
//
// The elements are taken in the report's convention and units, always in
// this order (the order of every vector and matrix below):
//   P      period, years
//   T      epoch of periastron, calendar year with fraction
//   e      eccentricity
//   a      semi-major axis, arcsec
//   i      inclination, degrees, usual form (< 90 direct motion)
//   Node   position angle of the node, degrees
//   omega  argument of periastron, degrees
enum ElementIndex : int {
  kElementP = 0,
  kElementT,
  kElementE,
  kElementA,
  kElementI,
  kElementNode,
  kElementOmega,
};
inline constexpr int kElementCount = 7;

// The elements as the report labels them, and their units.
inline constexpr const char* kElementNames[kElementCount] = {"P", "T",    "e",    "a",
                                                             "i", "Node", "omega"};
inline constexpr const char* kElementUnits[kElementCount] = {"yr",  "yr",  "",   "arcsec",
                                                             "deg", "deg", "deg"};

using ElementVector = std::array<Extended, kElementCount>;
using ElementMatrix = std::array<ElementVector, kElementCount>;

// The seven elements of a report in the order above, and back.
ElementVector ElementVectorOf(const ReportElements& elements);
ReportElements ReportElementsOf(const ElementVector& values);

// The measures in use (obsExcluded = 0) of a set.
long MeasuresInUse(const ObservationSet& set);

