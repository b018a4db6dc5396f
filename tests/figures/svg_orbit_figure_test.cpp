// The orbit figure read back with an XML parser and checked against the
// numbers of the report: where each part lies on the page, by the figure's
// own mapping and by the conventions of the sky (north up, east left).
#include "figures/svg_orbit_figure.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "catalogue/catalogue_line.hpp"
#include "ephemeris/ephemeris_table.hpp"
#include "pair/finished_run.hpp"
#include "figures/orbit_figure.hpp"
#include "figures/svg_figure_layout.hpp"
#include "numeric/constants.hpp"
#include "support/files.hpp"
#include "support/tools/plane_geometry.hpp"
#include "support/tools/svg_readback.hpp"
#include "support/tools/written_run.hpp"

namespace {

// A figure drawn from a folder, with what the test compares it to.
struct DrawnFigure {
  PairRun run;
  OrbitFigure figure;
  OrbitFigureLayout layout;
  std::string svg;
  pugi::xml_document document;
};

void Draw(const std::string& directory, const std::string& name, DrawnFigure& drawn,
          Extended width = kWideFigureWidth) {
  drawn.run = ReadFinishedRun(PairFolder{directory});
  drawn.figure = MakeOrbitFigure(drawn.run);
  drawn.layout = LayOutOrbitFigure(drawn.figure, width);
  drawn.svg = OrbitFigureSvg(drawn.figure, name, width);
  const std::string problem = ParseDocument(drawn.svg, drawn.document);
  ASSERT_EQ(problem, "");
}

PlanePoint OnPage(const OrbitFigureLayout& layout, Extended east, Extended north) {
  const PagePoint p = layout.sky({east, north});
  return {p.x, p.y};
}

// The point of a report's separation and position angle, by the test's own
// trigonometry.
PlanePoint OnPageAt(const OrbitFigureLayout& layout, Extended rho, Extended theta) {
  const Extended radians = theta * kPi / 180;
  return OnPage(layout, rho * std::sin(radians), rho * std::cos(radians));
}

PlanePoint LineEnd(const pugi::xml_node& line, int end) {
  return end == 1 ? PlanePoint{Number(line, "x1"), Number(line, "y1")}
                  : PlanePoint{Number(line, "x2"), Number(line, "y2")};
}

PlanePoint MarkCentre(const pugi::xml_node& mark) {
  if (std::string(mark.name()) == "circle") return {Number(mark, "cx"), Number(mark, "cy")};
  return {Number(mark, "x") + Number(mark, "width") / 2,
          Number(mark, "y") + Number(mark, "height") / 2};
}

// The centre of the primary's cross (the first one; the legend shows
// another): where its two lines cross.
PlanePoint CrossCentre(const pugi::xml_document& document) {
  const std::vector<pugi::xml_node> cross = ElementsOfClass(document, "g", "primary");
  EXPECT_FALSE(cross.empty());
  if (cross.empty()) return {};
  const pugi::xml_node horizontal = cross.front().child("line");
  const pugi::xml_node vertical = horizontal.next_sibling("line");
  return {(Number(vertical, "x1") + Number(vertical, "x2")) / 2,
          (Number(horizontal, "y1") + Number(horizontal, "y2")) / 2};
}

// The position angle of a page offset: up the page is north, left is east.
Extended PositionAngleOf(PlanePoint from, PlanePoint to) {
  Extended theta = std::atan2(-(to.x - from.x), -(to.y - from.y)) * 180 / kPi;
  return theta < 0 ? theta + 360 : theta;
}

// Whether the arrow (the first one; the legend shows another) points the
// way the position angle increases round the primary; fails the test when
// there is none.
bool ArrowIncreasesThePositionAngle(const pugi::xml_document& document, PlanePoint primary) {
  const std::vector<pugi::xml_node> arrows = ElementsOfClass(document, "polygon", "direction");
  EXPECT_GE(arrows.size(), 1u);
  if (arrows.empty()) return false;
  const std::vector<PlanePoint> head = PolygonPoints(arrows[0]);
  EXPECT_EQ(head.size(), 3u);
  if (head.size() != 3) return false;
  const PlanePoint base{(head[1].x + head[2].x) / 2, (head[1].y + head[2].y) / 2};
  // In sky terms: east = -x, north = -y.
  const Extended east = -(base.x - primary.x), north = -(base.y - primary.y);
  const Extended dEast = -(head[0].x - base.x), dNorth = -(head[0].y - base.y);
  return north * dEast - east * dNorth > 0;
}

const char* const kFolders[] = {"gj765.2", "synthetic-outliers", "eccentric"};

// Whether `p` lies on the segment from `a` to `b`, within half a pixel.
bool OnSegment(PlanePoint p, PlanePoint a, PlanePoint b) {
  return Distance(a, p) + Distance(p, b) <= Distance(a, b) + kHalfPixel;
}

// Whether `p` lies on the border of the frame.
bool OnFrame(PlanePoint p, const PageBox& frame) {
  const bool inside = p.x >= frame.left - kHalfPixel && p.x <= frame.Right() + kHalfPixel &&
                      p.y >= frame.top - kHalfPixel && p.y <= frame.Bottom() + kHalfPixel;
  const Extended nearest = std::min({std::fabs(p.x - frame.left), std::fabs(p.x - frame.Right()),
                                     std::fabs(p.y - frame.top), std::fabs(p.y - frame.Bottom())});
  return inside && nearest <= kHalfPixel;
}

TEST(OrbitFigureSvg, EveryMeasureWithItsSegmentWhereTheReportPutsIt) {
  for (const Extended width : {kWideFigureWidth, kNarrowFigureWidth})
    for (const char* name : kFolders) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(static_cast<int>(width)));
      TempDir dir;
      WriteFigureFolder(name, dir.path());
      DrawnFigure drawn;
      Draw(dir.path(), name, drawn, width);
      const Report& report = *drawn.run.report;
      const std::vector<pugi::xml_node> groups = ElementsOfClass(drawn.document, "g", "measure");
      ASSERT_EQ(groups.size(), report.inUse.size() + report.excluded.size());
      EXPECT_EQ(ElementsOfClass(drawn.document, "line", "oc").size() -
                    ElementsOfClass(ElementsOfClass(drawn.document, "g", "legend")[0], "line", "oc")
                        .size(),
                groups.size())
          << "one O-C segment per measure";
      const Extended k = drawn.layout.ocMagnification;
      std::size_t used = 0, excluded = 0;
      for (const pugi::xml_node& group : groups) {
        const bool inUse = std::string(group.attribute("class").value()) == "measure in-use";
        const ReportedMeasure& r = inUse ? report.inUse.at(used++) : report.excluded.at(excluded++);
        SCOPED_TRACE(r.epochText);
        // From the computed position towards the observed one, k times as
        // long, or to where that leaves the frame.
        const pugi::xml_node segment = group.child("line");
        const PlanePoint observed = OnPage(drawn.layout, r.x, r.y);
        const PlanePoint computed = OnPageAt(drawn.layout, r.rhoComputed, r.thetaComputed);
        const PlanePoint end{computed.x + k * (observed.x - computed.x),
                             computed.y + k * (observed.y - computed.y)};
        EXPECT_LE(Distance(LineEnd(segment, 1), computed), kHalfPixel);
        const PlanePoint drawnEnd = LineEnd(segment, 2);
        if (Distance(drawnEnd, end) > kHalfPixel) {
          EXPECT_TRUE(OnSegment(drawnEnd, computed, end)) << "on the way to the magnified end";
          EXPECT_TRUE(OnFrame(drawnEnd, drawn.layout.frame)) << "cut only at the frame";
        }
        // The mark stays where the measure is, on its segment when that is
        // not cut before it.
        const pugi::xml_node mark = ElementsOfClass(group, "", "mark").at(0);
        EXPECT_EQ(std::string(mark.name()), inUse ? "circle" : "rect");
        EXPECT_LE(Distance(MarkCentre(mark), observed), kHalfPixel);
        EXPECT_TRUE(OnSegment(observed, computed, drawnEnd));
      }
      EXPECT_EQ(used, report.inUse.size());
      EXPECT_EQ(excluded, report.excluded.size());
      EXPECT_EQ(OutsideTheViewBox(drawn.document), std::vector<std::string>{});
    }
}

