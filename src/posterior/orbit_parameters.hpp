#pragma once

#include <array>

#include "errors/element_errors.hpp"
#include "geometry/orbit_elements.hpp"
#include "platform/extended.hpp"

// The coordinates the posterior sampler moves in. They are chosen so that
// the documented priors are uniform in them, that no element wraps inside
// the region a posterior of measures occupies, and that the ill-determined
// combinations of a short arc or a nearly circular orbit stay smooth:
//   0  ln P                   P in years
//   1  lambda = M0 + omega    radians, M0 the mean anomaly at the
//                             reference epoch t0 (the mean epoch of the
//                             measures); any real (it wraps by 2 pi)
//   2  h = sqrt(e) cos omega  (h, k) in the unit disk: e < 1
//   3  k = sqrt(e) sin omega
//   4  ln a                   a in arcsec
//   5  cos i                  i the usual inclination, in [-1, 1]
//   6  Node                   radians; any real (it wraps by 2 pi)
//   7  parallax               mas, > 0; only when it is a parameter (a
//                             parallax with an error)
// and, with radial velocities, after them (CoordinateLayout): K1, K2 (a
// double-lined pair only) and V0, km/s.
// Uniform priors in ln P, M0, e, omega, ln a, cos i and Node are uniform in
// these coordinates: (M0, omega) -> (lambda, omega) has Jacobian 1 and
// (e, omega) -> (h, k) the constant Jacobian 1/2.
inline constexpr int kOrbitParameterCount = 7;
inline constexpr int kMostParameters = 11;
inline constexpr int kParameterParallax = 7;

enum OrbitParameterIndex : int {
  kParameterLogP = 0,
  kParameterLambda,
  kParameterH,
  kParameterK,
  kParameterLogA,
  kParameterCosI,
  kParameterNode,
};

using ParameterVector = std::array<Extended, kMostParameters>;

// Where the coordinates beyond the orbit's seven lie; -1 for one not used.
struct CoordinateLayout {
  int parallax = -1;
  int K1 = -1;
  int K2 = -1;
  int V0 = -1;
  int dimension = kOrbitParameterCount;
};

// The layout of a posterior with or without a parallax coordinate and
// velocities (single- or double-lined).
CoordinateLayout LayoutOf(bool parallaxIsParameter, bool velocities, bool doubleLined);

// The element record of the coordinates, as the residuals evaluate it (the
// form of OrbitModel::record): T relative to the reference epoch t0.
// Notes: e = h^2 + k^2; omega = atan2(k, h), 0 when e = 0; i = acos(cos i)
// for |cos i| <= 1 (the caller keeps it there); nothing else is checked.
OrbitElements RecordOfParameters(const ParameterVector& u);

// The elements in the report's order and units (P years, T calendar year
// = t0 + the relative T, e, a arcsec, i, Node, omega degrees), Node in
// [0, 360), omega in [0, 360), T the periastron passage within half a period
// of the reference epoch.
//   t0  the reference epoch, calendar year
ElementVector ElementsOfParameters(const ParameterVector& u, Extended t0);

// The coordinates of elements (the report's order and units, e in [0, 1),
// P > 0, a > 0); the parallax slot is left 0.
ParameterVector ParametersOfElements(const ElementVector& elements, Extended t0);

// d coordinate / d element at `elements` (rows: coordinates 0 ... 6,
// columns: elements in ElementIndex order, per year, per degree, ...), for
// carrying the covariance of the elements over to the coordinates.
// Notes: the derivatives of h and k in e, which grow as 1 / sqrt(e), are
// taken at sqrt(e) no smaller than 0.05.
ElementMatrix ParameterJacobian(const ElementVector& elements, Extended t0);
