/*
 * Reads SVG figures back through pugixml so that tests can check their elements and geometry.
 * Attribute text becomes extended numbers, then points, and OutsideTheViewBox applies these
 * helpers to each element below the svg root to find what sticks out of the drawing area. Nodes
 * are handles into the parsed document, which must outlive them.
 */
#include "support/tools/svg_readback.hpp"

#include <cstdlib>
#include <sstream>

// An empty string means success; otherwise the parser's message and the byte offset where it
// stopped.
std::string ParseDocument(const std::string& text, pugi::xml_document& document) {
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
  if (result) return {};
  return std::string(result.description()) + " at byte " + std::to_string(result.offset);
}

// The class list is padded with blanks and the name matched with blanks around it, so "tick" does
// not match class "tick-label". An empty element name matches elements of every name. The name
// goes into the query as it is, so it must not hold a single quote.
std::vector<pugi::xml_node> ElementsOfClass(const pugi::xml_node& root, const std::string& element,
                                            const std::string& name) {
  const std::string query = ".//" + (element.empty() ? std::string("*") : element) +
                            "[contains(concat(' ', normalize-space(@class), ' '), ' " + name +
                            " ')]";
  std::vector<pugi::xml_node> nodes;
  for (const pugi::xpath_node& found : root.select_nodes(query.c_str()))
    nodes.push_back(found.node());
  return nodes;
}

Extended Number(const pugi::xml_node& node, const char* attribute) {
  // A missing attribute reads as an empty string and so gives 0, which is also SVG's default for
  // coordinates such as x and cx.
  return std::strtold(node.attribute(attribute).value(), nullptr);
}

namespace {

// Numbers of a list separated by blanks and commas.
std::vector<Extended> NumbersOf(const std::string& text) {
  std::vector<Extended> numbers;
  const char* p = text.c_str();
  for (;;) {
    while (*p == ' ' || *p == ',') ++p;
    if (*p == '\0') break;
    char* end = nullptr;
    numbers.push_back(std::strtold(p, &end));
    if (end == p) break;
    p = end;
  }
  return numbers;
}

std::vector<PlanePoint> Pairs(const std::vector<Extended>& numbers) {
  std::vector<PlanePoint> points;
  // A last number without a partner is dropped.
  for (std::size_t k = 0; k + 1 < numbers.size(); k += 2) points.push_back({numbers[k], numbers[k + 1]});
  return points;
}

}  // namespace

std::vector<PlanePoint> PolygonPoints(const pugi::xml_node& polygon) {
  return Pairs(NumbersOf(polygon.attribute("points").value()));
}

// Accepts a single closed outline of straight sides with blanks between all parts, as in "M 0 0 L
// 4 0 L 4 3 Z", which gives three points. Another command, a second outline, a missing number or
// no closing Z gives an empty list.
std::vector<PlanePoint> PathVertices(const pugi::xml_node& path) {
  std::istringstream in(path.attribute("d").value());
  std::vector<PlanePoint> points;
  std::string command;
  bool closed = false;
  while (in >> command) {
    if (closed || command != (points.empty() ? "M" : "L")) {
      if (command == "Z" && !points.empty() && !closed) {
        closed = true;
        continue;
      }
      return {};
    }
    PlanePoint p;
    if (!(in >> p.x >> p.y)) return {};
    points.push_back(p);
  }
  return closed ? points : std::vector<PlanePoint>{};
}

std::vector<std::string> OutsideTheViewBox(const pugi::xml_document& document) {
  const pugi::xml_node svg = document.child("svg");
  const std::vector<Extended> box = NumbersOf(svg.attribute("viewBox").value());
  std::vector<std::string> outside;
  if (box.size() != 4) return {"no view box"};
  const auto inside = [&](PlanePoint p) {
    // The view box holds the left edge, top edge, width and height; points on the border count as
    // inside.
    return p.x >= box[0] && p.x <= box[0] + box[2] && p.y >= box[1] && p.y <= box[1] + box[3];
  };
  const auto check = [&](const pugi::xml_node& node, const std::vector<PlanePoint>& points) {
    for (const PlanePoint& p : points) {
      if (inside(p)) continue;
      std::ostringstream what;
      what << "<" << node.name() << " class=\"" << node.attribute("class").value() << "\"> at ("
           << static_cast<double>(p.x) << ", " << static_cast<double>(p.y) << ")";
      outside.push_back(what.str());
      // One report for an element is enough, so its first point outside ends the check.
      return;
    }
  };
  for (const pugi::xpath_node& found : svg.select_nodes(".//*")) {
    const pugi::xml_node node = found.node();
    const std::string name = node.name();
    if (name == "line") {
      check(node, {{Number(node, "x1"), Number(node, "y1")}, {Number(node, "x2"), Number(node, "y2")}});
    } else if (name == "circle") {
      const Extended r = Number(node, "r");
      const Extended x = Number(node, "cx"), y = Number(node, "cy");
      // Two opposite corners of the bounding box suffice: if both are inside the view box, so is
      // the whole circle.
      check(node, {{x - r, y - r}, {x + r, y + r}});
    } else if (name == "rect") {
      const Extended x = Number(node, "x"), y = Number(node, "y");
      check(node, {{x, y}, {x + Number(node, "width"), y + Number(node, "height")}});
    } else if (name == "polygon" || name == "polyline") {
      check(node, PolygonPoints(node));
    } else if (name == "path") {
      check(node, PathVertices(node));
    } else if (name == "text") {
      // The figures' font sizes by class (px), 13 for any other text.
      const std::string classes = " " + std::string(node.attribute("class").value()) + " ";
      auto has = [&](const char* name) {
        return classes.find(" " + std::string(name) + " ") != std::string::npos;
      };
      const Extended size = has("title") ? 18 : has("tick-label") || has("legend-text") ? 12 : 13;
      std::size_t characters = 0;
      for (const char c : std::string(node.child_value()))
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
      // An estimate from 0.6 of the font size per character: ten characters of a title take 0.6 *
      // 18 * 10 = 108 px. Anchored in the middle, they reach 54 px to either side of x.
      const Extended width = 0.6L * size * static_cast<Extended>(characters);
      const std::string anchor = node.attribute("text-anchor").value();
      const Extended before = anchor == "end" ? width : anchor == "middle" ? width / 2 : 0;
      const Extended x = Number(node, "x"), y = Number(node, "y");
      if (std::string(node.attribute("transform").value()).rfind("rotate(-90", 0) == 0) {
        // Turned to run up the page: along the text is up, its height to the left.
        check(node, {{x - size, y + before}, {x, y - (width - before)}});
      } else {
        check(node, {{x - before, y - size}, {x + width - before, y}});
      }
    }
  }
  return outside;
}
