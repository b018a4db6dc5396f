/*
 * Builds an SVG document by appending to one string. The constructor writes the root's opening
 * tag, the title and the style sheet; each shape method then appends a complete element, and
 * Finish adds the closing tags. Elements therefore appear in call order, later ones painted over
 * earlier ones, and openGroups_ tracks the groups still to be closed.
 */
#include "figures/svg_canvas.hpp"

#include "text/markup_text.hpp"
#include "text/shown_numbers.hpp"

std::string SvgNumber(Extended value) {
  std::string text = FixedText(value, 2);
  // Zeros are cut only after a decimal point, so that a text such as "100" would keep its own.
  // "12.50" becomes "12.5", and "3.00" becomes "3." and then "3".
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

namespace {

std::string Points(const std::vector<PagePoint>& points) {
  std::string text;
  for (const PagePoint& p : points) {
    if (!text.empty()) text += ' ';
    text += SvgNumber(p.x) + ',' + SvgNumber(p.y);
  }
  return text;
}

// The leading space lets attributes be appended straight after Open or after one another.
std::string Attribute(std::string_view name, Extended value) {
  return std::string(" ") + std::string(name) + "=\"" + SvgNumber(value) + "\"";
}

}  // namespace

SvgCanvas::SvgCanvas(Extended width, Extended height, std::string_view rootClass,
                     std::string_view title, std::string_view css) {
  text_ = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"" + EscapeMarkup(rootClass) +
          "\"" + Attribute("width", width) + Attribute("height", height) + " viewBox=\"0 0 " +
          SvgNumber(width) + " " + SvgNumber(height) + "\" role=\"img\">\n";
  Title(title);
  // The style sheet goes in as it is, while the title and the class are escaped, so css must
  // already be valid inside a style element.
  if (!css.empty()) text_ += "<style>\n" + std::string(css) + "</style>\n";
}

// Leaves the start tag unfinished: the caller appends its attributes and then ends it with "/>" or
// ">".
void SvgCanvas::Open(std::string_view element, std::string_view classes) {
  text_ += '<';
  text_ += element;
  if (!classes.empty()) text_ += " class=\"" + EscapeMarkup(classes) + "\"";
}

void SvgCanvas::BeginGroup(std::string_view classes) {
  Open("g", classes);
  text_ += ">\n";
  ++openGroups_;
}

void SvgCanvas::EndGroup() {
  // An EndGroup without an open group writes nothing, which keeps the tags balanced.
  if (openGroups_ == 0) return;
  text_ += "</g>\n";
  --openGroups_;
}

void SvgCanvas::Line(PagePoint from, PagePoint to, std::string_view classes) {
  Open("line", classes);
  text_ += Attribute("x1", from.x) + Attribute("y1", from.y) + Attribute("x2", to.x) +
           Attribute("y2", to.y) + "/>\n";
}

void SvgCanvas::ClosedPath(const std::vector<PagePoint>& points, std::string_view classes) {
  // Without a first point the path data would be "M Z", which has no coordinates to move to.
  if (points.empty()) return;
  Open("path", classes);
  text_ += " d=\"M";
  for (std::size_t k = 0; k < points.size(); ++k) {
    text_ += k == 0 ? " " : " L ";
    text_ += SvgNumber(points[k].x) + ' ' + SvgNumber(points[k].y);
  }
  text_ += " Z\"/>\n";
}

void SvgCanvas::Polyline(const std::vector<PagePoint>& points, std::string_view classes) {
  Open("polyline", classes);
  text_ += " points=\"" + Points(points) + "\"/>\n";
}

void SvgCanvas::Polygon(const std::vector<PagePoint>& points, std::string_view classes) {
  Open("polygon", classes);
  text_ += " points=\"" + Points(points) + "\"/>\n";
}

void SvgCanvas::Circle(PagePoint centre, Extended radius, std::string_view classes) {
  Open("circle", classes);
  text_ += Attribute("cx", centre.x) + Attribute("cy", centre.y) + Attribute("r", radius) +
           "/>\n";
}

void SvgCanvas::Rect(PagePoint topLeft, Extended width, Extended height,
                     std::string_view classes) {
  Open("rect", classes);
  text_ += Attribute("x", topLeft.x) + Attribute("y", topLeft.y) + Attribute("width", width) +
           Attribute("height", height) + "/>\n";
}

void SvgCanvas::Text(PagePoint at, std::string_view text, std::string_view classes,
                     TextAnchor anchor, int degrees) {
  Open("text", classes);
  text_ += Attribute("x", at.x) + Attribute("y", at.y);
  if (anchor == TextAnchor::kMiddle) text_ += " text-anchor=\"middle\"";
  if (anchor == TextAnchor::kEnd) text_ += " text-anchor=\"end\"";
  // SVG's rotate takes the angle and then its centre: -90 degrees at (12, 40) gives "rotate(-90 12
  // 40)". Without the centre the text would swing about the page's origin.
  if (degrees != 0) {
    text_ += " transform=\"rotate(";
    text_ += std::to_string(degrees);
    text_ += ' ';
    text_ += SvgNumber(at.x);
    text_ += ' ';
    text_ += SvgNumber(at.y);
    text_ += ")\"";
  }
  text_ += '>';
  text_ += EscapeMarkup(text);
  text_ += "</text>\n";
}

void SvgCanvas::Title(std::string_view text) {
  text_ += "<title>";
  text_ += EscapeMarkup(text);
  text_ += "</title>\n";
}

std::string SvgCanvas::Finish() {
  while (openGroups_ > 0) EndGroup();
  // The closing tag goes on the returned copy and not into text_, so a second call gives the same
  // document.
  return text_ + "</svg>\n";
}

std::string StandaloneSvg(const std::string& svgElement) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + svgElement;
}
