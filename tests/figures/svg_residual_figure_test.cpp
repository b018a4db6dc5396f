// The residual figure read back with an XML parser: every measure's two
// residuals where the report's numbers put them on the figure's axes.
#include "figures/svg_residual_figure.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pair/finished_run.hpp"
#include "figures/residual_figure.hpp"
#include "figures/svg_figure_layout.hpp"
#include "text/shown_numbers.hpp"
#include "figures/svg_figure_parts.hpp"
#include "numeric/constants.hpp"
#include "support/files.hpp"
#include "support/tools/svg_readback.hpp"
#include "support/tools/written_run.hpp"

namespace {

struct ExpectedResidual {
  bool inUse;
  Extended epoch, dRho, arc;  // from the report's table
};

// The residuals as the report shows them: dTheta turned into arcsec along
// the observed separation.
ExpectedResidual FromReport(const ReportedMeasure& r, bool inUse) {
  // A small angle in radians times the separation is the arc length: 0.5 degrees at 2 arcsec gives
  // 0.5 * pi / 180 * 2, about 0.0175 arcsec. This puts both residuals in one unit, so that one
  // value limit serves both panels.
  return {inUse, r.epoch, r.dRho, r.dTheta * kPi / 180 * r.rhoObserved};
}

TEST(ResidualFigureSvg, EveryResidualInBothPanels) {
  for (const Extended width : {kWideFigureWidth, kNarrowFigureWidth})
  for (const char* name : {"gj765.2", "synthetic-outliers", "eccentric"}) {
    SCOPED_TRACE(std::string(name) + " at " + std::to_string(static_cast<int>(width)));
    TempDir dir;
    WriteFigureFolder(name, dir.path());
    const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
    const ResidualFigure figure = MakeResidualFigure(run);
    // The layout must come from the same figure and width as the SVG below, since its mappings
    // give the expected page positions for everything read back.
    const ResidualFigureLayout layout = LayOutResidualFigure(figure, width);
    pugi::xml_document document;
    ASSERT_EQ(ParseDocument(ResidualFigureSvg(figure, name, width), document), "");
    EXPECT_EQ(Number(document.child("svg"), "width"), width);
    EXPECT_EQ(Number(document.child("svg"), "height"), layout.height);
    const Report& report = *run.report;

    // The y mappings are references into the layout, which has to outlive this table.
    const struct {
      const char* panel;
      const ValueToPage& y;
      bool rho;
    } kPanels[] = {{"rho", layout.rhoValue, true}, {"arc", layout.arcValue, false}};
    // Expected x positions, one list per panel, compared after both panels are read.
    std::vector<Extended> xs[2];
    for (int p = 0; p < 2; ++p) {
      SCOPED_TRACE(kPanels[p].panel);
      const std::vector<pugi::xml_node> panels = ElementsOfClass(document, "g", kPanels[p].panel);
      ASSERT_EQ(panels.size(), 1u);
      const pugi::xml_node zero = ElementsOfClass(panels[0], "line", "zero").at(0);
      EXPECT_LE(std::fabs(Number(zero, "y1") - kPanels[p].y(0)), kHalfPixel);
      // Equal ends make the zero line horizontal, so checking one end against the mapping of 0 is
      // enough.
      EXPECT_EQ(Number(zero, "y1"), Number(zero, "y2"));

      const std::vector<pugi::xml_node> groups = ElementsOfClass(panels[0], "g", "residual");
      // Each panel draws one group per measure, excluded ones included, even when the value is off
      // the scale.
      ASSERT_EQ(groups.size(), report.inUse.size() + report.excluded.size());
      std::size_t used = 0, excluded = 0, offScale = 0;
      for (const pugi::xml_node& group : groups) {
        // The class of the group tells which table its measure is from. Each table has its own
        // counter, so the two kinds may be interleaved, but within a kind the groups must follow
        // the report's order. One group too many of a kind makes at() throw.
        const bool inUse = std::string(group.attribute("class").value()) == "residual in-use";
        const ExpectedResidual r =
            inUse ? FromReport(report.inUse.at(used++), true)
                  : FromReport(report.excluded.at(excluded++), false);
        const Extended value = kPanels[p].rho ? r.dRho : r.arc;
        const Extended x = layout.time(r.epoch);
        // Stored before the off-scale branch leaves the loop, so that a measure off the scale in
        // only one panel still counts in both lists.
        xs[p].push_back(x);
        const std::vector<pugi::xml_node> marks = ElementsOfClass(group, "", "mark");
        // A group without a mark stands for a value beyond the limit; the checks below hold it to
        // that.
        if (marks.empty()) {
          // Off the scale: a triangle at the edge it points to, and the value.
          ++offScale;
          EXPECT_FALSE(inUse) << "a measure in use is always on the scale";
          EXPECT_GT(std::fabs(value), layout.valueLimit);
          // The first vertex is taken as the tip: it must lie at the measure's epoch and on the
          // limit of the value's own sign.
          const std::vector<PlanePoint> tip =
              PolygonPoints(ElementsOfClass(group, "polygon", "off-scale").at(0));
          EXPECT_LE(std::fabs(tip.at(0).x - x), kHalfPixel);
          EXPECT_LE(std::fabs(tip.at(0).y - kPanels[p].y(value > 0 ? layout.valueLimit
                                                                   : -layout.valueLimit)),
                    kHalfPixel);
          const std::string shown = group.child("text").child_value();
          // A negative value starts with the minus sign U+2212, three bytes in UTF-8, which are
          // skipped to compare the size alone. Three digits are shown, so 0.5 is expected as
          // 0.500.
          EXPECT_EQ(shown.substr(value < 0 ? 3 : 0),
                    FixedText(std::fabs(value), DecimalsForDigits(value, 3)));
          continue;
        }
        EXPECT_LE(std::fabs(value), layout.valueLimit);
        const pugi::xml_node mark = marks[0];
        EXPECT_EQ(std::string(mark.name()), inUse ? "circle" : "rect");
        // A circle gives its centre, a rect its left top corner, so half the width and height are
        // added before comparing.
        const Extended mx = inUse ? Number(mark, "cx") : Number(mark, "x") + Number(mark, "width") / 2;
        const Extended my = inUse ? Number(mark, "cy") : Number(mark, "y") + Number(mark, "height") / 2;
        EXPECT_LE(std::fabs(mx - x), kHalfPixel) << r.epoch;
        EXPECT_LE(std::fabs(my - kPanels[p].y(value)), kHalfPixel) << r.epoch;
      }
      // Holds for each panel on its own: this example has to reach the off-scale branch, or the
      // checks there would pass without having run.
      if (std::string(name) == "synthetic-outliers") {
        EXPECT_GT(offScale, 0u);
      }
    }
    EXPECT_EQ(xs[0], xs[1]) << "the panels share the time axis";
    EXPECT_EQ(OutsideTheViewBox(document), std::vector<std::string>{});
  }
}

}  // namespace