// The median length of the O-C segments of the measures in use at a
// figure's scale, px, by the report's numbers.
Extended MedianSegment(const DrawnFigure& drawn) {
  std::vector<Extended> lengths;
  for (const ReportedMeasure& r : drawn.run.report->inUse)
    lengths.push_back(Distance(OnPage(drawn.layout, r.x, r.y),
                               OnPageAt(drawn.layout, r.rhoComputed, r.thetaComputed)));
  std::sort(lengths.begin(), lengths.end());
  const std::size_t n = lengths.size();
  return n % 2 == 1 ? lengths[n / 2] : (lengths[n / 2 - 1] + lengths[n / 2]) / 2;
}

TEST(OrbitFigureSvg, TheSegmentsAreMagnifiedAsTheLegendSays) {
  // The examples' residuals are a few milliarcsec, a pixel or two at the
  // figures' scale: each figure magnifies them by the smallest of 1, 2, 5,
  // 10, ... that draws their median at least 12 px long.
  for (const Extended width : {kWideFigureWidth, kNarrowFigureWidth})
    for (const char* name : kFolders) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(static_cast<int>(width)));
      TempDir dir;
      WriteFigureFolder(name, dir.path());
      DrawnFigure drawn;
      Draw(dir.path(), name, drawn, width);
      const Extended k = drawn.layout.ocMagnification;
      const Extended median = MedianSegment(drawn);
      EXPECT_GE(k * median, kShortestMedianSegment - 1e-9L);
      const std::vector<Extended> steps = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
      const auto at = std::find(steps.begin(), steps.end(), k);
      ASSERT_NE(at, steps.end()) << k;
      if (at != steps.begin()) {
        EXPECT_LT(*(at - 1) * median, kShortestMedianSegment);
      }
      EXPECT_GT(k, 1) << "the examples' segments are short";
      std::vector<std::string> legend;
      for (const pugi::xml_node& text : ElementsOfClass(drawn.document, "text", "legend-text"))
        legend.push_back(text.child_value());
      const std::string entry =
          "O\xE2\x88\x92" "C segment \xC3\x97" + std::to_string(static_cast<int>(k));
      EXPECT_NE(std::find(legend.begin(), legend.end(), entry), legend.end()) << entry;
    }

  // Segments already long enough are drawn at their length, and a figure
  // with no measure in use, or none off its computed position, has no
  // magnification.
  OrbitFigure figure;
  FigureMeasure m;
  m.observed = {0.1L, 0};
  m.computed = {0, 0};
  figure.measures = {m, m, m};
  EXPECT_EQ(OcMagnification(figure, 120), 1);   // 12 px
  EXPECT_EQ(OcMagnification(figure, 119), 2);   // 11.9 px
  EXPECT_EQ(OcMagnification(figure, 24), 5);    // 2.4 px
  EXPECT_EQ(OcMagnification(figure, 1e-9L), kLargestMagnification);
  figure.measures[0].observed = {10, 0};  // the median stays 0.1 arcsec
  EXPECT_EQ(OcMagnification(figure, 24), 5);
  for (FigureMeasure& each : figure.measures) each.inUse = false;
  EXPECT_EQ(OcMagnification(figure, 24), 1);
  for (FigureMeasure& each : figure.measures) each = FigureMeasure{};
  EXPECT_EQ(OcMagnification(figure, 24), 1);
  EXPECT_EQ(OcMagnification(OrbitFigure{}, 24), 1);
}

