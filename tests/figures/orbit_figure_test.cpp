/*
 * Tests the geometry of the orbit drawing: measures, path, motion arrow, line of nodes and bounds.
 * Run folders are written to a temporary directory and read back, so the figure is compared with
 * the report of the same run. Points are east and north offsets from the primary, which stands at
 * the origin. Hand-made elements cover the orbits that cannot be drawn and the figure without
 * measures.
 */
#include "figures/orbit_figure.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pair/finished_run.hpp"
#include "figures/orbit_path.hpp"
#include "numeric/angle_reduction.hpp"
#include "numeric/constants.hpp"
#include "platform/run_error.hpp"
#include "support/extended_expect.hpp"
#include "support/files.hpp"
#include "support/tools/written_run.hpp"

namespace {

const char* const kFigureFolders[] = {"gj765.2", "synthetic-outliers", "synthetic-retrograde",
                                      "eccentric"};

PairRun RunOf(const std::string& name, const TempDir& dir) {
  WriteFigureFolder(name, dir.path());
  return ReadFinishedRun(PairFolder{dir.path()});
}

// Counts from north through east, hence east as the first argument. A point due west gives -90
// from atan2 and 270 here.
Extended PositionAngle(const SkyPoint& p) {
  Extended theta = std::atan2(p.east, p.north) * 180 / kPi;
  return theta < 0 ? theta + 360 : theta;
}

TEST(OrbitFigure, TheMeasuresAreThoseOfTheReport) {
  for (const char* name : kFigureFolders) {
    SCOPED_TRACE(name);
    TempDir dir;
    const PairRun run = RunOf(name, dir);
    const OrbitFigure figure = MakeOrbitFigure(run);
    const Report& report = *run.report;
    ASSERT_EQ(figure.measures.size(), report.inUse.size() + report.excluded.size());
    EXPECT_EQ(figure.inUseCount, static_cast<long>(report.inUse.size()));
    EXPECT_EQ(figure.excludedCount, static_cast<long>(report.excluded.size()));
    // In index order, the measures in use are the report's first table in
    // its order, the excluded ones its second.
    std::size_t used = 0, excluded = 0;
    for (const FigureMeasure& m : figure.measures) {
      // Each table has its own counter, so a measure with the wrong flag shifts the rows after it
      // and the epochs disagree. Running past the end of a table throws.
      const ReportedMeasure& r = m.inUse ? report.inUse.at(used++) : report.excluded.at(excluded++);
      EXPECT_EXT_NEAR(r.epoch, m.epoch, 5e-6L);
      // The report's X and Y are the observed east and north.
      EXPECT_EXT_NEAR(r.x, m.observed.east, 5.1e-8L);
      EXPECT_EXT_NEAR(r.y, m.observed.north, 5.1e-8L);
      EXPECT_EXT_NEAR(r.rhoComputed, std::hypot(m.computed.east, m.computed.north), 5.1e-8L);
      // The difference is reduced because angles of 359.99 and 0.01 lie 0.02 apart, not 359.98.
      EXPECT_EXT_NEAR(0, ReduceAngleDifference(PositionAngle(m.computed) - r.thetaComputed),
                      5.1e-8L);
      EXPECT_TRUE(figure.bounds.leastEast <= m.observed.east &&
                  m.observed.east <= figure.bounds.mostEast);
      EXPECT_TRUE(figure.bounds.leastNorth <= m.computed.north &&
                  m.computed.north <= figure.bounds.mostNorth);
    }
  }
}

// The arrow stands on the orbit, and it turns round the primary the way the
// position angle of the report's apparent motion goes.
TEST(OrbitFigure, TheArrowShowsTheSenseOfTheReportsMotion) {
  for (const char* name : kFigureFolders) {
    SCOPED_TRACE(name);
    TempDir dir;
    const PairRun run = RunOf(name, dir);
    const OrbitFigure figure = MakeOrbitFigure(run);
    const SkyPoint& at = figure.arrowAt;
    const SkyPoint& d = figure.arrowDirection;
    EXPECT_EXT_NEAR(1, std::hypot(d.east, d.north), 1e-15L);
    const SkyBox orbit = ApparentOrbitBox(*run.model);
    // The longer side of the orbit's box is the unit for the distances below, so the same limits
    // serve small and large orbits.
    const Extended size = std::max(orbit.Width(), orbit.Height());
    Extended nearest = 1e9L;
    for (const SkyPoint& p : figure.path)
      nearest = std::min(nearest, std::hypot(p.east - at.east, p.north - at.north));
    // The path is a polygon with sides of about 1 % of the size, so a point on the curve can lie
    // half a side, some 0.005, from the nearest vertex.
    EXPECT_LT(nearest, 0.006L * size) << "the arrow is on the orbit";
    // d(theta)/dt has the sign of north * d(east) - east * d(north).
    const Extended turning = at.north * d.east - at.east * d.north;
    // At north 1, east 0 and heading east, turning is 1 and theta grows from 0 towards 90. Only
    // the signs are compared, since the arrow's direction has unit length and carries no speed.
    EXPECT_EQ(turning > 0, run.report->motion.thetaRate > 0);
    // It stands apart from every measure.
    for (const FigureMeasure& m : figure.measures)
      EXPECT_GT(std::hypot(m.observed.east - at.east, m.observed.north - at.north), 0.01L * size);
  }
}

TEST(OrbitFigure, ABoxLeftByTheLineOfNodes) {
  SkyBox box;
  // East runs from -1 to 3 and north from -2 to 4. The four sides lie at different distances from
  // the primary, so a line that left by the wrong side would end at a different point.
  box.Include({-1, -2});
  box.Include({3, 4});
  const struct {
    Extended angle;
    SkyPoint from, to;
  } kCases[] = {
      {0, {0, 4}, {0, -2}},       // north, then south
      {90, {3, 0}, {-1, 0}},      // east, then west
      {180, {0, -2}, {0, 4}},
      {45, {3, 3}, {-1, -1}},     // the east side first, then the west
      {135, {2, -2}, {-1, 1}},
  };
  // The line follows (sin, cos) of the angle both ways from the primary until the first side it
  // meets. At 135 degrees it reaches south -2 at (2, -2) before east 3, and the other way west -1
  // at (-1, 1) before north 4.
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.angle)));
    const SkySegment line = LineThroughPrimary(c.angle, box);
    EXPECT_EXT_NEAR(c.from.east, line.from.east, 1e-15L);
    EXPECT_EXT_NEAR(c.from.north, line.from.north, 1e-15L);
    EXPECT_EXT_NEAR(c.to.east, line.to.east, 1e-15L);
    EXPECT_EXT_NEAR(c.to.north, line.to.north, 1e-15L);
  }
}

