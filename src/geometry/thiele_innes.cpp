#include "geometry/thiele_innes.hpp"

#include <cmath>

#include "geometry/ephemeris.hpp"
#include "numeric/constants.hpp"
#include "numeric/direction_angle.hpp"
#include "numeric/guarded_trig.hpp"
#include "numeric/paired_least_squares.hpp"

namespace {

Extended IntoFullTurn(Extended angle) {
  if (angle < 0) angle += kTwoPi;
  if (angle > kTwoPi) angle -= kTwoPi;
  return angle;
}

// The fit to the orbit-plane coordinates pointAt(j) of every observation j in
// use, taken in the order of the observations. The two systems share their
// columns (X w, Y w); their rows are held in single precision, on the stack,
// so that fits may run side by side.
template <class PointAt>
ThieleInnesFit FitToPoints(const ObservationSet& set, PointAt&& pointAt) {
  SharedColumnsRow rows[kMaxStored];
  long n = 0;
  for (long j = 1; j <= set.obsCount; ++j) {
    if (set.obsExcluded[j] != 0) continue;
    const OrbitPlanePoint p = pointAt(j);
    const Extended w = set.obsWeight[j];
    SharedColumnsRow& row = rows[n++];
    row.a = static_cast<float>(p.X * w);
    row.b = static_cast<float>(p.Y * w);
    row.r = static_cast<float>(set.obsRhoSinTheta[j] * w);
    row.s = static_cast<float>(set.obsRhoCosTheta[j] * w);
  }
  const TwoUnknownFitPair solved = SolveSharedColumnsPair(rows, n);
  ThieleInnesFit fit;
  fit.coefficients.sinCoefX = solved.first.x1;
  fit.coefficients.sinCoefY = solved.first.x2;
  fit.coefficients.cosCoefX = solved.second.x1;
  fit.coefficients.cosCoefY = solved.second.x2;
  fit.valid = solved.first.errorsValid && solved.second.errorsValid;
  const Extended sigmaSine = solved.first.unitError;
  const Extended sigmaCosine = solved.second.unitError;
  fit.fitError = fit.valid ? 0.5L * std::sqrt(sigmaSine * sigmaSine + sigmaCosine * sigmaCosine)
                           : kRejectedFit;
  if (!std::isfinite(fit.fitError)) {
    fit.valid = false;
    fit.fitError = kRejectedFit;
  }
  return fit;
}

}  // namespace

ThieleInnesFit FitThieleInnes(const ObservationSet& set, Extended e, Extended T, Extended P) {
  // The points of the observations in use in their order, solved together
  // (in storage that is not cleared first: every place used is written).
  std::int16_t indices[kMaxStored];
  alignas(OrbitPlanePoint) unsigned char storage[sizeof(OrbitPlanePoint) * kMaxStored];
  OrbitPlanePoint* points = reinterpret_cast<OrbitPlanePoint*>(storage);
  const long n = ObservationsInUse(set, indices);
  ComputeOrbitPlanePointsInOrder(set, e, T, P, indices, n, points);
  long i = 0;
  return FitToPoints(set, [&](long) -> const OrbitPlanePoint& { return points[i++]; });
}

ThieleInnesFit FitThieleInnes(const ObservationSet& set, const OrbitPlanePoints& points) {
  return FitToPoints(set, [&](long j) -> const OrbitPlanePoint& { return points[j]; });
}

OrbitOrientation ThieleInnesToCampbell(const ThieleInnesConstants& c) {
  const Extended c1 = c.sinCoefX;
  const Extended c2 = c.cosCoefX;
  const Extended c3 = c.sinCoefY;
  const Extended c4 = c.cosCoefY;
  const Extended u = (c1 * c1 + c2 * c2 + c3 * c3 + c4 * c4) / 2;
  const Extended w = c1 * c4 - c2 * c3;
  // (u + w)(u - w) >= 0 exactly; rounding can take it below 0 for a
  // face-on orbit, where u = |w|.
  const Extended product = (u + w) * (u - w);
  OrbitOrientation o;
  o.a = std::sqrt(u + std::sqrt(product > 0 ? product : 0));
  o.incl = o.a > 0 ? ArcCosGuarded(w / (o.a * o.a)) : kHalfPi;
  // The two half angles are directions of (c1 - c4, c2 + c3) and (c1 + c4, c2 - c3).
  const Extended h = DirectionAngle(c2 + c3, c1 - c4);
  const Extended m = DirectionAngle(c2 - c3, c1 + c4);
  const Extended q = IntoFullTurn((h + m) / 2);
  o.omega = IntoFullTurn(m - q);
  o.node = IntoFullTurn(kHalfPi - q);
  return o;
}

ThieleInnesConstants ThieleInnesFromCampbell(Extended a, Extended omega, Extended node,
                                             Extended incl) {
  const Extended cw = std::cos(omega);
  const Extended sw = std::sin(omega);
  const Extended cn = std::cos(node);
  const Extended sn = std::sin(node);
  const Extended ci = std::cos(incl);
  ThieleInnesConstants c;
  c.sinCoefX = a * (cw * sn - sw * cn * ci);
  c.cosCoefX = a * (cw * cn + sw * sn * ci);
  c.sinCoefY = a * (-sw * sn - cw * cn * ci);
  c.cosCoefY = a * (-sw * cn + cw * sn * ci);
  return c;
}