namespace {

// Residuals of exact measures are of the order of 1e-8 arcsec: the labels
// count in a power of ten, named in the axis titles, and stay short.
TEST(ResidualFigureSvg, TinyResidualsAreLabelledInAPowerOfTen) {
  TempDir dir;
  WriteFigureFolder("synthetic-exact", dir.path());
  const ResidualFigure figure = MakeResidualFigure(ReadFinishedRun(PairFolder{dir.path()}));
  const ResidualFigureLayout layout = LayOutResidualFigure(figure);
  // A precondition of the rest: with a larger exponent the example would no longer be the tiny
  // case that the titles and labels are tested for.
  ASSERT_LT(layout.valueExponent, -4);
  pugi::xml_document document;
  ASSERT_EQ(ParseDocument(ResidualFigureSvg(figure, "x"), document), "");
  std::size_t titled = 0;
  for (const pugi::xml_node& title : ElementsOfClass(document, "text", "axis-title"))
    titled += std::string(title.child_value()).find(PowerOfTen(layout.valueExponent) + " arcsec") !=
                      std::string::npos
                  ? 1
                  : 0;
  // One title per panel names the power; the counting looks for the power and the unit together.
  EXPECT_EQ(titled, 2u);
  for (const pugi::xml_node& panel : ElementsOfClass(document, "g", "panel"))
    for (const pugi::xml_node& label : ElementsOfClass(panel, "text", "tick-label")) {
      const std::string text = label.child_value();
      EXPECT_EQ(text.find('.'), std::string::npos) << text;
      // The size is in bytes: a U+2212 minus takes three of the six, leaving room for three
      // digits.
      EXPECT_LE(text.size(), 6u) << text;
    }
  EXPECT_EQ(PowerOfTen(-8), "10\xE2\x81\xBB\xE2\x81\xB8");
  // Superscript 1 and 2 are two-byte characters outside the block that holds the superscript minus
  // and 8, so this case covers digits that cannot be formed by the same offset.
  EXPECT_EQ(PowerOfTen(12), "10\xC2\xB9\xC2\xB2");
}

}  // namespace