TEST(OrbitFigureSvg, NorthIsUpAndEastIsLeft) {
  // A circular orbit seen face-on, through position angles 0, 90, 180 and
  // 270 degrees, measured at each of them.
  TempDir dir;
  WrittenRun run;
  run.orbit = {8, 2000, 0, 1, 0, 0, 0};
  run.epochs = EvenEpochs(2000, 2007, 8);
  WriteRunFolder(dir.path(), run);
  DrawnFigure drawn;
  Draw(dir.path(), "compass", drawn);
  const PlanePoint primary = CrossCentre(drawn.document);
  const PlanePoint origin = OnPage(drawn.layout, 0, 0);
  EXPECT_LE(Distance(primary, origin), kHalfPixel);
  const std::vector<pugi::xml_node> marks = ElementsOfClass(drawn.document, "circle", "mark");
  ASSERT_GE(marks.size(), 8u);
  const Extended radius = drawn.layout.sky.Scale();  // 1 arcsec on the page
  const struct {
    std::size_t measure;
    const char* where;
    PlanePoint offset;  // from the primary, in units of the radius
  } kCases[] = {
      {0, "theta = 0: above", {0, -1}},
      {2, "theta = 90: left", {-1, 0}},
      {4, "theta = 180: below", {0, 1}},
      {6, "theta = 270: right", {1, 0}},
  };
  for (const auto& c : kCases) {
    const PlanePoint at = MarkCentre(marks[c.measure]);
    EXPECT_LE(Distance(at, {primary.x + c.offset.x * radius, primary.y + c.offset.y * radius}),
              kHalfPixel)
        << c.where;
  }
  // Every measure lies in its position angle's direction from the primary.
  for (std::size_t k = 0; k < drawn.run.report->inUse.size(); ++k) {
    const Extended theta = drawn.run.report->inUse[k].thetaObserved;
    const Extended drawnAngle = PositionAngleOf(primary, MarkCentre(marks[k]));
    EXPECT_LT(std::fabs(std::remainder(drawnAngle - theta, 360.0L)), 0.1L) << "measure " << k;
  }
}