TEST(OrbitFigure, AnOrbitThatIsNoEllipseStops) {
  // The elements are in the report's order, a, e, T, P, omega, node, i, which differs from that of
  // an element vector. Each case breaks one condition only, so its message can come from no other.
  const struct {
    ReportElements elements;
    const char* message;
  } kCases[] = {
      {{1, 1.2L, 2000, 10, 0, 0, 0},
       "Runtime error 65: data error: x/output.txt: e = 1.200000 is not below 1; only a closed "
       "orbit can be drawn"},
      {{1, -0.5L, 2000, 10, 0, 0, 0},
       "Runtime error 65: data error: x/output.txt: e = -0.500000 is below 0; only a closed orbit "
       "can be drawn"},
      {{0, 0.5L, 2000, 10, 0, 0, 0},
       "Runtime error 65: data error: x/output.txt: a = 0; only a closed orbit can be drawn"},
      {{1, 0.5L, 2000, -3, 0, 0, 0},
       "Runtime error 65: data error: x/output.txt: P = -3.000000 is not above 0; only a closed "
       "orbit can be drawn"},
  };
  for (const auto& c : kCases) {
    try {
      MakeOrbitFigure(c.elements, 2000, nullptr, "x/output.txt");
      // Reached only if nothing was thrown; the failure is recorded and the remaining cases still
      // run.
      ADD_FAILURE() << c.message;
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.status(), 65);
      EXPECT_EQ(stop.message(), c.message);
    }
  }
}

TEST(OrbitFigure, TheOrbitAloneWithoutMeasures) {
  const OrbitFigure figure = MakeOrbitFigure({0.5L, 0.3L, 2001, 12, 40, 100, 60}, 2000, nullptr,
                                             "catalogue line");
  EXPECT_TRUE(figure.measures.empty());
  EXPECT_FALSE(figure.path.empty());
  // The zero tolerance requires the node to arrive exactly as given.
  EXPECT_EXT_NEAR(100, figure.nodeAngle, 0);
  EXPECT_TRUE(figure.bounds.leastEast <= 0 && 0 <= figure.bounds.mostEast);
}

}  // namespace
