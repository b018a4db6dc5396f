#include "figures/orbit_path.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "figures/sky_point.hpp"
#include "numeric/constants.hpp"
#include "support/extended_expect.hpp"
#include "support/tools/plane_geometry.hpp"

namespace {

struct PathCase {
  const char* what;
  Extended e, i, node, omega;  // i, node, omega in degrees, the report's form
};

const PathCase kPathCases[] = {
    {"a circle seen face-on", 0, 0, 0, 0},
    {"a moderate orbit", 0.5L, 45, 30, 60},
    {"e = 0.95", 0.95L, 63, 71, 215},
    {"e = 0.99", 0.99L, 30, 120, 10},
    {"e = 0.99 seen nearly edge-on", 0.99L, 89.5L, 40, 80},
    {"a retrograde orbit", 0.72L, 128, 150, 300},
    {"an orbit seen edge-on", 0.3L, 90, 10, 20},
};

constexpr Extended kEpochOrigin = 2000;
constexpr Extended kPeriastron = 2003.25L;
constexpr Extended kPeriod = 10;

OrbitModel ModelOf(const PathCase& c) {
  return MakeOrbitModel({1.2L, c.e, kPeriastron, kPeriod, c.omega, c.node, c.i}, kEpochOrigin);
}

// Sky points as plane points: x north, y east, so that a position angle
// counts counter-clockwise.
std::vector<PlanePoint> InPlane(const std::vector<SkyPoint>& path) {
  std::vector<PlanePoint> points;
  for (const SkyPoint& p : path) points.push_back({p.north, p.east});
  return points;
}

Extended SignedArea(const std::vector<PlanePoint>& v) {
  Extended twice = 0;
  for (std::size_t k = 0; k < v.size(); ++k) {
    const PlanePoint& a = v[k];
    const PlanePoint& b = v[(k + 1) % v.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

// The largest turn, degrees, from one side of the closed polygon to the next.
Extended LargestTurn(const std::vector<PlanePoint>& v) {
  Extended largest = 0;
  for (std::size_t k = 0; k < v.size(); ++k) {
    const PlanePoint& a = v[k];
    const PlanePoint& b = v[(k + 1) % v.size()];
    const PlanePoint& c = v[(k + 2) % v.size()];
    const Extended turn = std::atan2((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x),
                                     (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y));
    largest = std::max(largest, std::fabs(turn) * 180 / kPi);
  }
  return largest;
}

TEST(ApparentOrbitPath, IsFineSmoothAndOnTheOrbit) {
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(c.what);
    const OrbitModel model = ModelOf(c);
    ASSERT_TRUE(IsDrawableOrbit(model));
    const std::vector<PlanePoint> path = InPlane(SampleApparentOrbit(model));
    const Extended size = BoxSize(path);
    ASSERT_GT(size, 0);
    EXPECT_LT(path.size(), 2000u);

    // No side longer than the limit of 1 % (a step may end a little beyond
    // where it was measured), let alone 2 %.
    EXPECT_LE(LongestSide(path), 0.011L * size);
    EXPECT_LE(LongestSide(path), 0.02L * size);
    if (c.i != 90) {
      EXPECT_LE(LargestTurn(path), 2.2L);
    }

    // Starts at periastron; passes the position of every epoch of a period.
    const SkyPoint start = SkyPointOf(PositionAtEpoch(model, kPeriastron));
    EXPECT_LT(Distance(path[0], {start.north, start.east}), 1e-15L * size);
    for (int k = 0; k < 400; ++k) {
      const SkyPoint p = SkyPointOf(PositionAtEpoch(model, kPeriastron + kPeriod * k / 400));
      ASSERT_LT(DistanceToClosedPolygon(path, {p.north, p.east}), 1e-4L * size) << "k = " << k;
    }

    // Round in the sense of motion: counter-clockwise in (north, east),
    // the position angle increasing, for an inclination below 90 degrees.
    if (c.i != 90) {
      EXPECT_EQ(SignedArea(path) > 0, c.i < 90);
    }
  }
}

TEST(ApparentOrbitPath, TheBoxHoldsTheOrbitAndTouchesIt) {
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(c.what);
    const OrbitModel model = ModelOf(c);
    const SkyBox box = ApparentOrbitBox(model);
    const std::vector<SkyPoint> path = SampleApparentOrbit(model);
    const Extended size = std::max(box.Width(), box.Height());
    SkyBox sampled;
    for (const SkyPoint& p : path) sampled.Include(p);
    const Extended slack = 1e-15L * size;
    EXPECT_LE(box.leastEast, sampled.leastEast + slack);
    EXPECT_GE(box.mostEast, sampled.mostEast - slack);
    EXPECT_LE(box.leastNorth, sampled.leastNorth + slack);
    EXPECT_GE(box.mostNorth, sampled.mostNorth - slack);
    // A vertex comes within a side's sagitta of each side of the box.
    const Extended near = 2e-4L * size;
    EXPECT_LT(sampled.leastEast - box.leastEast, near);
    EXPECT_LT(box.mostEast - sampled.mostEast, near);
    EXPECT_LT(sampled.leastNorth - box.leastNorth, near);
    EXPECT_LT(box.mostNorth - sampled.mostNorth, near);
  }
}

TEST(ApparentOrbitPath, OnlyAClosedEllipseIsDrawn) {
  const struct {
    const char* what;
    Extended a, e;
  } kCases[] = {
      {"parabolic", 1, 1}, {"hyperbolic", 1, 1.5L}, {"e below 0", 1, -0.1L}, {"a = 0", 0, 0.3L}};
  for (const auto& c : kCases) {
    const OrbitModel model = MakeOrbitModel({c.a, c.e, 2001, 10, 30, 40, 50}, kEpochOrigin);
    EXPECT_FALSE(IsDrawableOrbit(model)) << c.what;
    EXPECT_TRUE(SampleApparentOrbit(model).empty()) << c.what;
    EXPECT_TRUE(ApparentOrbitBox(model).Empty()) << c.what;
  }
  EXPECT_TRUE(IsDrawableOrbit(MakeOrbitModel({-1, 0.3L, 2001, 10, 30, 40, 50}, kEpochOrigin)))
      << "a negative a is drawn as its size";
}

TEST(ApparentOrbitPath, TheRatesAreThoseOfThePositions) {
  // Central differences of the points against the tangent and the bend.
  const OrbitModel model = ModelOf(kPathCases[2]);
  for (const Extended E : {0.0L, 0.7L, 3.0L, 5.5L}) {
    const Extended h = 1e-5L;
    const SkyPoint ahead = ApparentOrbitPoint(model, E + h);
    const SkyPoint behind = ApparentOrbitPoint(model, E - h);
    const SkyPoint here = ApparentOrbitPoint(model, E);
    const SkyPoint tangent = ApparentOrbitTangent(model, E);
    const SkyPoint bend = ApparentOrbitBend(model, E);
    EXPECT_EXT_NEAR((ahead.east - behind.east) / (2 * h), tangent.east, 1e-8L);
    EXPECT_EXT_NEAR((ahead.north - behind.north) / (2 * h), tangent.north, 1e-8L);
    EXPECT_EXT_NEAR((ahead.east - 2 * here.east + behind.east) / (h * h), bend.east, 1e-4L);
    EXPECT_EXT_NEAR((ahead.north - 2 * here.north + behind.north) / (h * h), bend.north, 1e-4L);
  }
}

}  // namespace
