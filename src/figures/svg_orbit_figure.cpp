/*
 * Turns an OrbitFigure into one SVG string. The layout is computed first and fixes the canvas
 * size, the frame, the ticks and the legend's place; sky positions then go through its SkyToPage,
 * so orbit, measures, grid and ticks share one mapping. Elements are appended from back to front:
 * background, heading, grid, orbits, measures, symbols, then frame, ticks and legend. The helpers
 * hold no state and write straight to the canvas, while colours and line styles come from the
 * style sheet through class names, so a renamed class must change in both places.
 */
#include "figures/svg_orbit_figure.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "text/utf8_text.hpp"
#include "text/markup_text.hpp"
#include "text/shown_numbers.hpp"
#include "figures/svg_canvas.hpp"
#include "figures/svg_figure_layout.hpp"
#include "figures/svg_figure_parts.hpp"

namespace {

constexpr const char* kRoot = ".orbit-figure";
constexpr std::size_t kLongestTitle = 44;  // characters, beside the compass
constexpr std::size_t kLongestSource = 64;  // characters of the line of an orbit's source
constexpr std::size_t kLongestNarrowTitle = 22;   // characters, in a narrow figure
constexpr std::size_t kLongestNarrowSource = 34;
constexpr Extended kArrowLength = 15;      // px, along the orbit
constexpr Extended kArrowHalfWidth = 5;    // px
constexpr Extended kCrossArm = 7;          // px, from the centre
constexpr Extended kDiamond = 5;           // px, centre to corner

std::string FigureCss() {
  const std::string r = kRoot;
  // The rule for fainter orbits inside .legend has the more specific selector, so it wins there
  // and keeps the single sample line visible. The compass letters switch off the stroke they would
  // inherit from their group, and its polylines the fill SVG gives by default.
  return SharedFigureCss(kRoot) +
         r + " .orbit { fill: none; stroke: #1d3f8f; stroke-width: 1.6; }\n" +
         r + " .previous-orbit { fill: none; stroke: #8a5a00; stroke-width: 1.3; "
             "stroke-dasharray: 6 4; }\n" +
         r + " .fainter-orbit { fill: none; stroke: #6f8fcf; stroke-width: 0.8; "
             "stroke-opacity: 0.25; }\n" +
         r + " .legend .fainter-orbit { stroke-opacity: 0.7; stroke-width: 1.2; }\n" +
         r + " .node-line { stroke: #5a5a5a; stroke-width: 1.1; stroke-dasharray: 10 3 2 3; }\n" +
         r + " .in-use .oc { stroke: #1d3f8f; stroke-width: 1; }\n" +
         r + " .excluded .oc { stroke: #c8102e; stroke-width: 1; stroke-dasharray: 3 2; }\n" +
         r + " .periastron { fill: #ffffff; stroke: #000000; stroke-width: 1.4; }\n" +
         r + " .direction { fill: #1d3f8f; stroke: none; }\n" +
         r + " .primary { stroke: #000000; stroke-width: 2.2; }\n" +
         r + " .compass { stroke: #1a1a1a; stroke-width: 1.2; }\n" +
         r + " .compass polyline { fill: none; }\n" +
         r + " .compass text { stroke: none; font-weight: bold; font-size: 13px; }\n";
}

std::string Degrees(Extended value) { return WithMinusSign(FixedText(value, 2)) + "\xC2\xB0"; }

// The lines of elements below the title (two, or four in a narrow
// figure: the first two clear of the compass), and where an orbit drawn
// alone is from; as many as OrbitHeadingLines counts.
std::vector<std::string> ElementLines(const OrbitFigure& figure, bool narrow) {
  // The number of lines returned has to agree with OrbitHeadingLines, which counts the same lines
  // for the layout. Hence counts that are empty, as for an orbit without measures, add no line of
  // their own in a narrow figure.
  const ReportElements& el = figure.elements;
  const std::string sep = ",  ";
  const std::string pt = "P = " + FixedText(el.P, DecimalsForDigits(el.P, 5)) + " yr" + sep +
                         "T = " + FixedText(el.T, 3);
  const std::string ea = "e = " + FixedText(el.e, 4) + sep + "a = " +
                         FixedText(el.a, DecimalsForDigits(el.a, 4)) + "\xE2\x80\xB3";
  const std::string angles = "i = " + Degrees(el.i) + sep + "\xCE\xA9 = " + Degrees(el.node) +
                             sep + "\xCF\x89 = " + Degrees(el.omega);
  std::string counts;
  if (!figure.measures.empty()) {
    counts = std::to_string(figure.inUseCount) + " in use";
    if (figure.excludedCount > 0) counts += ", " + std::to_string(figure.excludedCount) + " excluded";
  }
  std::vector<std::string> lines;
  if (narrow) {
    lines = {pt, ea, angles};
    if (!counts.empty()) lines.push_back(counts);
  } else {
    lines = {pt + sep + ea, angles + (counts.empty() ? "" : sep + counts)};
  }
  const std::size_t longest = narrow ? kLongestNarrowSource : kLongestSource;
  if (!figure.orbitSource.empty())
    lines.push_back("from " + ShortenedAtStart(AsUtf8(figure.orbitSource), longest));
  // The lead-in here has 24 characters against the 5 of "from ", so the source gives up the
  // difference of 19 and both lines have the same greatest length: 5 + 64 = 24 + 45 = 69 in a wide
  // figure.
  if (!figure.previousPath.empty())
    lines.push_back("dashed: previous orbit, " +
                    ShortenedAtStart(AsUtf8(figure.previousSource), longest - 19));
  return lines;
}

// The legend's name of the O-C segment, with its magnification.
std::string SegmentLegend(Extended magnification) {
  // The literal is split because a hex escape takes in all hex digits that follow, and the C would
  // be read as part of \x92.
  std::string text = "O\xE2\x88\x92" "C segment";
  if (magnification > 1)
    text += " \xC3\x97" + FixedText(magnification, 0);
  return text;
}

// The part of the segment from `from` (inside the box) to `to` that lies
// in the box: `to` itself, or where the segment leaves the box.
PagePoint ClippedTo(const PageBox& box, PagePoint from, PagePoint to) {
  // t is the share of the segment that is kept. Each side the segment heads for can lower it: from
  // x = 100 to x = 300 with the right side at 200, t is 100 / 200 = 0.5, and y also goes half its
  // way, so the direction is unchanged. An axis without movement is skipped, which avoids a
  // division by zero.
  Extended t = 1;
  const Extended dx = to.x - from.x;
  const Extended dy = to.y - from.y;
  if (dx > 0) t = std::min(t, (box.Right() - from.x) / dx);
  if (dx < 0) t = std::min(t, (box.left - from.x) / dx);
  if (dy > 0) t = std::min(t, (box.Bottom() - from.y) / dy);
  if (dy < 0) t = std::min(t, (box.top - from.y) / dy);
  // A start already beyond the side it heads for gives a negative t; the segment then shrinks to
  // its start instead of running backwards.
  t = std::max(t, Extended{0});
  return {from.x + t * dx, from.y + t * dy};
}

PagePoint Plus(PagePoint p, PagePoint d, Extended k) { return {p.x + k * d.x, p.y + k * d.y}; }

void DrawDiamond(SvgCanvas& canvas, PagePoint c, std::string_view classes) {
  canvas.Polygon({{c.x, c.y - kDiamond}, {c.x + kDiamond, c.y}, {c.x, c.y + kDiamond},
                  {c.x - kDiamond, c.y}},
                 classes);
}

// An arrowhead with its tip `length` ahead of `at` along the unit page
// direction `d`.
void DrawArrowhead(SvgCanvas& canvas, PagePoint at, PagePoint d, Extended length,
                   std::string_view classes) {
  // `d` turned by a quarter, so also of unit length, which makes kArrowHalfWidth a true distance
  // in px. The head is centred on `at`: with a length of 15 the tip lies 7.5 px ahead and the base
  // 7.5 px behind.
  const PagePoint across{-d.y, d.x};
  const PagePoint tip = Plus(at, d, length / 2);
  const PagePoint base = Plus(at, d, -length / 2);
  canvas.Polygon({tip, Plus(base, across, kArrowHalfWidth), Plus(base, across, -kArrowHalfWidth)},
                 classes);
}

void DrawCross(SvgCanvas& canvas, PagePoint c, Extended arm) {
  canvas.BeginGroup("primary");
  canvas.Line({c.x - arm, c.y}, {c.x + arm, c.y}, "");
  canvas.Line({c.x, c.y - arm}, {c.x, c.y + arm}, "");
  canvas.EndGroup();
}

// North and east as two arrows from one corner, right of the title.
void DrawCompass(SvgCanvas& canvas, const OrbitFigureLayout& layout) {
  // The corner follows the frame's right side but has a fixed height on the page, level with the
  // heading. The east arm runs to the left, as SkyToPage maps east to -x.
  const PagePoint corner{layout.frame.Right() - 6, 58};
  const Extended length = 26;
  canvas.BeginGroup("compass");
  canvas.Line(corner, {corner.x, corner.y - length}, "");
  canvas.Line(corner, {corner.x - length, corner.y}, "");
  canvas.Polyline({{corner.x - 3.5L, corner.y - length + 6}, {corner.x, corner.y - length},
                   {corner.x + 3.5L, corner.y - length + 6}},
                  "compass-head");
  canvas.Polyline({{corner.x - length + 6, corner.y - 3.5L}, {corner.x - length, corner.y},
                   {corner.x - length + 6, corner.y + 3.5L}},
                  "compass-head");
  canvas.Text({corner.x, corner.y - length - 4}, "N", "compass-label", TextAnchor::kMiddle);
  canvas.Text({corner.x - length - 4, corner.y + 4.5L}, "E", "compass-label", TextAnchor::kEnd);
  canvas.EndGroup();
}

void DrawLegend(SvgCanvas& canvas, const OrbitFigure& figure, const OrbitFigureLayout& layout) {
  const LegendPlace& place = layout.legend;
  const Extended row = 18;
  // Places entries row by row: with 3 columns, entry 4 goes to column 1 of row 1, that is one
  // column width right of `left` and 18 px below `top`.
  auto at = [&](int k) {
    return PagePoint{place.left + (k % place.columns) * place.column,
                     place.top + (k / place.columns) * row};
  };
  // Advances only when an entry is drawn, so entries left out leave no gap. The conditions below
  // decide how many rows the legend takes, which the layout has to allow for.
  int k = 0;
  canvas.BeginGroup("legend");
  if (!figure.measures.empty()) {
    DrawLegendEntry(canvas, at(k++), "measure in use (" + std::to_string(figure.inUseCount) + ")",
                    "in-use", [&](PagePoint c) {
                      // The segment ends at the mark, as it comes in from one side to a measure in
                      // the plot at magnification 1.
                      canvas.Line({c.x - 11, c.y}, c, "oc");
                      DrawMeasureMark(canvas, c, true);
                    });
    if (figure.excludedCount > 0)
      DrawLegendEntry(canvas, at(k++),
                      "excluded measure (" + std::to_string(figure.excludedCount) + ")",
                      "excluded", [&](PagePoint c) {
                        canvas.Line({c.x - 11, c.y}, c, "oc");
                        DrawMeasureMark(canvas, c, false);
                      });
    DrawLegendEntry(canvas, at(k++), SegmentLegend(layout.ocMagnification), "in-use",
                    [&](PagePoint c) { canvas.Line({c.x - 11, c.y}, {c.x + 11, c.y}, "oc"); });
  }
  DrawLegendEntry(canvas, at(k++), "computed orbit", "", [&](PagePoint c) {
    canvas.Line({c.x - 11, c.y}, {c.x + 11, c.y}, "orbit");
  });
  if (!figure.previousPath.empty())
    DrawLegendEntry(canvas, at(k++), "previous orbit", "", [&](PagePoint c) {
      canvas.Line({c.x - 11, c.y}, {c.x + 11, c.y}, "previous-orbit");
    });
  if (!figure.fainterOrbits.empty())
    DrawLegendEntry(canvas, at(k++),
                    "posterior orbits (" + std::to_string(figure.fainterOrbits.size()) + ")", "",
                    [&](PagePoint c) {
                      canvas.Line({c.x - 11, c.y}, {c.x + 11, c.y}, "fainter-orbit");
                    });
  DrawLegendEntry(canvas, at(k++), "line of nodes", "", [&](PagePoint c) {
    canvas.Line({c.x - 11, c.y}, {c.x + 11, c.y}, "node-line");
  });
  DrawLegendEntry(canvas, at(k++), "periastron", "",
                  [&](PagePoint c) { DrawDiamond(canvas, c, "periastron"); });
  DrawLegendEntry(canvas, at(k++), "primary", "",
                  [&](PagePoint c) { DrawCross(canvas, c, 5); });
  DrawLegendEntry(canvas, at(k++), "direction of motion", "", [&](PagePoint c) {
    DrawArrowhead(canvas, c, {1, 0}, kArrowLength, "direction");
  });
  canvas.EndGroup();
}

std::string MeasureTitle(const FigureMeasure& m) {
  return FixedText(m.epoch, 3) + (m.inUse ? "" : " (excluded)") + ": \xCF\x81 = " +
         FixedText(m.measured.rho, 4) + "\xE2\x80\xB3, \xCE\xB8 = " +
         FixedText(m.measured.theta, 2) + "\xC2\xB0";
}

}  // namespace

