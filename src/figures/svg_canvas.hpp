#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/extended.hpp"

// An SVG document written as text, element by element: the shapes of a
// figure in page coordinates, each with the classes that a style sheet in
// the document (and a page that shows it) styles it by.

// A point of the page, px from its top left corner: x to the right, y down.
struct PagePoint {
  Extended x = 0;
  Extended y = 0;
};

// A coordinate or length as SVG text: two decimals at most, without
// trailing zeros ("12.5", "-3", "0.25").
std::string SvgNumber(Extended value);

enum class TextAnchor { kStart, kMiddle, kEnd };

class SvgCanvas {
 public:
  // A document of width x height px, whose root element carries the class
  // `rootClass`, with `title` as its accessible name and the style sheet
  // `css` (rules for the classes used; may be empty).
  SvgCanvas(Extended width, Extended height, std::string_view rootClass, std::string_view title,
            std::string_view css);

  // A group of the elements added until EndGroup, with these classes.
  void BeginGroup(std::string_view classes);
  void EndGroup();

  void Line(PagePoint from, PagePoint to, std::string_view classes);
  // A closed polygon drawn as one path ("M ... L ... Z").
  void ClosedPath(const std::vector<PagePoint>& points, std::string_view classes);
  // An open polygon through the points.
  void Polyline(const std::vector<PagePoint>& points, std::string_view classes);
  void Polygon(const std::vector<PagePoint>& points, std::string_view classes);
  void Circle(PagePoint centre, Extended radius, std::string_view classes);
  void Rect(PagePoint topLeft, Extended width, Extended height, std::string_view classes);
  // Text (escaped here) at a point of its baseline; rotated by `degrees`
  // about that point (clockwise on the page) when not 0.
  void Text(PagePoint at, std::string_view text, std::string_view classes,
            TextAnchor anchor = TextAnchor::kStart, int degrees = 0);

  // A title of the enclosing group or document (a tooltip in a browser).
  void Title(std::string_view text);

  // The document: the root element closed, every open group closed first.
  std::string Finish();

 private:
  void Open(std::string_view element, std::string_view classes);
  std::string text_;
  int openGroups_ = 0;
};

// An SVG element as a file of its own: the XML declaration (UTF-8), then
// the element.
std::string StandaloneSvg(const std::string& svgElement);
