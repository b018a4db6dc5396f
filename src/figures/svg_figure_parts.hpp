#pragma once

#include <string>
#include <string_view>

#include "figures/axis_ticks.hpp"
#include "figures/svg_canvas.hpp"
#include "figures/svg_figure_layout.hpp"

// What the orbit figure and the residual figure draw alike.

// The font and colours both figures share, as CSS rules under the root
// class `root` (".orbit-figure"), for the document's style sheet.
std::string SharedFigureCss(std::string_view root);

// A title shortened to at most `longest` characters (UTF-8 characters, not
// bytes), ending in an ellipsis when it was longer.
std::string ShortenedTitle(const std::string& title, std::size_t longest);

// The same shortened at its start, keeping its end (the file and line of
// "/a/long/path/orbits.txt, line 9"): an ellipsis, then the last
// characters.
std::string ShortenedAtStart(const std::string& text, std::size_t longest);

// The label of a tick value, with the tick step's decimals and a minus sign,
// counted in units of 10^exponent ("5" for 5e-8 with exponent -8).
std::string TickLabel(const AxisTicks& ticks, Extended value, int exponent = 0);

// A power of ten as set in type: "10\u207B\u2078" for -8.
std::string PowerOfTen(int exponent);

// Tick marks with their labels along the bottom side of a frame, at the
// page x of each value.
void DrawBottomTicks(SvgCanvas& canvas, const PageBox& frame, const AxisTicks& ticks,
                     const ValueToPage& x);
// Tick marks along the left side, at the page y of each value, labelled in
// units of 10^exponent.
void DrawLeftTicks(SvgCanvas& canvas, const PageBox& frame, const AxisTicks& ticks,
                   const ValueToPage& y, int exponent = 0);
// Faint grid lines across the frame at the ticks.
void DrawGrid(SvgCanvas& canvas, const PageBox& frame, const AxisTicks& xTicks,
              const ValueToPage& x, const AxisTicks& yTicks, const ValueToPage& y);

// The mark of a measure in use (a filled circle) and of an excluded one (an
// open square), centred on a point, with the class "mark".
void DrawMeasureMark(SvgCanvas& canvas, PagePoint at, bool inUse);
inline constexpr Extended kMarkRadius = 3.2L;  // px; half the square's side too

// One legend entry: a sample drawn by `sample` in a box of 22 x 12 px whose
// left end is at `at` (vertically centred), and the text after it.
template <typename Sample>
void DrawLegendEntry(SvgCanvas& canvas, PagePoint at, std::string_view text,
                     std::string_view classes, Sample sample) {
  canvas.BeginGroup(classes);
  sample(PagePoint{at.x + 11, at.y});
  canvas.Text({at.x + 28, at.y + 4}, text, "legend-text");
  canvas.EndGroup();
}
