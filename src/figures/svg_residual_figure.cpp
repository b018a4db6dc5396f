#include "figures/svg_residual_figure.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "text/utf8_text.hpp"
#include "text/markup_text.hpp"
#include "text/shown_numbers.hpp"
#include "figures/svg_canvas.hpp"
#include "figures/svg_figure_layout.hpp"
#include "figures/svg_figure_parts.hpp"

namespace {

constexpr const char* kRoot = ".residual-figure";
constexpr std::size_t kLongestTitle = 64;
constexpr std::size_t kLongestSubtitle = 68;  // characters of a line of the heading
constexpr std::size_t kLongestNarrowTitle = 30;
constexpr std::size_t kLongestNarrowSubtitle = 38;
constexpr Extended kOffScaleSize = 5;  // px, the triangle's half base
constexpr Extended kOffScaleLabelWidth = 56;  // px, the widest value beside it

std::string FigureCss() {
  const std::string r = kRoot;
  return SharedFigureCss(kRoot) +
         r + " .zero { stroke: #5a5a5a; stroke-width: 1; }\n" +
         r + " .off-scale { fill: #c8102e; stroke: none; }\n" +
         r + " .in-use .off-scale { fill: #1d3f8f; }\n" +
         r + " .off-scale-value { font-size: 11px; }\n";
}

// Draws one panel: its frame, ticks, zero line and a mark per measure.
// `valueOf` picks the panel's residual of a point.
template <typename ValueOf>
void DrawPanel(SvgCanvas& canvas, const ResidualFigure& figure, const ResidualFigureLayout& layout,
               const PageBox& panel, const ValueToPage& y, std::string_view classes,
               std::string_view axisTitle, bool timeLabels, ValueOf valueOf, bool* offScale) {
  canvas.BeginGroup(classes);
  DrawGrid(canvas, panel, layout.timeTicks, layout.time, layout.valueTicks, y);
  canvas.Line({panel.left, y(0)}, {panel.Right(), y(0)}, "zero");
  for (const ResidualPoint& p : figure.points) {
    const Extended value = valueOf(p);
    canvas.BeginGroup(p.inUse ? "residual in-use" : "residual excluded");
    canvas.Title(FixedText(p.epoch, 3) + (p.inUse ? "" : " (excluded)") + ": " +
                 WithMinusSign(FixedText(value, 4)) + "\xE2\x80\xB3");
    const Extended x = layout.time(p.epoch);
    if (std::fabs(value) <= layout.valueLimit) {
      DrawMeasureMark(canvas, {x, y(value)}, p.inUse);
    } else {
      // At the edge the residual points to, with its value beside it.
      *offScale = true;
      const Extended sense = value > 0 ? 1 : -1;
      const Extended edge = y(sense * layout.valueLimit);
      const Extended inward = value > 0 ? 1 : -1;  // page y grows downwards
      canvas.Polygon({{x, edge}, {x - kOffScaleSize, edge + inward * 8},
                      {x + kOffScaleSize, edge + inward * 8}},
                     "off-scale");
      // The value on the side of the mark that has room for it within the
      // panel: to the right, or to the left near the panel's right edge
      // (a label of up to 8 characters of 11 px takes at most 56 px).
      const std::string label = WithMinusSign(FixedText(value, DecimalsForDigits(value, 3)));
      const bool roomOnTheRight = x + kOffScaleSize + 3 + kOffScaleLabelWidth <= panel.Right();
      canvas.Text({roomOnTheRight ? x + kOffScaleSize + 3 : x - kOffScaleSize - 3, edge + inward * 9},
                  label, "off-scale-value",
                  roomOnTheRight ? TextAnchor::kStart : TextAnchor::kEnd);
    }
    canvas.EndGroup();
  }
  canvas.Rect({panel.left, panel.top}, panel.width, panel.height, "frame");
  DrawLeftTicks(canvas, panel, layout.valueTicks, y, layout.valueExponent);
  for (const Extended v : layout.timeTicks.values) {
    const Extended at = layout.time(v);
    canvas.Line({at, panel.Bottom()}, {at, panel.Bottom() - 5}, "tick");
    canvas.Line({at, panel.top}, {at, panel.top + 5}, "tick");
    if (timeLabels)
      canvas.Text({at, panel.Bottom() + 15}, TickLabel(layout.timeTicks, v), "tick-label",
                  TextAnchor::kMiddle);
  }
  const std::string unit =
      layout.valueExponent == 0 ? "arcsec" : PowerOfTen(layout.valueExponent) + " arcsec";
  canvas.Text({panel.left - 56, panel.top + panel.height / 2},
              std::string(axisTitle) + " (" + unit + ")", "axis-title", TextAnchor::kMiddle, -90);
  canvas.EndGroup();
}

// The heading under the title: what the residuals are taken against and
// how many there are; for another orbit than the run's, a second line says
// where it is from and what its theta is referred to.
// A narrow figure puts the counts on a line of their own and shortens
// the lines of another orbit more.
std::vector<std::string> Subtitles(const ResidualFigure& figure, bool narrow) {
  const std::string minus = "Observed \xE2\x88\x92 computed";
  const std::size_t longest = narrow ? kLongestNarrowSubtitle : kLongestSubtitle;
  if (figure.orbitSource.empty()) {
    std::string counts = std::to_string(figure.inUseCount) + " in use";
    if (figure.excludedCount > 0)
      counts += ", " + std::to_string(figure.excludedCount) + " excluded";
    if (narrow) return {minus, "(" + counts + ")"};
    return {minus + " (" + counts + ")"};
  }
  const std::string equinox = figure.precessed ? "; \xCE\xB8 referred to the equinox of date"
                                               : "; \xCE\xB8 at the orbit's equinox";
  // "from " and the equinox take their characters (theta is two bytes of
  // one), the source the rest.
  const std::size_t sourceRoom = longest > 5 + equinox.size() ? longest - 5 - (equinox.size() - 1)
                                                             : 1;
  return {ShortenedTitle(minus + " by the orbit of " + AsUtf8(figure.orbitName) + " (" +
                             std::to_string(figure.inUseCount) + " measures)",
                         longest),
          "from " + ShortenedAtStart(AsUtf8(figure.orbitSource), sourceRoom) + equinox};
}

}  // namespace