std::string OrbitFigureSvg(const OrbitFigure& figure, const std::string& name, Extended width) {
  // A catalogue line's designation may be Latin-1; the document is UTF-8.
  const std::string shown = AsUtf8(name);
  // Needed before the canvas, which takes its size from the layout.
  const OrbitFigureLayout layout = LayOutOrbitFigure(figure, width);
  const bool narrow = IsNarrowFigure(width);
  const SkyToPage& sky = layout.sky;
  const PageBox& frame = layout.frame;
  SvgCanvas canvas(layout.width, layout.height, narrow ? "orbit-figure narrow" : "orbit-figure",
                   "Orbit of " + shown, FigureCss());
  canvas.Rect({0, 0}, layout.width, layout.height, "background");

  // A narrow figure's heading starts at its left edge, as its legend does.
  const Extended headingLeft = narrow ? layout.legend.left : frame.left;
  canvas.Text({headingLeft, 26}, ShortenedTitle(shown, narrow ? kLongestNarrowTitle : kLongestTitle),
              "title");
  const std::vector<std::string> lines = ElementLines(figure, narrow);
  // Baselines run from 46 px down in steps of 17: 46, 63, 80 and so on.
  for (std::size_t k = 0; k < lines.size(); ++k)
    canvas.Text({headingLeft, 46 + kSubtitleLineHeight * static_cast<Extended>(k)}, lines[k],
                "subtitle");
  DrawCompass(canvas, layout);

  // Both axes are taken from the sky mapping itself, so grid and tick labels agree with the
  // plotted positions.
  const ValueToPage east = sky.EastAxis();
  const ValueToPage north = sky.NorthAxis();
  DrawGrid(canvas, frame, layout.eastTicks, east, layout.northTicks, north);

  const SkySegment nodes = LineThroughPrimary(figure.nodeAngle, sky.ShownSky());
  canvas.Line(sky(nodes.from), sky(nodes.to), "node-line");

  auto drawPath = [&](const std::vector<SkyPoint>& points, const char* className) {
    std::vector<PagePoint> path;
    path.reserve(points.size());
    for (const SkyPoint& p : points) path.push_back(sky(p));
    canvas.ClosedPath(path, className);
  };
  // Later elements cover earlier ones, so the faint orbits come first, then the previous orbit,
  // and the computed orbit lies on top of both.
  if (!figure.fainterOrbits.empty()) {
    canvas.BeginGroup("fainter-orbits");
    for (const std::vector<SkyPoint>& orbit : figure.fainterOrbits) drawPath(orbit, "fainter-orbit");
    canvas.EndGroup();
  }
  if (!figure.previousPath.empty()) drawPath(figure.previousPath, "previous-orbit");
  drawPath(figure.path, "orbit");

  for (const FigureMeasure& m : figure.measures) {
    canvas.BeginGroup(m.inUse ? "measure in-use" : "measure excluded");
    canvas.Title(MeasureTitle(m));
    // From the computed position through the observed one, magnified; the
    // mark stays where the measure is.
    const PagePoint computed = sky(m.computed);
    const PagePoint observed = sky(m.observed);
    // Stretches the segment from its computed end: with computed x = 100, observed x = 103 and a
    // magnification of 5, the end is at 115. It may fall outside the frame, so the line is clipped
    // before it is drawn.
    const PagePoint end{computed.x + layout.ocMagnification * (observed.x - computed.x),
                        computed.y + layout.ocMagnification * (observed.y - computed.y)};
    canvas.Line(computed, ClippedTo(frame, computed, end), "oc");
    DrawMeasureMark(canvas, sky(m.observed), m.inUse);
    canvas.EndGroup();
  }

  DrawDiamond(canvas, sky(figure.periastron), "periastron");
  // Along multiplies the length by the scale, so the direction is brought back to unit length for
  // DrawArrowhead. A zero direction cannot be normalised, and no arrowhead is drawn for it.
  const PagePoint along = sky.Along(figure.arrowDirection);
  const Extended length = std::hypot(along.x, along.y);
  if (length > 0)
    DrawArrowhead(canvas, sky(figure.arrowAt), {along.x / length, along.y / length},
                  kArrowLength, "direction");
  // Sky coordinates are offsets from the primary, which is therefore at the origin.
  DrawCross(canvas, sky({0, 0}), kCrossArm);

  // Drawn after the data so that its border stays visible over them; the .frame rule sets no fill,
  // without which the rectangle would hide the plot.
  canvas.Rect({frame.left, frame.top}, frame.width, frame.height, "frame");
  DrawBottomTicks(canvas, frame, layout.eastTicks, east);
  DrawLeftTicks(canvas, frame, layout.northTicks, north);
  canvas.Text({frame.left + frame.width / 2, frame.Bottom() + 34},
              "east of the primary (arcsec)", "axis-title", TextAnchor::kMiddle);
  // Turned by -90 degrees, so the title reads upwards along the left side.
  canvas.Text({frame.left - 48, frame.top + frame.height / 2}, "north of the primary (arcsec)",
              "axis-title", TextAnchor::kMiddle, -90);
  DrawLegend(canvas, figure, layout);
  return canvas.Finish();
}
