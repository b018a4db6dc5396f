#pragma once

#include <optional>

#include "errors/element_errors.hpp"
#include "pair/report_reader.hpp"
#include "platform/extended.hpp"

// The uncertainty of a predicted position from that of the elements: the
// derivatives J of (theta, rho) with respect to the seven elements, and the
// propagation J C J^T of their covariance C.

// The derivatives of a position with respect to the elements, in the
// ElementIndex order (P, T, e, a, i, Node, omega) and the report's units.
struct PositionDerivatives {
  ElementVector theta{};  // degrees per unit of each element
  ElementVector rho{};    // arcsec per unit of each element
};

// The derivatives at an epoch, from the textbook relations of the orbit
// (x = A X + F Y north, y = B X + G Y east, Kepler's equation solved by the
// system's own solver).
//   elements  a (arcsec), e, T (years), P (years), omega, node, i (degrees,
//             usual form)
//   t         epoch, years, on the time of T
// Returns the derivatives, or nothing where they are not defined: e outside
// [0, 1), P <= 0, or the companion at the primary (rho = 0, where theta
// has no derivative).
// Notes: the derivative with respect to P is taken with T fixed, so it grows
// with the number of periods between T and t.
std::optional<PositionDerivatives> DerivativesAtEpoch(const ReportElements& elements, Extended t);

// The standard errors of a position.
struct PositionErrors {
  Extended sigmaTheta = 0;   // degrees
  Extended sigmaRho = 0;     // arcsec
  Extended correlation = 0;  // of theta and rho, [-1, 1]; 0 when either sigma is 0
};

// J C J^T.
//   derivatives  from DerivativesAtEpoch
//   covariance   of the elements, in the same order and units
// Returns the square roots of the two variances and their correlation.
// Notes: a variance that rounding makes slightly negative is taken as 0.
PositionErrors PropagateToPosition(const PositionDerivatives& derivatives,
                                   const ElementMatrix& covariance);
