/*
 * Draws the radial velocities of a combined solution as an SVG document with two panels over a
 * common phase axis. A first pass evaluates the fitted orbit at evenly spaced phases and runs
 * through the observed velocities, because the scales must be settled before anything can be
 * placed. Drawing then follows paint order: in each panel the grid, then lines and marks, then the
 * frame and ticks on top. Both panels use the same low-weight test and mark shapes, so a velocity
 * looks alike in the two.
 */
#include "figures/svg_velocity_figure.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "figures/axis_ticks.hpp"
#include "figures/svg_canvas.hpp"
#include "figures/svg_figure_layout.hpp"
#include "figures/svg_figure_parts.hpp"
#include "text/markup_text.hpp"
#include "text/shown_numbers.hpp"
#include "text/utf8_text.hpp"

namespace {

// Prefix of the rules in FigureCss; it must name the class given to the canvas in
// VelocityFigureSvg, or the rules match nothing.
constexpr const char* kRoot = ".velocity-figure";
constexpr std::size_t kLongestTitle = 64;
constexpr Extended kWidth = 640;
constexpr Extended kLeft = 78;
constexpr Extended kPanelWidth = 530;
constexpr Extended kUpperTop = 84;
constexpr Extended kUpperHeight = 300;
constexpr Extended kGap = 14;
constexpr Extended kLowerHeight = 120;
// Intervals, not points: the loops run from 0 to 240 inclusive, so a curve has 241 points and
// reaches both edges of the panel.
constexpr int kCurvePoints = 240;
constexpr Extended kLegendColumn = 150;  // px between the legend's entries
// A velocity whose sigma exceeds this many times the median sigma is drawn
// faint and does not set the scale of the O - C panel (a blend of sigma
// 10 km/s among velocities of 0.05 km/s would squeeze the others into a
// line); beyond the scale it is drawn at the panel's edge.
constexpr Extended kLowWeightSigmaRatio = 5;

std::string FigureCss() {
  const std::string r = kRoot;
  // The order of the rules matters: the low-weight mark rule has the same specificity as the
  // primary and secondary ones, and a faint velocity's group carries both classes, so it wins only
  // by coming later.
  return SharedFigureCss(kRoot) +
         r + " .curve { fill: none; stroke-width: 1.6; }\n" +
         r + " .curve.primary { stroke: #1d3f8f; }\n" +
         r + " .curve.secondary { stroke: #c8102e; stroke-dasharray: 7 4; }\n" +
         r + " .systemic { stroke: #5a5a5a; stroke-width: 1; stroke-dasharray: 2 3; }\n" +
         r + " .systemic-label { font-size: 11px; fill: #4a4a4a; }\n" +
         r + " .zero { stroke: #5a5a5a; stroke-width: 1; }\n" +
         r + " .primary .mark { fill: #1d3f8f; stroke: none; }\n" +
         r + " .secondary .mark { fill: #ffffff; stroke: #c8102e; stroke-width: 1.4; }\n" +
         r + " .low-weight .mark { fill: #ffffff; stroke: #8c8c8c; stroke-width: 1.2; }\n" +
         r + " .legend-line.primary { stroke: #1d3f8f; stroke-width: 1.6; }\n" +
         r + " .legend-line.secondary { stroke: #c8102e; stroke-width: 1.6; "
             "stroke-dasharray: 7 4; }\n";
}

// The square is shifted by the radius so that it is centred on `at`, as the circle is.
void DrawMark(SvgCanvas& canvas, PagePoint at, VelocityComponent component) {
  if (component == VelocityComponent::kPrimary)
    canvas.Circle(at, kMarkRadius, "mark");
  else
    canvas.Rect({at.x - kMarkRadius, at.y - kMarkRadius}, 2 * kMarkRadius, 2 * kMarkRadius,
                "mark");
}

const char* ComponentClass(VelocityComponent c) {
  return c == VelocityComponent::kPrimary ? "primary" : "secondary";
}

// Works on a copy, so the points keep their order. For an even count it takes the upper of the two
// middle values: sigmas 0.05, 0.05, 0.06 and 10 give index 2, that is 0.06. No points give 0,
// which switches the low-weight test off.
Extended MedianSigma(const std::vector<VelocityPoint>& points) {
  std::vector<Extended> sigma;
  for (const VelocityPoint& p : points) sigma.push_back(p.sigma);
  if (sigma.empty()) return 0;
  const auto middle = sigma.begin() + static_cast<long>(sigma.size() / 2);
  std::nth_element(sigma.begin(), middle, sigma.end());
  return sigma[sigma.size() / 2];
}

std::string PointClasses(const VelocityPoint& p, bool lowWeight) {
  return std::string("velocity ") + ComponentClass(p.component) + (lowWeight ? " low-weight" : "");
}

// Range of values with a margin of a twentieth on each side.
std::pair<Extended, Extended> Padded(Extended low, Extended high) {
  // Equal bounds would leave the axis without a span, so they are widened by 1 each way: 3 and 3
  // become 2 and 4. Otherwise 0 and 40 become -2 and 42.
  if (!(high > low)) return {low - 1, high + 1};
  const Extended margin = (high - low) / 20;
  return {low - margin, high + margin};
}

// Called after a panel's marks, so that the frame and ticks are painted over them.
void DrawFrameAndTicks(SvgCanvas& canvas, const PageBox& panel, const AxisTicks& phaseTicks,
                       const ValueToPage& x, const AxisTicks& valueTicks, const ValueToPage& y,
                       bool phaseLabels) {
  canvas.Rect({panel.left, panel.top}, panel.width, panel.height, "frame");
  DrawLeftTicks(canvas, panel, valueTicks, y);
  if (phaseLabels) {
    DrawBottomTicks(canvas, panel, phaseTicks, x);
  } else {
    for (const Extended v : phaseTicks.values)
      canvas.Line({x(v), panel.Bottom()}, {x(v), panel.Bottom() - 5}, "tick");
  }
}

}  // namespace