namespace {

// An excluded residual far off the scale at either end of the time axis:
// its value is written on the side of its mark that keeps it within the
// panel.
TEST(ResidualFigureSvg, OffScaleValuesStayWithinTheirPanel) {
  ResidualFigure figure;
  // Twelve yearly points from 2000 to 2011 with residuals of at most 0.001 arcsec: dRho runs
  // through -0.001, 0 and 0.001, arc alternates between 0 and -0.001.
  for (int k = 0; k < 12; ++k)
    figure.points.push_back({k + 1, 2000.0L + k, true, 0.001L * (k % 3 - 1), -0.001L * (k % 2)});
  // The first and last points are excluded, leaving ten small residuals in use, against which 0.4
  // and 0.5 are far off the scale.
  figure.points.front().inUse = figure.points.back().inUse = false;
  figure.points.front().dRho = -0.5L;
  figure.points.back().dRho = 0.5L;
  figure.points.back().arc = -0.4L;
  // The figure is built by hand, so the counts are set to agree with the flags: 12 points less the
  // two ends.
  figure.inUseCount = 10;
  figure.excludedCount = 2;
  const ResidualFigureLayout layout = LayOutResidualFigure(figure);
  pugi::xml_document document;
  ASSERT_EQ(ParseDocument(ResidualFigureSvg(figure, "edges"), document), "");
  const struct {
    const char* panel;
    const PageBox& box;
  } kPanels[] = {{"rho", layout.rhoPanel}, {"arc", layout.arcPanel}};
  int labels = 0;
  for (const auto& p : kPanels) {
    SCOPED_TRACE(p.panel);
    const pugi::xml_node panel = ElementsOfClass(document, "g", p.panel).at(0);
    for (const pugi::xml_node& text : ElementsOfClass(panel, "text", "off-scale-value")) {
      ++labels;
      const Extended x = Number(text, "x");
      // Text anchored at its end runs left from x, other text is taken to run right from it. Near
      // the right edge only the first fits, near the left edge only the second.
      const bool end = std::string(text.attribute("text-anchor").value()) == "end";
      // At most 56 px of text on the side the anchor leaves it.
      EXPECT_GE(end ? x - 56 : x, p.box.left) << text.child_value();
      EXPECT_LE(end ? x : x + 56, p.box.Right()) << text.child_value();
    }
  }
  // Two in the rho panel, -0.5 and 0.5, and one in the arc panel, -0.4; the first point's arc is 0
  // and stays on the scale. The count also keeps the loops from passing with no label found.
  EXPECT_EQ(labels, 3);
}

}  // namespace
