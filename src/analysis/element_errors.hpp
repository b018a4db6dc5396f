#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/extended.hpp"

// The uncertainties of the seven Campbell elements of a finished run.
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

using ElementVector = std::array<Extended, kElementCount>;
using ElementMatrix = std::array<ElementVector, kElementCount>;

// The quality grade of an orbit and the figures it rests on.
struct OrbitGrade {
  char grade = 'C';            // 'A' well determined, 'B' constrained, 'C' preliminary
  Extended spanPeriods = 0;    // epochs of the measures in use spanned, in periods
  Extended largestPhaseGap = 0;  // degrees of mean anomaly, around the whole orbit
  Extended relativeErrorP = 0;   // sigma(P) / P
  Extended relativeErrorA = 0;   // sigma(a) / a
  Extended errorE = 0;           // sigma(e)
};

// The covariance of the elements at the minimum of the fit.
struct ElementErrors {
  ElementVector values{};      // the elements as the report prints them
  ElementMatrix covariance{};  // s^2 (J^T J)^-1, in the units above
  ElementVector sigma{};       // square roots of the diagonal
  ElementMatrix correlation{};
  Extended unitWeightError = 0;  // s, arcsec
  long degreesOfFreedom = 0;     // nu = 2n - 7
  long inUse = 0;                // measures in use (n)
  long excluded = 0;             // measures excluded by the run
  Extended conditionNumber = 0;  // of the weighted Jacobian J
  // Elements that are not separately determined (small e: omega and T;
  // a face-on orbit: Node and omega), each with a sentence for the reader.
  std::vector<std::string> flags;
  // When omega and T are not separately determined: the error of the mean
  // longitude at the mean epoch, degrees.
  std::optional<Extended> meanLongitudeError;
  OrbitGrade grade;
};
