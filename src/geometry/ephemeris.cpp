/*
 * Computes where the companion stands on the sky at a given epoch. The time goes through Kepler's
 * equation to a point in the orbit plane, which the coefficients then turn into east and north
 * offsets and finally into separation and angle.
 */
#include "geometry/ephemeris.hpp"

#include <cmath>

#include "geometry/kepler.hpp"
#include "numeric/constants.hpp"
#include "numeric/direction_angle.hpp"
#include "numeric/sine_cosine.hpp"

OrbitPlanePoint OrbitPlaneCoordinates(Extended t, Extended e, Extended T, Extended P) {
  const Extended meanAnomaly = (t - T) * 2 * kPi / P;
  const Extended anomaly = SolveKepler(meanAnomaly, e);
  // The absolute value lets one expression serve both branches: 0.8 for e = 0.6, and the root of 3
  // for e = 2.
  const Extended axisRatio = std::sqrt(std::fabs(1 - e * e));
  OrbitPlanePoint p;
  if (e < 1) {
    const SineCosine sc = SineAndCosine(anomaly);
    p.X = sc.cosine - e;
    p.Y = axisRatio * sc.sine;
  } else {
    p.X = e - HyperbolicCosine(anomaly);
    p.Y = axisRatio * HyperbolicSine(anomaly);
  }
  return p;
}

SkyPosition SkyPositionOf(const OrbitPlanePoint& point, const ThieleInnesConstants& c) {
  const Extended east = c.sinCoefX * point.X + c.sinCoefY * point.Y;
  const Extended north = c.cosCoefX * point.X + c.cosCoefY * point.Y;
  SkyPosition s;
  s.rho = std::sqrt(east * east + north * north);
  // East comes first because the angle is counted from north: east 3 and north 4 give rho 5 and
  // theta about 36.87.
  s.theta = DirectionAngle(east, north) * 180 / kPi;
  return s;
}

SkyPosition PositionFromThieleInnes(Extended t, Extended e, Extended T, Extended P,
                                    const ThieleInnesConstants& c) {
  return SkyPositionOf(OrbitPlaneCoordinates(t, e, T, P), c);
}

SkyPosition PositionFromElements(const OrbitElements& record, Extended t) {
  const Extended scale = std::fabs(record.a);
  // A copy is scaled, so the record keeps its direction cosines.
  ThieleInnesConstants c = record.coefficients;
  c.sinCoefX *= scale;
  c.cosCoefX *= scale;
  c.sinCoefY *= scale;
  c.cosCoefY *= scale;
  return PositionFromThieleInnes(t, record.e, record.T, record.P, c);
}

SkyPosition PositionFromSearchRecord(const OrbitElements& record, Extended t) {
  return PositionFromThieleInnes(t, record.e, record.T, record.P, record.coefficients);
}
