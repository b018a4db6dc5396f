/*
 * Compares a whole SVG document with one exact string, then checks the helpers that turn numbers
 * and text into what a page shows. Elements appear in the order of the calls and Finish returns
 * the text, so a changed space, attribute order or rounding fails the first test. The helpers run
 * through tables of edge cases.
 */
#include "figures/svg_canvas.hpp"

#include <gtest/gtest.h>

#include "text/markup_text.hpp"
#include "text/shown_numbers.hpp"

namespace {

TEST(SvgCanvas, WritesElementsAsText) {
  SvgCanvas canvas(200, 100.5L, "demo", "A & B", ".demo .x { stroke: #000; }\n");
  canvas.BeginGroup("measure in-use");
  canvas.Title("1993.351: <excluded>");
  // Coordinates keep at most two decimals: 3.456 is written 3.46, and -0.001 becomes 0, not -0.
  canvas.Line({1, 2}, {3.456L, -0.001L}, "oc");
  canvas.Circle({10, 20}, 3.2L, "mark");
  canvas.BeginGroup("inner");
  canvas.ClosedPath({{0, 0}, {1.5L, 2}, {3, 0.25L}}, "orbit");
  canvas.Text({5, 6}, "N \"north\"", "label", TextAnchor::kEnd, -90);
  // Both groups are still open here; Finish closes them, inner one first, before the svg element.
  EXPECT_EQ(canvas.Finish(),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"demo\" width=\"200\" "
            "height=\"100.5\" viewBox=\"0 0 200 100.5\" role=\"img\">\n"
            "<title>A &amp; B</title>\n"
            "<style>\n.demo .x { stroke: #000; }\n</style>\n"
            "<g class=\"measure in-use\">\n"
            "<title>1993.351: &lt;excluded&gt;</title>\n"
            "<line class=\"oc\" x1=\"1\" y1=\"2\" x2=\"3.46\" y2=\"0\"/>\n"
            "<circle class=\"mark\" cx=\"10\" cy=\"20\" r=\"3.2\"/>\n"
            "<g class=\"inner\">\n"
            "<path class=\"orbit\" d=\"M 0 0 L 1.5 2 L 3 0.25 Z\"/>\n"
            "<text class=\"label\" x=\"5\" y=\"6\" text-anchor=\"end\" "
            "transform=\"rotate(-90 5 6)\">N &quot;north&quot;</text>\n"
            "</g>\n</g>\n</svg>\n");
}

TEST(SvgCanvas, NumbersAndTextForThePage) {
  const struct {
    Extended value;
    const char* svg;
  } kNumbers[] = {{12.5L, "12.5"}, {-3, "-3"}, {0.25L, "0.25"}, {0.004L, "0"},
                  {-0.004L, "0"},  {2.005L, "2.01"}, {640, "640"}, {-0.015L, "-0.02"}};
  for (const auto& c : kNumbers) EXPECT_EQ(SvgNumber(c.value), c.svg) << c.svg;

  EXPECT_EQ(EscapeMarkup("<a href=\"x\">&'</a>"),
            "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
  // The two-byte letter and the tab pass unchanged, while the control bytes 01 and 7F each become
  // U+FFFD.
  EXPECT_EQ(EscapeMarkup("\xCE\xB1 Cen\tA\x01\x7F"), "\xCE\xB1 Cen\tA\xEF\xBF\xBD\xEF\xBF\xBD");
  // The literal is split because a hex escape would otherwise take in the 0 that follows it.
  EXPECT_EQ(WithMinusSign("-0.05"), "\xE2\x88\x92" "0.05");
  EXPECT_EQ(WithMinusSign("0.05"), "0.05");

  const struct {
    Extended value;
    int decimals;
    const char* text;
  } kFixed[] = {{0.18898L, 4, "0.1890"}, {-0.00004L, 4, "0.0000"}, {-0.00005L, 4, "-0.0001"},
                {2005.0409898L, 3, "2005.041"}, {-12, 0, "-12"}};
  for (const auto& c : kFixed) EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.text;

  // Digits count from the first nonzero one: 11.968 to 5 digits has two before the point, leaving
  // 3 decimals, and -0.0189 to 3 needs 4. The result stops at 0 for 12345.
  const struct {
    Extended value;
    int digits, decimals;
  } kDigits[] = {{0.1890L, 4, 4}, {12345, 4, 0}, {11.968L, 5, 3}, {-0.0189L, 3, 4},
                 {0, 3, 2},       {1, 1, 0}};
  for (const auto& c : kDigits)
    EXPECT_EQ(DecimalsForDigits(c.value, c.digits), c.decimals) << static_cast<double>(c.value);
}

}  // namespace
