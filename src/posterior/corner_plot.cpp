/*
 * Draws the posterior samples as a triangle of SVG panels: a histogram of each element on the
 * diagonal, and below it the density contours of each pair with a cross at the maximum posterior.
 * CornerPlotSvg turns the draws into one column of values and one shown range per element, and
 * panels in the same column or row share that range, so their axes line up. PanelAt places a panel
 * on the page, and PageX and PageY map values into it. The finished SVG is returned as text.
 */
#include "posterior/corner_plot.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "figures/axis_ticks.hpp"
#include "figures/svg_canvas.hpp"
#include "figures/svg_figure_parts.hpp"
#include "posterior/density_contours.hpp"
#include "text/shown_numbers.hpp"
#include "text/utf8_text.hpp"

namespace {

// The same name without the dot is passed to SvgCanvas in CornerPlotSvg; change both together.
constexpr const char* kRoot = ".corner-plot";
constexpr Extended kPanel = 92;   // px, each panel's side
constexpr Extended kGap = 6;      // px between panels
constexpr Extended kLeft = 78;    // px, room for the left column's labels
constexpr Extended kTop = 78;     // px, the title and its lines
constexpr Extended kBottom = 96;  // px, the bottom row's labels (turned)
constexpr Extended kRight = 20;
constexpr int kHistogramBins = 36;
constexpr int kDensityCells = 28;
constexpr std::size_t kLongestTitle = 60;
// The shares that the 2-D contours enclose: 1 - exp(-1/2), 1 - exp(-2).
constexpr double kInnerShare = 0.393;
// For a two-dimensional Gaussian these are the shares within one and two standard deviations. The
// subtitle in CornerPlotSvg spells them out as 39 % and 86 %, so it must change with them.
constexpr double kOuterShare = 0.865;
constexpr Extended kCrossArm = 4;

// The names as the axes show them.
const char* const kShownNames[kElementCount] = {"P (yr)",
                                                "T (yr)",
                                                "e",
                                                "a (\xE2\x80\xB3)",
                                                "i (\xC2\xB0)",
                                                "\xCE\xA9 (\xC2\xB0)",
                                                "\xCF\x89 (\xC2\xB0)"};

// The shared rules come first, so that a rule here wins over a shared one of equal specificity.
// Each selector starts with kRoot, which keeps these styles from other figures on the same page.
std::string Css() {
  const std::string r = kRoot;
  return SharedFigureCss(kRoot) + r +
         " .panel { fill: none; stroke: #404040; stroke-width: 1; }\n" + r +
         " .histogram { fill: none; stroke: #1d3f8f; stroke-width: 1.3; }\n" + r +
         " .median { stroke: #1d3f8f; stroke-width: 1.2; }\n" + r +
         " .interval { stroke: #1d3f8f; stroke-width: 1; stroke-dasharray: 4 3; }\n" + r +
         " .contour-1 { stroke: #1d3f8f; stroke-width: 1.4; }\n" + r +
         " .contour-2 { stroke: #6f8fcf; stroke-width: 1; }\n" + r +
         " .best line { stroke: #c8102e; stroke-width: 1.4; }\n" + r +
         " .element-label { font-size: 13px; }\n" + r + " .tick-label { font-size: 10px; }\n";
}

// The upper left corner of a panel in page pixels; its side is kPanel.
struct Panel {
  Extended left = 0;
  Extended top = 0;
};

// Rows count downwards: row 1, column 0 gives left 78 and top 78 + 98 = 176.
Panel PanelAt(int row, int column) {
  return {kLeft + column * (kPanel + kGap), kTop + row * (kPanel + kGap)};
}

// Needs r.high above r.low. Nothing is clamped: a value outside the range lands outside the panel,
// so callers that may have one test it first.
Extended PageX(const Panel& p, const ShownRange& r, double value) {
  return p.left + kPanel * static_cast<Extended>((value - r.low) / (r.high - r.low));
}

// SVG's y grows downwards, so the low end of the range is put at the panel's bottom edge.
Extended PageY(const Panel& p, const ShownRange& r, double value) {
  return p.top + kPanel - kPanel * static_cast<Extended>((value - r.low) / (r.high - r.low));
}

// Three or so ticks with labels under a panel of the bottom row (turned by
// 45 degrees, so that long ones such as epochs do not run into each
// other), or left of one of the left column.
void DrawTicks(SvgCanvas& canvas, const Panel& p, const ShownRange& r, bool bottom) {
  const AxisTicks ticks = NiceTicks(static_cast<Extended>(r.low), static_cast<Extended>(r.high), 3);
  for (Extended value : ticks.values) {
    const std::string label = TickLabel(ticks, value);
    if (bottom) {
      const Extended x = PageX(p, r, static_cast<double>(value));
      canvas.Line({x, p.top + kPanel}, {x, p.top + kPanel - 4}, "tick");
      canvas.Text({x + 3, p.top + kPanel + 10}, label, "tick-label", TextAnchor::kEnd, -45);
    } else {
      const Extended y = PageY(p, r, static_cast<double>(value));
      canvas.Line({p.left, y}, {p.left + 4, y}, "tick");
      // The shift of 3.5 px lowers the baseline so that the 10 px digits are centred on the tick.
      canvas.Text({p.left - 3, y + 3.5L}, label, "tick-label", TextAnchor::kEnd);
    }
  }
}

// Draws the outline of the bins, not separate bars. The highest bin takes 92 % of the panel, so
// heights cannot be compared between panels.
void DrawHistogram(SvgCanvas& canvas, const Panel& p, const std::vector<double>& values,
                   const ShownRange& r, const QuantityPosterior& q) {
  const std::vector<double> counts = Histogram(values, r, kHistogramBins);
  const double highest = *std::max_element(counts.begin(), counts.end());
  std::vector<PagePoint> steps;
  const Extended binWidth = kPanel / kHistogramBins;
  for (int b = 0; b < kHistogramBins; ++b) {
    // With no counts at all the line lies flat on the bottom edge instead of dividing by zero.
    const Extended height =
        highest > 0
            ? 0.92L * kPanel * static_cast<Extended>(counts[static_cast<std::size_t>(b)] / highest)
            : 0;
    const Extended y = p.top + kPanel - height;
    // Two points per bin make its flat top. The next bin starts at the same x, so the polyline
    // draws the vertical step between them itself.
    steps.push_back({p.left + b * binWidth, y});
    steps.push_back({p.left + (b + 1) * binWidth, y});
  }
  canvas.Polyline(steps, "histogram");
  auto vertical = [&](Extended value, const char* classes) {
    const double v = static_cast<double>(value);
    // Skips a line that would fall outside the panel; written as a negation, the test also skips a
    // NaN.
    if (!(v >= r.low && v <= r.high)) return;
    const Extended x = PageX(p, r, v);
    canvas.Line({x, p.top}, {x, p.top + kPanel}, classes);
  };
  vertical(q.median, "median");
  vertical(q.p16, "interval");
  vertical(q.p84, "interval");
}

// x[i] and y[i] must come from the same draw, or the density would show a relation the samples do
// not have.
void DrawDensity(SvgCanvas& canvas, const Panel& p, const std::vector<double>& x,
                 const std::vector<double>& y, const ShownRange& rx, const ShownRange& ry,
                 double bestX, double bestY) {
  const DensityGrid grid = DensityOf(x, y, rx, ry, kDensityCells);
  const Extended cell = kPanel / kDensityCells;
  canvas.BeginGroup("contours");
  // The outer contour comes first, because SVG paints later elements over earlier ones and the
  // inner contour should stay on top.
  const struct {
    double share;
    const char* classes;
  } levels[] = {{kOuterShare, "contour-2"}, {kInnerShare, "contour-1"}};
  for (const auto& level : levels)
    for (const ContourSegment& s : ContourSegments(grid, LevelHolding(grid, level.share))) {
      // Segments of the border of zeros lie half a cell outside the panel:
      // they are held at its edge.
      auto px = [&](double u) {
        // Contour coordinates count grid cells: with 28 cells over 92 px, u = 14 lies 46 px from
        // the left edge.
        return p.left +
               cell * std::clamp(static_cast<Extended>(u), Extended(0), Extended(kDensityCells));
      };
      auto py = [&](double v) {
        return p.top + kPanel -
               cell * std::clamp(static_cast<Extended>(v), Extended(0), Extended(kDensityCells));
      };
      canvas.Line({px(s.x1), py(s.y1)}, {px(s.x2), py(s.y2)}, level.classes);
    }
  canvas.EndGroup();
  // The cross is left out when the best point is outside either shown range, since PageX and PageY
  // would place it beyond the panel.
  if (bestX >= rx.low && bestX <= rx.high && bestY >= ry.low && bestY <= ry.high) {
    const PagePoint c{PageX(p, rx, bestX), PageY(p, ry, bestY)};
    canvas.BeginGroup("best");
    // No class is needed: the ".best line" rule styles the lines through their group.
    canvas.Line({c.x - kCrossArm, c.y}, {c.x + kCrossArm, c.y}, "");
    canvas.Line({c.x, c.y - kCrossArm}, {c.x, c.y + kCrossArm}, "");
    canvas.EndGroup();
  }
}

}  // namespace

