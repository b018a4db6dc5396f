#include "geometry/orbit_from_motion.hpp"

#include <cmath>

#include "geometry/thiele_innes.hpp"
#include "numeric/constants.hpp"
#include "numeric/direction_angle.hpp"
#include "numeric/guarded_trig.hpp"

namespace {

constexpr Extended kEdgeOnTolerance = 1e-7L;

// x^y as exp(y ln x), and 0 for x = 0.
Extended Power(Extended x, Extended y) { return x == 0 ? 0 : std::exp(y * std::log(x)); }

// Arc sine written as arctan(s / sqrt(1 - s^2)), with +-pi/2 by the sign of
// s where |s| >= 1 (rounding can carry a sine just past 1).
Extended ArcSinOfRatio(Extended s) {
  const Extended q = 1 - s * s;
  if (!(q > 0)) return s < 0 ? -kHalfPi : kHalfPi;
  return std::atan(s / std::sqrt(q));
}

// An angle from its sine and cosine, in [0, 2 pi).
Extended AngleFromSineCosine(Extended s, Extended c) {
  Extended angle = ArcSinOfRatio(s);
  if (c < 0) angle = kPi - angle;
  if (angle < 0) angle += kTwoPi;
  return angle;
}

bool AllFinite(const OrbitElements& r) {
  for (Extended v : {r.a, r.e, r.T, r.P, r.coefficients.sinCoefX, r.coefficients.cosCoefX,
                     r.coefficients.sinCoefY, r.coefficients.cosCoefY, r.omega, r.node, r.incl})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

OrbitElements RejectedOrbitRecord() {
  OrbitElements r;
  r.e = 1;
  return r;
}

StateElements ElementsFromStateVector(Extended x, Extended y, Extended z, Extended vx,
                                      Extended vy, Extended vz, Extended k) {
  StateElements s;
  const Extended r = std::sqrt(x * x + y * y + z * z);
  const Extended rv = x * vx + y * vy + z * vz;
  const Extended v2 = vx * vx + vy * vy + vz * vz;
  s.a = k != 0 ? 1 / (2 / r - v2 / (k * k)) : 0;
  const Extended eCosE = v2 * r / (k * k) - 1;
  s.e = std::sqrt(rv * rv / (k * k * s.a) + eCosE * eCosE);

  Extended sinE = 0;
  Extended cosE = 1;
  if (s.e != 0) {
    sinE = rv / (k * std::sqrt(std::fabs(s.a)) * s.e);
    cosE = eCosE / s.e;
  }
  // Unit vectors towards periastron (p) and along the latus rectum (q).
  const Extended pr = cosE / r;
  const Extended pv = std::sqrt(std::fabs(s.a)) * sinE / k;
  const Extended px = pr * x - pv * vx;
  const Extended py = pr * y - pv * vy;
  const Extended pz = pr * z - pv * vz;
  const Extended qr = sinE / (r * std::sqrt(std::fabs(1 - s.e * s.e)));
  Extended qv = std::sqrt(s.a / (1 - s.e * s.e)) * (cosE - s.e) / k;
  if (s.a < 0) qv = -qv;
  const Extended qx = qr * x + qv * vx;
  const Extended qy = qr * y + qv * vy;
  const Extended qz = qr * z + qv * vz;

  const Extended sinI = std::sqrt(pz * pz + qz * qz);
  if (sinI != 0) {
    const Extended sinW = pz / sinI;
    const Extended cosW = qz / sinI;
    s.omega = AngleFromSineCosine(sinW, cosW);
    const Extended sinN = py * cosW - qy * sinW;
    const Extended cosN = px * cosW - qx * sinW;
    s.node = AngleFromSineCosine(sinN, cosN);
    s.incl = std::fabs(sinI - 1) < kEdgeOnTolerance ? kHalfPi : ArcSinOfRatio(sinI);
    // Motion with decreasing position angle (negative angular momentum
    // towards the observer) has an inclination above 90 degrees here.
    if (x * vy - y * vx < 0) s.incl = kPi - s.incl;
  }

  if (s.e < 1) {
    s.E = ArcSinGuarded(sinE);
    if (cosE < 0) s.E = kPi - s.E;
    if (s.E < 0) s.E += kTwoPi;
  } else {
    s.E = std::log(sinE + std::sqrt(sinE * sinE + 1));
  }
  s.T = -(s.E - s.e * sinE) / (k * Power(std::fabs(s.a), -1.5L));
  if (s.e >= 1) s.T = -s.T;

  // The node counted from the east axis becomes a position angle.
  s.node = kHalfPi - s.node;
  while (s.node < 0) s.node += kTwoPi;
  while (s.node > kTwoPi) s.node -= kTwoPi;
  return s;
}

OrbitElements OrbitFromApparentMotion(const ApparentMotion& motion, Extended /*epoch*/) {
  const Extended rho0 = motion.rho0;
  const Extended theta0 = motion.theta0 * kPi / 180;
  const Extended parallax = motion.parallax;
  const Extended xs = rho0 * std::sin(theta0);
  const Extended ys = rho0 * std::cos(theta0);
  const Extended vxs = motion.rhoRate * std::sin(theta0) +
                       rho0 * motion.thetaRate * std::cos(theta0) * kPi / 180;
  const Extended vys = motion.rhoRate * std::cos(theta0) -
                       rho0 * motion.thetaRate * std::sin(theta0) * kPi / 180;
  const Extended direction = DirectionAngle(vxs, vys);
  const Extended v = std::sqrt(vxs * vxs + vys * vys);
  const Extended gm = kFourPiSquared * motion.mass;
  if (v == 0 || !(gm > 0)) return RejectedOrbitRecord();

  const Extended x = xs / parallax;
  const Extended y = ys / parallax;
  // The perpendicular acceleration GM rho0 |sin(phi - theta0)| / r^3 equals
  // v^2 / R; the parallax cancels, so arcsec enter as they are.
  const Extended r = Power(
      std::fabs(gm * rho0 * motion.curvatureRadius * std::fabs(std::sin(direction - theta0)) /
                (v * v)),
      1.0L / 3);
  const Extended projected = rho0 / parallax;
  const Extended depth2 = r * r - projected * projected;
  const Extended z = depth2 != 0 ? std::sqrt(std::fabs(depth2)) : 0;
  const Extended vx = std::sin(direction) * v / parallax;
  const Extended vy = std::cos(direction) * v / parallax;
  const Extended vz = motion.radialVelocity * kSecondsPerYear / kKilometresPerAu;
  const Extended k = std::sqrt(gm);

  const StateElements s = ElementsFromStateVector(x, y, z, vx, vy, vz, k);
  OrbitElements record;
  record.a = s.a * parallax;
  record.e = s.e;
  record.T = s.T;
  record.P = 2 * kPi * Power(std::fabs(s.a), 1.5L) / k;
  record.coefficients = ThieleInnesFromCampbell(1, s.omega, s.node, s.incl);
  record.omega = s.omega;
  record.node = s.node;
  record.incl = s.incl;
  record.periastronCopy = s.T;
  return AllFinite(record) ? record : RejectedOrbitRecord();
}