std::string ResidualFigureSvg(const ResidualFigure& figure, const std::string& name,
                              Extended width) {
  // A catalogue line's designation may be Latin-1; the document is UTF-8.
  const std::string shown = AsUtf8(name);
  const ResidualFigureLayout layout = LayOutResidualFigure(figure, width);
  const bool narrow = IsNarrowFigure(width);
  SvgCanvas canvas(layout.width, layout.height, narrow ? "residual-figure narrow" : "residual-figure",
                   "Residuals of " + shown, FigureCss());
  canvas.Rect({0, 0}, layout.width, layout.height, "background");
  const PageBox& upper = layout.rhoPanel;
  // A narrow figure's heading starts at its left edge, as its legend does.
  const Extended headingLeft = narrow ? layout.legend.left : upper.left;
  canvas.Text({headingLeft, 26}, ShortenedTitle(shown, narrow ? kLongestNarrowTitle : kLongestTitle),
              "title");
  const std::vector<std::string> subtitles = Subtitles(figure, narrow);
  for (std::size_t k = 0; k < subtitles.size(); ++k)
    canvas.Text({headingLeft, 46 + kSubtitleLineHeight * static_cast<Extended>(k)}, subtitles[k],
                "subtitle");

  bool offScale = false;
  DrawPanel(canvas, figure, layout, layout.rhoPanel, layout.rhoValue, "panel rho",
            "d\xCF\x81", false, [](const ResidualPoint& p) { return p.dRho; },
            &offScale);
  DrawPanel(canvas, figure, layout, layout.arcPanel, layout.arcValue, "panel arc",
            "\xCF\x81\xC2\xB7" "d\xCE\xB8", true,
            [](const ResidualPoint& p) { return p.arc; }, &offScale);
  const PageBox& lower = layout.arcPanel;
  canvas.Text({lower.left + lower.width / 2, lower.Bottom() + 34}, "epoch (year)", "axis-title",
              TextAnchor::kMiddle);

  const LegendPlace& place = layout.legend;
  int entry = 0;
  auto next = [&]() {
    const int k = entry++;
    return PagePoint{place.left + (k % place.columns) * place.column,
                     place.top + (k / place.columns) * 18};
  };
  canvas.BeginGroup("legend");
  // Against another orbit, no measure is excluded from it.
  const std::string measures = figure.orbitSource.empty() ? "measure in use (" : "measure (";
  DrawLegendEntry(canvas, next(), measures + std::to_string(figure.inUseCount) + ")", "in-use",
                  [&](PagePoint c) { DrawMeasureMark(canvas, c, true); });
  if (figure.excludedCount > 0)
    DrawLegendEntry(canvas, next(),
                    "excluded measure (" + std::to_string(figure.excludedCount) + ")",
                    "excluded", [&](PagePoint c) { DrawMeasureMark(canvas, c, false); });
  if (offScale)
    DrawLegendEntry(canvas, next(),
                    "off the scale", "excluded", [&](PagePoint c) {
                      canvas.Polygon({{c.x, c.y - 5}, {c.x - 5, c.y + 3}, {c.x + 5, c.y + 3}},
                                     "off-scale");
                    });
  canvas.EndGroup();
  return canvas.Finish();
}
