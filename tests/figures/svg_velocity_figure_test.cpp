// The velocity curve: a mark per velocity where its value lies on the
// panel's scale, the curves of both components, the O - C panel, the time
// scale in the heading, and nothing outside the view box.
#include "figures/svg_velocity_figure.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "support/tools/svg_readback.hpp"

namespace {

CombinedSolution TwoLinedSolution(bool doubleLined) {
  CombinedSolution s;
  s.doubleLined = doubleLined;
  s.timeScales = "JD - 2400000 (3 velocities)";
  const char* names[] = {"P", "T", "e", "a", "i", "Node", "omega", "K1", "K2", "V0"};
  const long double values[] = {10, 2000, 0.3L, 0.2L, 60, 120, 40, 7, 8, -3};
  for (int k = 0; k < 10; ++k) {
    if (!doubleLined && k == 8) continue;
    s.fit.parameters.push_back({names[k], "", values[k], false});
  }
  // The systemic velocity, then one far above it, and B's below.
  s.velocities.push_back({1, VelocityComponent::kPrimary, 2002.5L, 0.25L, -3, -2.5L, 0.5L});
  s.velocities.push_back({2, VelocityComponent::kPrimary, 2004, 0.4L, 6, 5.2L, 0.5L});
  if (doubleLined)
    s.velocities.push_back({3, VelocityComponent::kSecondary, 2004, 0.4L, -12, -11.4L, 0.5L});
  return s;
}

TEST(SvgVelocityFigure, MarksCurvesAndPanels) {
  pugi::xml_document doc;
  ASSERT_EQ(ParseDocument(VelocityFigureSvg(TwoLinedSolution(true), "GJ 765.2"), doc), "");
  const pugi::xml_node svg = doc.child("svg");
  EXPECT_STREQ(svg.attribute("class").value(), "velocity-figure");
  EXPECT_TRUE(OutsideTheViewBox(doc).empty());

  ASSERT_EQ(ElementsOfClass(svg, "g", "panel").size(), 2u);
  const pugi::xml_node upper = ElementsOfClass(svg, "g", "panel")[0];
  const pugi::xml_node lower = ElementsOfClass(svg, "g", "panel")[1];
  EXPECT_EQ(ElementsOfClass(upper, "circle", "mark").size(), 2u);
  EXPECT_EQ(ElementsOfClass(upper, "rect", "mark").size(), 1u);
  EXPECT_EQ(ElementsOfClass(lower, "circle", "mark").size(), 2u);
  EXPECT_EQ(ElementsOfClass(lower, "rect", "mark").size(), 1u);
  EXPECT_EQ(ElementsOfClass(upper, "polyline", "primary").size(), 1u);
  EXPECT_EQ(ElementsOfClass(upper, "polyline", "secondary").size(), 1u);
  EXPECT_EQ(PolygonPoints(ElementsOfClass(upper, "polyline", "primary")[0]).size(), 241u);

  // The velocity equal to V0 sits on the systemic line; the larger one
  // above it (page y grows downwards); the O - C marks keep their order.
  const pugi::xml_node systemic = ElementsOfClass(upper, "line", "systemic")[0];
  const std::vector<pugi::xml_node> a = ElementsOfClass(upper, "circle", "mark");
  EXPECT_NEAR(static_cast<double>(Number(a[0], "cy")), static_cast<double>(Number(systemic, "y1")),
              0.01);
  EXPECT_LT(Number(a[1], "cy"), Number(a[0], "cy"));
  const std::vector<pugi::xml_node> oc = ElementsOfClass(lower, "circle", "mark");
  const pugi::xml_node zero = ElementsOfClass(lower, "line", "zero")[0];
  EXPECT_GT(Number(oc[0], "cy"), Number(zero, "y1"));  // O - C -0.5
  EXPECT_LT(Number(oc[1], "cy"), Number(zero, "y1"));  // O - C +0.8
  EXPECT_LT(Number(a[0], "cx"), Number(a[1], "cx"));   // phase 0.25, 0.4

  std::string texts;
  for (const pugi::xml_node& t : ElementsOfClass(svg, "text", "subtitle"))
    texts += std::string(t.child_value()) + "\n";
  EXPECT_NE(texts.find("Times: JD - 2400000 (3 velocities)"), std::string::npos) << texts;
}

TEST(SvgVelocityFigure, AVelocityOfLowWeightNeitherSetsNorLeavesTheOcScale) {
  CombinedSolution s = TwoLinedSolution(true);
  // A blend of sigma 10 km/s, 30 km/s off: at the edge of the O - C panel,
  // whose scale the others set.
  s.velocities.push_back({4, VelocityComponent::kPrimary, 2003, 0.3L, 20, -10, 10});
  pugi::xml_document doc;
  ASSERT_EQ(ParseDocument(VelocityFigureSvg(s, "x"), doc), "");
  EXPECT_TRUE(OutsideTheViewBox(doc).empty());
  const pugi::xml_node lower = ElementsOfClass(doc, "g", "panel")[1];
  const std::vector<pugi::xml_node> faint = ElementsOfClass(lower, "g", "low-weight");
  ASSERT_EQ(faint.size(), 1u);
  const pugi::xml_node frame = ElementsOfClass(lower, "rect", "frame")[0];
  const pugi::xml_node mark = faint[0].child("circle");
  EXPECT_NEAR(static_cast<double>(Number(mark, "cy")), static_cast<double>(Number(frame, "y")),
              0.01);
  // The largest O - C of the others (0.8) fills the scale to 1 / 1.15.
  const pugi::xml_node zero = ElementsOfClass(lower, "line", "zero")[0];
  const Extended top = ElementsOfClass(lower, "circle", "mark")[1].attribute("cy").as_double();
  EXPECT_NEAR(static_cast<double>((Number(zero, "y1") - top) /
                                  (Number(zero, "y1") - Number(frame, "y"))),
              1 / 1.15, 0.01);
  EXPECT_EQ(ElementsOfClass(doc, "g", "legend")[0].select_nodes(".//*[@class='low-weight']").size(),
            1u);
}

TEST(SvgVelocityFigure, ASingleLinedPairHasOneCurve) {
  pugi::xml_document doc;
  ASSERT_EQ(ParseDocument(VelocityFigureSvg(TwoLinedSolution(false), "x"), doc), "");
  EXPECT_EQ(ElementsOfClass(doc, "polyline", "secondary").size(), 0u);
  EXPECT_EQ(ElementsOfClass(doc, "polyline", "primary").size(), 1u);
  EXPECT_EQ(ElementsOfClass(doc, "rect", "mark").size(), 0u);
}

}  // namespace
