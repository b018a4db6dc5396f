/*
 * Turns an elliptic orbit into apparent motion at one epoch by sampling it three times, at the
 * epoch and one small step to either side. Each sample solves Kepler's equation, converts the
 * result to a true anomaly and projects it through SpacePosition. The middle sample gives
 * position, the outer two give rates by central difference, and curvature follows from both.
 * Unusable input or results fall back to NoMotion.
 */
#include "geometry/motion_from_orbit.hpp"

#include <cmath>

#include "geometry/kepler.hpp"
#include "numeric/constants.hpp"
#include "numeric/direction_angle.hpp"
#include "numeric/guarded_trig.hpp"

namespace {

// Rates divide by 2e-8, so rounding errors in the samples grow 5e7 times.
constexpr Extended kTimeStep = 1e-8L;  // years
constexpr Extended kStraightPathRadius = 10000;

struct Sample {
  SpacePoint point;
  Extended rho = 0;
  Extended theta = 0;  // degrees
};

Sample SampleAt(const CampbellElements& o, Extended te) {
  const Extended anomaly = SolveKepler((te - o.T) * 2 * kPi / o.P, o.e);
  // Adding a whole turn to the anomaly shifts its half by pi, which leaves the tangent unchanged,
  // so a wrapped Newton iterate needs no further reduction.
  const Extended nu =
      2 * std::atan(std::sqrt(std::fabs((1 + o.e) / (1 - o.e))) * TanOf(anomaly / 2));
  Sample s;
  s.point = SpacePosition(o.a, o.e, o.omega, kHalfPi - o.node, o.incl, nu);
  s.rho = std::sqrt(s.point.x * s.point.x + s.point.y * s.point.y);
  s.theta = DirectionAngle(s.point.x, s.point.y) * 180 / kPi;
  return s;
}

// Its zero speed makes OrbitFromApparentMotion return RejectedOrbitRecord.
ApparentMotion NoMotion(Extended parallax) {
  ApparentMotion m;
  m.curvatureRadius = kStraightPathRadius;
  m.parallax = parallax;
  return m;
}

bool AllFinite(const ApparentMotion& m) {
  for (Extended v : {m.rho0, m.theta0, m.rhoRate, m.thetaRate, m.curvatureRadius,
                     m.radialVelocity, m.mass})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

SpacePoint SpacePosition(Extended a, Extended e, Extended omega, Extended nodeFromX,
                         Extended incl, Extended nu) {
  // For a = 2 and e = 0.5 this gives 1 at nu = 0 and 3 at nu = pi.
  const Extended r = (1 - e * e) * a / (1 + e * std::cos(nu));
  const Extended u = omega + nu;
  const Extended cu = std::cos(u);
  const Extended su = std::sin(u);
  const Extended cn = std::cos(nodeFromX);
  const Extended sn = std::sin(nodeFromX);
  const Extended ci = std::cos(incl);
  SpacePoint p;
  p.x = r * (cu * cn - su * sn * ci);
  p.y = r * (cu * sn + su * cn * ci);
  p.z = r * su * std::sin(incl);
  return p;
}

ApparentMotion ApparentMotionFromOrbit(const CampbellElements& orbit, Extended t,
                                       Extended parallax) {
  // Written negated so that a NaN eccentricity is turned away too.
  if (!(orbit.e < 1)) return NoMotion(parallax);
  ApparentMotion m;
  m.parallax = parallax;
  m.mass = orbit.a * orbit.a * orbit.a / (orbit.P * orbit.P);
  const Sample now = SampleAt(orbit, t);
  const Sample before = SampleAt(orbit, t - kTimeStep);
  const Sample after = SampleAt(orbit, t + kTimeStep);
  m.rho0 = now.rho;
  m.theta0 = now.theta;
  m.radialVelocity = (after.point.z - before.point.z) / (2 * kTimeStep) / kAuPerYearPerKmPerSecond;
  m.rhoRate = (after.rho - before.rho) / (2 * kTimeStep);
  m.thetaRate = (after.theta - before.theta) / (2 * kTimeStep);

  const Extended theta0 = m.theta0 * kPi / 180;
  // Product rule on rho sin theta; pi / 180 converts the degree rate. With theta0 = 0, rho0 = 2
  // and thetaRate = 3, vx is about 0.105 and vy equals rhoRate.
  const Extended vx = std::sin(theta0) * m.rhoRate + m.rho0 * m.thetaRate * std::cos(theta0) * kPi / 180;
  const Extended vy = std::cos(theta0) * m.rhoRate - m.rho0 * m.thetaRate * std::sin(theta0) * kPi / 180;
  const Extended direction = DirectionAngle(vx, vy);
  const Extended v2 = vx * vx + vy * vy;
  const SpacePoint& p = now.point;
  const Extended r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) / parallax;
  const Extended r3 = r * r * r;
  const Extended gm = kFourPiSquared * m.mass;
  // The perpendicular acceleration GM rho0 |sin(phi - theta0)| / r^3 equals
  // v^2 / R on the apparent path.
  const Extended acceleration = gm * m.rho0 * std::sin(direction - theta0);
  // The sine's sign only tells which way the path bends, hence the absolute value. A NaN
  // acceleration passes the test and is caught by AllFinite.
  m.curvatureRadius =
      acceleration != 0 ? std::fabs(r3 * v2 / acceleration) : kStraightPathRadius;
  return AllFinite(m) ? m : NoMotion(parallax);
}
