/*
 * Supplies the pieces the two figures have in common: style rules, shortened headings, number
 * labels, ticks, grid and measure marks. Nothing is kept between calls; the drawing functions
 * append to the caller's canvas, so the order of the calls is the stacking order in the SVG. Grid
 * lines and tick marks coincide when the caller passes the same AxisTicks and ValueToPage to both.
 */
#include "figures/svg_figure_parts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "text/markup_text.hpp"
#include "text/shown_numbers.hpp"

namespace {

constexpr Extended kTickLength = 5;  // px, inwards from the frame

}  // namespace

// Each selector starts with the root, so class names as general as .title or .tick do not style
// the rest of a page that embeds the figure.
std::string SharedFigureCss(std::string_view root) {
  const std::string r(root);
  return r + " { font-family: \"Liberation Sans\", Arial, Helvetica, \"DejaVu Sans\", "
             "sans-serif; }\n" +
         r + " text { fill: #1a1a1a; font-size: 12px; }\n" +
         r + " .title { font-size: 18px; font-weight: bold; }\n" +
         r + " .subtitle { font-size: 13px; fill: #333333; }\n" +
         r + " .axis-title { font-size: 13px; }\n" +
         r + " .tick-label { font-size: 12px; fill: #333333; }\n" +
         r + " .background { fill: #ffffff; }\n" +
         r + " .frame { fill: none; stroke: #404040; stroke-width: 1; }\n" +
         r + " .tick { stroke: #404040; stroke-width: 1; }\n" +
         r + " .grid { stroke: #e4e4e4; stroke-width: 1; }\n" +
         r + " .in-use .mark { fill: #1d3f8f; stroke: none; }\n" +
         r + " .excluded .mark { fill: #ffffff; stroke: #c8102e; stroke-width: 1.4; }\n";
}

// Counts characters and cuts in front of the one numbered `longest` if others follow it: with 3,
// "abcd" becomes "ab…" and "abc" stays whole. The count starts at 1, so a `longest` of 0 returns
// the title uncut.
std::string ShortenedTitle(const std::string& title, std::size_t longest) {
  std::size_t characters = 0;
  for (std::size_t k = 0; k < title.size(); ++k) {
    // A character starts at every byte but a UTF-8 continuation byte.
    if ((static_cast<unsigned char>(title[k]) & 0xC0) == 0x80) continue;
    if (++characters == longest) {
      // The last place goes to the ellipsis when more characters follow.
      std::size_t rest = k + 1;
      // Steps over the rest of this character, so that its own continuation bytes are not taken
      // for a following character.
      while (rest < title.size() && (static_cast<unsigned char>(title[rest]) & 0xC0) == 0x80)
        ++rest;
      if (rest < title.size()) return title.substr(0, k) + "\xE2\x80\xA6";
    }
  }
  return title;
}

// Reads backwards, so a character is counted at its first byte, after its continuation bytes. With
// 3, "abcd" becomes "…cd"; "abc" reaches the count at k = 0, where nothing precedes, and stays
// whole.
std::string ShortenedAtStart(const std::string& text, std::size_t longest) {
  std::size_t characters = 0;
  for (std::size_t k = text.size(); k-- > 0;) {
    if ((static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) continue;
    // The first place goes to the ellipsis when more characters precede.
    if (++characters == longest && k > 0) {
      std::size_t next = k + 1;
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
      return "\xE2\x80\xA6" + text.substr(next);
    }
  }
  return text;
}

// The decimals shift with the unit: 0.25 with 2 decimals and exponent -1 is printed as 2.5 with 1
// decimal. The floor of 0 holds when the exponent takes away more decimals than the ticks have.
std::string TickLabel(const AxisTicks& ticks, Extended value, int exponent) {
  const Extended unit = std::pow(10.0L, static_cast<Extended>(exponent));
  return WithMinusSign(FixedText(value / unit, std::max(0, ticks.decimals + exponent)));
}

std::string PowerOfTen(int exponent) {
  static const char* const kDigits[] = {"\xE2\x81\xB0", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3",
                                        "\xE2\x81\xB4", "\xE2\x81\xB5", "\xE2\x81\xB6",
                                        "\xE2\x81\xB7", "\xE2\x81\xB8", "\xE2\x81\xB9"};
  std::string text = "10";
  if (exponent < 0) text += "\xE2\x81\xBB";  // superscript minus
  // The sign is already written; abs leaves digits only, which the index into the table needs.
  for (const char digit : std::to_string(std::abs(exponent))) text += kDigits[digit - '0'];
  return text;
}

void DrawBottomTicks(SvgCanvas& canvas, const PageBox& frame, const AxisTicks& ticks,
                     const ValueToPage& x) {
  for (const Extended v : ticks.values) {
    const Extended at = x(v);
    canvas.Line({at, frame.Bottom()}, {at, frame.Bottom() - kTickLength}, "tick");
    canvas.Line({at, frame.top}, {at, frame.top + kTickLength}, "tick");
    canvas.Text({at, frame.Bottom() + 15}, TickLabel(ticks, v), "tick-label",
                TextAnchor::kMiddle);
  }
}

void DrawLeftTicks(SvgCanvas& canvas, const PageBox& frame, const AxisTicks& ticks,
                   const ValueToPage& y, int exponent) {
  for (const Extended v : ticks.values) {
    const Extended at = y(v);
    canvas.Line({frame.left, at}, {frame.left + kTickLength, at}, "tick");
    canvas.Line({frame.Right(), at}, {frame.Right() - kTickLength, at}, "tick");
    canvas.Text({frame.left - 6, at + 4}, TickLabel(ticks, v, exponent), "tick-label",
                TextAnchor::kEnd);
  }
}

void DrawGrid(SvgCanvas& canvas, const PageBox& frame, const AxisTicks& xTicks,
              const ValueToPage& x, const AxisTicks& yTicks, const ValueToPage& y) {
  canvas.BeginGroup("grid");
  // The lines have no class of their own and inherit the stroke of the group.
  for (const Extended v : xTicks.values) canvas.Line({x(v), frame.top}, {x(v), frame.Bottom()}, "");
  for (const Extended v : yTicks.values) canvas.Line({frame.left, y(v)}, {frame.Right(), y(v)}, "");
  canvas.EndGroup();
}

void DrawMeasureMark(SvgCanvas& canvas, PagePoint at, bool inUse) {
  if (inUse) {
    canvas.Circle(at, kMarkRadius, "mark");
  } else {
    // The square is placed by its upper left corner, half a side from the centre.
    canvas.Rect({at.x - kMarkRadius, at.y - kMarkRadius}, 2 * kMarkRadius, 2 * kMarkRadius,
                "mark");
  }
}