std::string VelocityFigureSvg(const CombinedSolution& s, const std::string& name) {
  const std::string shown = AsUtf8(name);
  const FitVector values = FittedValues(s.fit);
  const Extended P = values(kElementP);
  const Extended T = values(kElementT);
  // Relies on V0 being the last parameter of the combined model; a parameter appended after it
  // would be taken for the systemic velocity.
  const Extended v0 = values(values.size() - 1);

  // The curves at even phases, and the range of everything drawn.
  std::vector<PredictedVelocity> curve;
  // Starting from V0 keeps the systemic line within the panel whatever the velocities are.
  Extended low = v0;
  Extended high = v0;
  for (int k = 0; k <= kCurvePoints; ++k) {
    const Extended phase = static_cast<Extended>(k) / kCurvePoints;
    // Phase 0 falls on T: with T = 1990 and P = 20, k = 60 is phase 0.25 and epoch 1995.
    curve.push_back(PredictVelocity(values, s.doubleLined, T + phase * P));
    low = std::min({low, curve.back().primary, curve.back().secondary});
    high = std::max({high, curve.back().primary, curve.back().secondary});
  }
  const Extended lowWeightSigma = kLowWeightSigmaRatio * MedianSigma(s.velocities);
  auto isLowWeight = [lowWeightSigma](const VelocityPoint& p) {
    // With a median of 0 the threshold is 0 and any positive sigma would exceed it, so then no
    // velocity counts as low-weight. With a median of 0.06 the threshold is 0.3.
    return lowWeightSigma > 0 && p.sigma > lowWeightSigma;
  };
  Extended largestOc = 0;
  long lowWeightCount = 0;
  for (const VelocityPoint& p : s.velocities) {
    // Low-weight velocities still widen the upper panel's range, so their marks fit there; they
    // are left out of the O - C scale alone.
    low = std::min(low, p.observed);
    high = std::max(high, p.observed);
    if (isLowWeight(p))
      ++lowWeightCount;
    else
      largestOc = std::max(largestOc, std::fabs(p.observed - p.computed));
  }
  const auto [vLow, vHigh] = Padded(low, high);
  // Leaves 15 percent of headroom: a largest O - C of 0.4 gives a scale of -0.46 to 0.46. Without
  // a nonzero residual to go by, 1 keeps the axis from collapsing.
  const Extended ocLimit = largestOc > 0 ? largestOc * 1.15L : 1;

  const PageBox upper{kLeft, kUpperTop, kPanelWidth, kUpperHeight};
  const PageBox lower{kLeft, upper.Bottom() + kGap, kPanelWidth, kLowerHeight};
  // The 78 px under the lower panel hold the phase labels, the axis title at 34 and the legend at
  // 60.
  const Extended height = lower.Bottom() + 78;
  const ValueToPage x(0, 1, upper.left, upper.Right());
  // The low value maps to the bottom edge because page y grows downwards.
  const ValueToPage y(vLow, vHigh, upper.Bottom(), upper.top);
  const ValueToPage yOc(-ocLimit, ocLimit, lower.Bottom(), lower.top);
  const AxisTicks phaseTicks = NiceTicks(0, 1, 10);
  const AxisTicks vTicks = NiceTicks(vLow, vHigh, 6);
  const AxisTicks ocTicks = NiceTicks(-ocLimit, ocLimit, 4);

  SvgCanvas canvas(kWidth, height, "velocity-figure", "Radial velocities of " + shown,
                   FigureCss());
  canvas.Rect({0, 0}, kWidth, height, "background");
  canvas.Text({upper.left, 26}, ShortenedTitle(shown, kLongestTitle), "title");
  canvas.Text({upper.left, 46},
              "Radial velocities against phase (P = " + FixedText(P, 4) + " yr, T = " +
                  FixedText(T, 4) + ")",
              "subtitle");
  canvas.Text({upper.left, 46 + kSubtitleLineHeight},
              ShortenedTitle("Times: " + s.timeScales, 80), "subtitle");

  canvas.BeginGroup("panel velocity");
  DrawGrid(canvas, upper, phaseTicks, x, vTicks, y);
  canvas.Line({upper.left, y(v0)}, {upper.Right(), y(v0)}, "systemic");
  canvas.Text({upper.Right() - 4, y(v0) - 4},
              "V\xE2\x82\x80 = " + WithMinusSign(FixedText(v0, 2)) + " km/s", "systemic-label",
              TextAnchor::kEnd);
  std::vector<PagePoint> primary;
  std::vector<PagePoint> secondary;
  // Must run over the same k as the loop that filled `curve`, since the phase is recomputed from k
  // and not stored with the velocities.
  for (int k = 0; k <= kCurvePoints; ++k) {
    const Extended px = x(static_cast<Extended>(k) / kCurvePoints);
    primary.push_back({px, y(curve[static_cast<std::size_t>(k)].primary)});
    secondary.push_back({px, y(curve[static_cast<std::size_t>(k)].secondary)});
  }
  canvas.Polyline(primary, "curve primary");
  if (s.doubleLined) canvas.Polyline(secondary, "curve secondary");
  for (const VelocityPoint& p : s.velocities) {
    canvas.BeginGroup(PointClasses(p, isLowWeight(p)));
    // The literal is split before the C because C is a hexadecimal digit and would otherwise be
    // read as part of the escape.
    canvas.Title("line " + std::to_string(p.line) + ", " + FixedText(p.epoch, 4) + ", " +
                 ComponentLetter(p.component) + ": " + WithMinusSign(FixedText(p.observed, 2)) +
                 " km/s, O\xE2\x88\x92" "C " +
                 WithMinusSign(FixedText(p.observed - p.computed, 2)));
    DrawMark(canvas, {x(p.phase), y(p.observed)}, p.component);
    canvas.EndGroup();
  }
  DrawFrameAndTicks(canvas, upper, phaseTicks, x, vTicks, y, false);
  canvas.Text({upper.left - 48, upper.top + upper.height / 2}, "V (km/s)", "axis-title",
              TextAnchor::kMiddle, -90);
  canvas.EndGroup();

  canvas.BeginGroup("panel oc");
  DrawGrid(canvas, lower, phaseTicks, x, ocTicks, yOc);
  canvas.Line({lower.left, yOc(0)}, {lower.Right(), yOc(0)}, "zero");
  for (const VelocityPoint& p : s.velocities) {
    canvas.BeginGroup(PointClasses(p, isLowWeight(p)));
    canvas.Title("line " + std::to_string(p.line) + ", " + ComponentLetter(p.component) +
                 ": O\xE2\x88\x92" "C " + WithMinusSign(FixedText(p.observed - p.computed, 2)) +
                 " km/s, \xCF\x83 " + FixedText(p.sigma, 2));
    // Only a low-weight velocity can be moved by this, as the limit exceeds the O - C of the
    // others. With a limit of 0.46 an O - C of 3 is drawn at 0.46, while its title still gives
    // 3.00.
    const Extended oc = std::clamp(p.observed - p.computed, -ocLimit, ocLimit);
    DrawMark(canvas, {x(p.phase), yOc(oc)}, p.component);
    canvas.EndGroup();
  }
  // The phase labels stand under this panel only; both panels use the same x mapping, so they
  // serve the upper one too.
  DrawFrameAndTicks(canvas, lower, phaseTicks, x, ocTicks, yOc, true);
  canvas.Text({lower.left - 48, lower.top + lower.height / 2}, "O\xE2\x88\x92" "C (km/s)",
              "axis-title", TextAnchor::kMiddle, -90);
  canvas.Text({lower.left + lower.width / 2, lower.Bottom() + 34}, "phase", "axis-title",
              TextAnchor::kMiddle);
  canvas.EndGroup();

  const long countA = std::count_if(s.velocities.begin(), s.velocities.end(),
                                    [](const VelocityPoint& p) {
                                      return p.component == VelocityComponent::kPrimary;
                                    });
  // What is not primary counts as B, the same split that DrawMark makes.
  const long countB = static_cast<long>(s.velocities.size()) - countA;
  const Extended legendY = lower.Bottom() + 60;
  canvas.BeginGroup("legend");
  DrawLegendEntry(canvas, {lower.left, legendY}, "A (" + std::to_string(countA) + ")",
                  "primary", [&](PagePoint c) {
                    canvas.Line({c.x - 11, c.y}, {c.x + 11, c.y}, "legend-line primary");
                    DrawMark(canvas, c, VelocityComponent::kPrimary);
                  });
  if (s.doubleLined)
    DrawLegendEntry(canvas, {lower.left + kLegendColumn, legendY},
                    "B (" + std::to_string(countB) + ")", "secondary", [&](PagePoint c) {
                      canvas.Line({c.x - 11, c.y}, {c.x + 11, c.y}, "legend-line secondary");
                      DrawMark(canvas, c, VelocityComponent::kSecondary);
                    });
  // Keeps the third column even when B has no entry. The sample is a circle, though low-weight
  // velocities of B are drawn as squares.
  if (lowWeightCount > 0)
    DrawLegendEntry(canvas, {lower.left + 2 * kLegendColumn, legendY},
                    "\xCF\x83 over " + FixedText(kLowWeightSigmaRatio, 0) +
                        "\xC3\x97 the median (" + std::to_string(lowWeightCount) + ")",
                    "low-weight", [&](PagePoint c) {
                      DrawMark(canvas, c, VelocityComponent::kPrimary);
                    });
  canvas.EndGroup();
  return canvas.Finish();
}
