#include "figures/orbit_path.hpp"

#include <algorithm>
#include <cmath>

#include "numeric/constants.hpp"
#include "numeric/sine_cosine.hpp"

namespace {

// No step longer than this, so that a nearly straight stretch is still
// followed closely enough to pass near the measures.
constexpr Extended kLongestStep = kTwoPi / 90;
// No step shorter than this: the vertex count stays bounded however sharp
// an edge-on orbit's turns are.
constexpr Extended kShortestStep = 1e-6L;

// The coefficients in arcsec and the axis ratio of the ellipse.
struct ApparentEllipse {
  ThieleInnesConstants c;
  Extended e = 0;
  Extended axisRatio = 1;  // sqrt(1 - e^2)
};

ApparentEllipse EllipseOf(const OrbitModel& model) {
  const OrbitElements& r = model.record;
  const Extended scale = std::fabs(r.a);
  ApparentEllipse ellipse;
  ellipse.c = {r.coefficients.sinCoefX * scale, r.coefficients.cosCoefX * scale,
               r.coefficients.sinCoefY * scale, r.coefficients.cosCoefY * scale};
  ellipse.e = r.e;
  ellipse.axisRatio = std::sqrt(1 - r.e * r.e);
  return ellipse;
}

// The point of orbit-plane coordinates (X, Y) or of their rates.
SkyPoint Project(const ThieleInnesConstants& c, Extended X, Extended Y) {
  return {c.sinCoefX * X + c.sinCoefY * Y, c.cosCoefX * X + c.cosCoefY * Y};
}

SkyPoint PointAt(const ApparentEllipse& ellipse, Extended E) {
  const SineCosine s = SineAndCosine(E);
  return Project(ellipse.c, s.cosine - ellipse.e, ellipse.axisRatio * s.sine);
}

SkyPoint TangentAt(const ApparentEllipse& ellipse, Extended E) {
  const SineCosine s = SineAndCosine(E);
  return Project(ellipse.c, -s.sine, ellipse.axisRatio * s.cosine);
}

SkyPoint CurvatureAt(const ApparentEllipse& ellipse, Extended E) {
  const SineCosine s = SineAndCosine(E);
  return Project(ellipse.c, -s.cosine, -ellipse.axisRatio * s.sine);
}

// The step of eccentric anomaly at E that keeps both limits there.
Extended StepAt(const ApparentEllipse& ellipse, Extended E, Extended longestSide,
                Extended largestTurn) {
  const SkyPoint d1 = TangentAt(ellipse, E);
  const SkyPoint d2 = CurvatureAt(ellipse, E);
  const Extended speedSquared = d1.east * d1.east + d1.north * d1.north;
  // The direction of the tangent turns at |d1 x d2| / |d1|^2 radians per
  // radian of anomaly.
  const Extended cross = std::fabs(d1.east * d2.north - d1.north * d2.east);
  Extended step = kLongestStep;
  if (speedSquared > 0) {
    step = std::min(step, longestSide / std::sqrt(speedSquared));
    if (cross > 0) step = std::min(step, largestTurn * speedSquared / cross);
  }
  return std::max(step, kShortestStep);
}

}  // namespace

bool IsDrawableOrbit(const OrbitModel& model) {
  const OrbitElements& r = model.record;
  const ThieleInnesConstants& c = r.coefficients;
  for (const Extended v : {r.a, r.e, r.T, r.P, c.sinCoefX, c.cosCoefX, c.sinCoefY, c.cosCoefY})
    if (!std::isfinite(v)) return false;
  return r.e >= 0 && r.e < 1 && r.a != 0;
}

SkyPoint ApparentOrbitPoint(const OrbitModel& model, Extended E) {
  return PointAt(EllipseOf(model), E);
}

SkyPoint ApparentOrbitTangent(const OrbitModel& model, Extended E) {
  return TangentAt(EllipseOf(model), E);
}

SkyPoint ApparentOrbitBend(const OrbitModel& model, Extended E) {
  return CurvatureAt(EllipseOf(model), E);
}

SkyBox ApparentOrbitBox(const OrbitModel& model) {
  SkyBox box;
  if (!IsDrawableOrbit(model)) return box;
  const ApparentEllipse ellipse = EllipseOf(model);
  const ThieleInnesConstants& c = ellipse.c;
  const Extended q = ellipse.axisRatio;
  // east(E) = sinCoefX cos E + q sinCoefY sin E - e sinCoefX: a sinusoid
  // about its centre, and north likewise.
  const SkyPoint centre = Project(c, -ellipse.e, 0);
  const Extended halfWidth = std::hypot(c.sinCoefX, q * c.sinCoefY);
  const Extended halfHeight = std::hypot(c.cosCoefX, q * c.cosCoefY);
  box.Include({centre.east - halfWidth, centre.north - halfHeight});
  box.Include({centre.east + halfWidth, centre.north + halfHeight});
  return box;
}

std::vector<SkyPoint> SampleApparentOrbit(const OrbitModel& model, const OrbitPathLimits& limits) {
  std::vector<SkyPoint> path;
  if (!IsDrawableOrbit(model)) return path;
  const ApparentEllipse ellipse = EllipseOf(model);
  const SkyBox box = ApparentOrbitBox(model);
  const Extended longestSide = limits.longestSide * std::max(box.Width(), box.Height());
  const Extended largestTurn = limits.largestTurn * kPi / 180;
  Extended E = 0;
  path.push_back(PointAt(ellipse, E));
  for (;;) {
    // The smaller of the steps at both ends, so that a bend that sharpens
    // within the step is still followed.
    const Extended ahead = StepAt(ellipse, E, longestSide, largestTurn);
    E += std::min(ahead, StepAt(ellipse, E + ahead, longestSide, largestTurn));
    if (E >= kTwoPi - kShortestStep) break;
    path.push_back(PointAt(ellipse, E));
  }
  return path;
}