std::string CornerPlotSvg(const PosteriorResult& result, const std::string& name) {
  const std::string shown = AsUtf8(name);
  // For seven elements the page is 78 + 644 + 36 + 20 = 778 px wide and, by the same sum with kTop
  // and kBottom, 854 px high.
  const Extended width = kLeft + kElementCount * kPanel + (kElementCount - 1) * kGap + kRight;
  const Extended height = kTop + kElementCount * kPanel + (kElementCount - 1) * kGap + kBottom;
  SvgCanvas canvas(width, height, "corner-plot", "Posterior of " + shown, Css());
  canvas.Rect({0, 0}, width, height, "background");
  // Only this heading is shortened; the text given to SvgCanvas keeps the whole name.
  canvas.Text({kLeft, 26}, ShortenedTitle("Posterior of " + shown, kLongestTitle), "title");
  canvas.Text({kLeft, 46},
              std::to_string(result.samples) + " samples, " + std::to_string(result.walkers) +
                  " walkers; contours hold 39 % and 86 % of the samples",
              "subtitle");
  canvas.Text({kLeft, 63},
              "histograms: median and 68 % interval (dashed); cross: maximum posterior",
              "subtitle");

  std::array<std::vector<double>, kElementCount> columns;
  std::array<ShownRange, kElementCount> ranges;
  for (int k = 0; k < kElementCount; ++k) {
    // Turns the draws into one column per element. Position i is the same draw in each column,
    // which DrawDensity relies on.
    columns[k].reserve(result.draws.size());
    for (const PosteriorSample& s : result.draws) columns[k].push_back(s[k]);
    ranges[k] = ShownRangeOf(columns[k]);
  }
  for (int row = 0; row < kElementCount; ++row) {
    // Stops at the diagonal, because the panels above it would only repeat the pairs with their
    // axes swapped.
    for (int column = 0; column <= row; ++column) {
      const Panel p = PanelAt(row, column);
      if (row == column) {
        DrawHistogram(canvas, p, columns[row], ranges[row], result.elements[row]);
      } else {
        // The column's element runs along x and the row's along y, matching the ranges used for
        // the ticks below.
        DrawDensity(canvas, p, columns[column], columns[row], ranges[column], ranges[row],
                    static_cast<double>(result.maximumPosterior[column]),
                    static_cast<double>(result.maximumPosterior[row]));
      }
      // Drawn after the contents so that the frame lies over the curves; the panel rule has no
      // fill and hides nothing.
      canvas.Rect({p.left, p.top}, kPanel, kPanel, "panel");
      if (row == kElementCount - 1) {
        DrawTicks(canvas, p, ranges[column], true);
        // 62 px below the panel clears the turned tick labels and stays within the 96 px of
        // kBottom.
        canvas.Text({p.left + kPanel / 2, p.top + kPanel + 62}, kShownNames[column],
                    "element-label", TextAnchor::kMiddle);
      }
      // Row 0 is left out because its only panel is a histogram, whose height shows counts and not
      // values of the element.
      if (column == 0 && row > 0) {
        DrawTicks(canvas, p, ranges[row], false);
        // Turned to read upwards, 20 px from the page's left edge (78 - 58), clear of the tick
        // labels beside the panel.
        canvas.Text({p.left - 58, p.top + kPanel / 2}, kShownNames[row], "element-label",
                    TextAnchor::kMiddle, -90);
      }
    }
  }
  return canvas.Finish();
}
