/*
 * Converts between the sampler's coordinates and orbital elements. RecordOfParameters yields
 * radians and a T relative to the reference epoch, while ElementsOfParameters yields degrees and a
 * calendar T; both take e and omega from FromDisk. ParametersOfElements goes the other way and
 * ParameterJacobian holds its derivatives, so a change to one formula must be carried into the
 * others. LayoutOf hands out the slots after the orbit's seven.
 */
#include "posterior/orbit_parameters.hpp"

#include <algorithm>
#include <cmath>

#include "geometry/thiele_innes.hpp"
#include "numeric/constants.hpp"

namespace {

constexpr Extended kRadian = kPi / 180;
// Below this sqrt(e) the derivatives of h and k in e are taken as at it.
constexpr Extended kSmallestRootE = 0.05L;

Extended Degrees(Extended radians) { return radians / kRadian; }

// x reduced into [0, period).
Extended Wrapped(Extended x, Extended period) {
  const Extended r = x - period * std::floor(x / period);
  // For a tiny negative x, adding the period can round to the period itself, which would break the
  // half-open range.
  return r >= period ? 0 : r;
}

struct EccentricityOmega {
  Extended e = 0;
  Extended omega = 0;  // radians
};

// The squared radius is e itself: h = 0.3, k = 0.4 gives e = 0.25 and omega about 53.13 degrees.
// Nothing here holds e below 1.
EccentricityOmega FromDisk(const ParameterVector& u) {
  EccentricityOmega r;
  r.e = u[kParameterH] * u[kParameterH] + u[kParameterK] * u[kParameterK];
  r.omega = r.e > 0 ? std::atan2(u[kParameterK], u[kParameterH]) : 0;
  return r;
}

}  // namespace

// The order of the increments fixes the slots. Parallax comes first so that it lands on
// kParameterParallax; a single-lined pair without it gets K1 at 7, V0 at 8 and dimension 9.
CoordinateLayout LayoutOf(bool parallaxIsParameter, bool velocities, bool doubleLined) {
  CoordinateLayout layout;
  if (parallaxIsParameter) layout.parallax = layout.dimension++;
  if (!velocities) return layout;
  layout.K1 = layout.dimension++;
  if (doubleLined) layout.K2 = layout.dimension++;
  layout.V0 = layout.dimension++;
  return layout;
}

// T is not reduced to the nearest passage: with P = 8 and a mean anomaly of pi / 2 it is -2, and
// another turn of lambda moves it by a full period.
OrbitElements RecordOfParameters(const ParameterVector& u) {
  OrbitElements r;
  const EccentricityOmega eo = FromDisk(u);
  r.P = std::exp(u[kParameterLogP]);
  r.e = eo.e;
  r.a = std::exp(u[kParameterLogA]);
  r.omega = eo.omega;
  // M0 = -2 pi T / P at the reference epoch (t = 0).
  r.T = -(u[kParameterLambda] - eo.omega) * r.P / kTwoPi;
  r.node = u[kParameterNode];
  // The system's inclination is the supplement of the usual one.
  r.incl = kPi - std::acos(u[kParameterCosI]);
  r.coefficients = ThieleInnesFromCampbell(1, r.omega, r.node, r.incl);
  return r;
}

ElementVector ElementsOfParameters(const ParameterVector& u, Extended t0) {
  const EccentricityOmega eo = FromDisk(u);
  ElementVector p{};
  const Extended period = std::exp(u[kParameterLogP]);
  const Extended meanAnomaly = u[kParameterLambda] - eo.omega;
  // Within half a period of t0: the mean anomaly at t0 into (-pi, pi].
  const Extended centred = meanAnomaly - kTwoPi * std::ceil(meanAnomaly / kTwoPi - 0.5L);
  p[kElementP] = period;
  // A mean anomaly of 350 degrees is centred to -10, so T falls 10/360 of a period after t0.
  p[kElementT] = t0 - centred * period / kTwoPi;
  p[kElementE] = eo.e;
  p[kElementA] = std::exp(u[kParameterLogA]);
  p[kElementI] = Degrees(std::acos(std::clamp(u[kParameterCosI], Extended(-1), Extended(1))));
  p[kElementNode] = Wrapped(Degrees(u[kParameterNode]), 360);
  p[kElementOmega] = Wrapped(Degrees(eo.omega), 360);
  return p;
}

// At e = 0 omega vanishes from h and k but stays in lambda: omega 30 and mean anomaly 40 degrees
// come back as 0 and 70, the same place on the circle.
ParameterVector ParametersOfElements(const ElementVector& p, Extended t0) {
  ParameterVector u{};
  const Extended omega = p[kElementOmega] * kRadian;
  const Extended rootE = std::sqrt(std::max(p[kElementE], Extended(0)));
  u[kParameterLogP] = std::log(p[kElementP]);
  u[kParameterLambda] = kTwoPi * (t0 - p[kElementT]) / p[kElementP] + omega;
  u[kParameterH] = rootE * std::cos(omega);
  u[kParameterK] = rootE * std::sin(omega);
  u[kParameterLogA] = std::log(p[kElementA]);
  u[kParameterCosI] = std::cos(p[kElementI] * kRadian);
  u[kParameterNode] = p[kElementNode] * kRadian;
  return u;
}

ElementMatrix ParameterJacobian(const ElementVector& p, Extended t0) {
  ElementMatrix g{};
  const Extended period = p[kElementP];
  const Extended omega = p[kElementOmega] * kRadian;
  // The floor avoids dividing by zero at e = 0. At e = 0.0001 the factor 1 / (2 rootE) is 10
  // instead of 50; the omega derivatives below use the raised root as well.
  const Extended rootE = std::max(std::sqrt(std::max(p[kElementE], Extended(0))), kSmallestRootE);
  g[kParameterLogP][kElementP] = 1 / period;
  g[kParameterLambda][kElementT] = -kTwoPi / period;
  g[kParameterLambda][kElementP] = -kTwoPi * (t0 - p[kElementT]) / (period * period);
  // Elements are in degrees and coordinates in radians, hence kRadian in every angle column.
  g[kParameterLambda][kElementOmega] = kRadian;
  g[kParameterH][kElementE] = std::cos(omega) / (2 * rootE);
  g[kParameterH][kElementOmega] = -rootE * std::sin(omega) * kRadian;
  g[kParameterK][kElementE] = std::sin(omega) / (2 * rootE);
  g[kParameterK][kElementOmega] = rootE * std::cos(omega) * kRadian;
  g[kParameterLogA][kElementA] = 1 / p[kElementA];
  g[kParameterCosI][kElementI] = -std::sin(p[kElementI] * kRadian) * kRadian;
  g[kParameterNode][kElementNode] = kRadian;
  return g;
}