TEST(OrbitFigureSvg, NodesArrowAndOrbit) {
  for (const char* name : kFolders) {
    SCOPED_TRACE(name);
    TempDir dir;
    WriteFigureFolder(name, dir.path());
    DrawnFigure drawn;
    Draw(dir.path(), name, drawn);
    const Report& report = *drawn.run.report;
    const PlanePoint primary = CrossCentre(drawn.document);

    // The line of nodes runs through the primary at position angle Node.
    const std::vector<pugi::xml_node> nodes = ElementsOfClass(drawn.document, "line", "node-line");
    ASSERT_GE(nodes.size(), 1u);
    const pugi::xml_node line = nodes[0];
    EXPECT_LT(std::fabs(std::remainder(PositionAngleOf(primary, LineEnd(line, 1)) -
                                           report.elements.node, 360.0L)),
              0.05L);
    EXPECT_LT(std::fabs(std::remainder(PositionAngleOf(primary, LineEnd(line, 2)) -
                                           report.elements.node - 180, 360.0L)),
              0.05L);

    // The arrow turns round the primary as the position angle goes.
    EXPECT_EQ(ArrowIncreasesThePositionAngle(drawn.document, primary), report.motion.thetaRate > 0);

    // The orbit is one closed path through every computed position.
    const std::vector<pugi::xml_node> orbits = ElementsOfClass(drawn.document, "path", "orbit");
    ASSERT_EQ(orbits.size(), 1u);
    const std::vector<PlanePoint> path = PathVertices(orbits[0]);
    ASSERT_GT(path.size(), 100u);
    for (const auto* table : {&report.inUse, &report.excluded})
      for (const ReportedMeasure& r : *table)
        EXPECT_LE(DistanceToClosedPolygon(
                      path, OnPageAt(drawn.layout, r.rhoComputed, r.thetaComputed)),
                  kHalfPixel)
            << r.epochText;
    // Smooth: no side longer than 2 % of the drawn orbit's size.
    EXPECT_LE(LongestSide(path), 0.02L * BoxSize(path));

    EXPECT_EQ(OutsideTheViewBox(drawn.document), std::vector<std::string>{});
    const pugi::xml_node svg = drawn.document.child("svg");
    EXPECT_EQ(Number(svg, "width"), drawn.layout.width);
    EXPECT_EQ(Number(svg, "height"), drawn.layout.height);
  }
}

TEST(OrbitFigureSvg, TheOrbitOfACatalogueLineAlone) {
  // Every orbit of the test extract of the catalogue: periods in years and
  // days, axes in arcsec and milliarcsec, T as a year and as a Julian date,
  // e from 0 to 0.93, direct and retrograde.
  const std::string file = SourceDir() + "/tests/data/orb6/orbits.txt";
  const std::vector<CatalogueOrbit> lines = ReadCatalogueFile(file);
  ASSERT_EQ(lines.size(), 14u);
  for (const CatalogueOrbit& line : lines) {
    SCOPED_TRACE(line.source);
    const EphemerisOrbit orbit = EphemerisOrbitOfCatalogue(line);
    const OrbitFigure figure = MakeOrbitFigure(orbit);
    const OrbitFigureLayout layout = LayOutOrbitFigure(figure);
    pugi::xml_document document;
    ASSERT_EQ(ParseDocument(OrbitFigureSvg(figure, orbit.name), document), "");

    EXPECT_TRUE(ElementsOfClass(document, "g", "measure").empty());
    std::vector<std::string> legend;
    for (const pugi::xml_node& text : ElementsOfClass(document, "text", "legend-text"))
      legend.push_back(text.child_value());
    EXPECT_EQ(legend, (std::vector<std::string>{"computed orbit", "line of nodes", "periastron",
                                                "primary", "direction of motion"}));
    const std::vector<pugi::xml_node> subtitles = ElementsOfClass(document, "text", "subtitle");
    // Below the elements, where the orbit is from.
    ASSERT_EQ(subtitles.size(), 3u);
    const std::string from = subtitles[2].child_value();
    const std::string tail = line.source.substr(line.source.rfind('/'));  // "/orbits.txt, line 9"
    EXPECT_EQ(from.rfind("from ", 0), 0u) << from;
    EXPECT_EQ(from.substr(from.size() - tail.size()), tail);

    // Narrow: the elements on three lines (no counts without measures),
    // then the source, the frame below them, all within the figure.
    pugi::xml_document narrow;
    ASSERT_EQ(ParseDocument(OrbitFigureSvg(figure, orbit.name, kNarrowFigureWidth), narrow), "");
    const std::vector<pugi::xml_node> narrowLines = ElementsOfClass(narrow, "text", "subtitle");
    ASSERT_EQ(narrowLines.size(), 4u);
    EXPECT_EQ(std::string(narrowLines[3].child_value()).rfind("from ", 0), 0u);
    EXPECT_GT(Number(ElementsOfClass(narrow, "rect", "frame").at(0), "y"),
              Number(narrowLines[3], "y"));
    EXPECT_EQ(OutsideTheViewBox(narrow), std::vector<std::string>{});

    // The path passes through the ephemeris of the orbit at its own
    // equinox, over a whole period.
    const std::vector<pugi::xml_node> paths = ElementsOfClass(document, "path", "orbit");
    ASSERT_EQ(paths.size(), 1u);
    const std::vector<PlanePoint> path = PathVertices(paths[0]);
    std::vector<Extended> epochs;
    for (int k = 0; k < 24; ++k) epochs.push_back(2000 + orbit.elements.P * k / 24);
    EquinoxChoice atTheOrbitsEquinox;
    atTheOrbitsEquinox.fixedYear = orbit.equinox;
    for (const EphemerisRow& row : ComputeEphemeris(orbit, epochs, atTheOrbitsEquinox).rows)
      EXPECT_LE(DistanceToClosedPolygon(path, OnPageAt(layout, row.rho, row.theta)), kHalfPixel)
          << row.epoch;
    EXPECT_LE(LongestSide(path), 0.02L * BoxSize(path));

    const PlanePoint primary = CrossCentre(document);
    EXPECT_LE(Distance(primary, OnPage(layout, 0, 0)), kHalfPixel);
    const std::vector<pugi::xml_node> nodes = ElementsOfClass(document, "line", "node-line");
    ASSERT_GE(nodes.size(), 1u);
    EXPECT_LT(std::fabs(std::remainder(
                  PositionAngleOf(primary, LineEnd(nodes[0], 1)) - orbit.elements.node, 360.0L)),
              0.05L);
    // Direct motion (i below 90 degrees) increases the position angle.
    EXPECT_EQ(ArrowIncreasesThePositionAngle(document, primary), orbit.elements.i < 90);
    EXPECT_EQ(OutsideTheViewBox(document), std::vector<std::string>{});
  }

  // A source too long for its line gives up its start, never the line.
  EphemerisOrbit orbit = EphemerisOrbitOfCatalogue(lines.front());
  orbit.source = "/" + std::string(70, 'd') + "/orbits.txt, line 8";
  pugi::xml_document document;
  ASSERT_EQ(ParseDocument(OrbitFigureSvg(MakeOrbitFigure(orbit), orbit.name), document), "");
  const std::vector<pugi::xml_node> subtitles = ElementsOfClass(document, "text", "subtitle");
  ASSERT_EQ(subtitles.size(), 3u);
  EXPECT_EQ(std::string(subtitles[2].child_value()),
            "from \xE2\x80\xA6" + orbit.source.substr(orbit.source.size() - 63));
  EXPECT_EQ(OutsideTheViewBox(document), std::vector<std::string>{});
}

TEST(OrbitFigureSvg, TheTitleAndLegend) {
  TempDir dir;
  WriteFigureFolder("synthetic-outliers", dir.path());
  DrawnFigure drawn;
  const std::string name = "\xCE\xB1 Cen <A & B> \"AB\" 'x'";
  Draw(dir.path(), name, drawn);
  EXPECT_EQ(drawn.svg.find("<A &"), std::string::npos) << "the name is escaped";
  EXPECT_EQ(std::string(drawn.document.child("svg").child("title").child_value()),
            "Orbit of " + name);
  EXPECT_EQ(std::string(ElementsOfClass(drawn.document, "text", "title").at(0).child_value()),
            name);
  std::vector<std::string> legend;
  for (const pugi::xml_node& text : ElementsOfClass(drawn.document, "text", "legend-text"))
    legend.push_back(text.child_value());
  EXPECT_EQ(legend, (std::vector<std::string>{
                        "measure in use (22)", "excluded measure (2)",
                        "O\xE2\x88\x92" "C segment \xC3\x97" +
                            std::to_string(static_cast<int>(drawn.layout.ocMagnification)),
                        "computed orbit",
                        "line of nodes", "periastron", "primary", "direction of motion"}));
  // In black and white the measures still differ: a filled circle against
  // an open square, a solid segment against a dashed one.
  EXPECT_NE(drawn.svg.find(".excluded .oc { stroke: #c8102e; stroke-width: 1; stroke-dasharray"),
            std::string::npos);

  // A long name is shortened to 44 characters, whole ones kept.
  const std::string longName(40, 'x');
  DrawnFigure longer;
  Draw(dir.path(), longName + "\xCE\xB1\xCE\xB2" + longName, longer);
  EXPECT_EQ(std::string(ElementsOfClass(longer.document, "text", "title").at(0).child_value()),
            longName + "\xCE\xB1\xCE\xB2" + "x\xE2\x80\xA6");
  EXPECT_EQ(OutsideTheViewBox(longer.document), std::vector<std::string>{});
}

}  // namespace
