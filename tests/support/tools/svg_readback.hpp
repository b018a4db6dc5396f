#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "support/tools/plane_geometry.hpp"

// Reading back the SVG that the figures write, for tests that check their
// geometry with a real XML parser.

// How far a drawn position may lie from where the figure's mapping puts it,
// in px of the page.
inline constexpr Extended kHalfPixel = 0.5L;

// Parses a document; on failure returns pugixml's description with the
// byte offset, otherwise an empty string.
std::string ParseDocument(const std::string& text, pugi::xml_document& document);

// The elements below `root` that carry the class `name` among their
// classes (any element when `element` is empty).
std::vector<pugi::xml_node> ElementsOfClass(const pugi::xml_node& root, const std::string& element,
                                            const std::string& name);

// A numeric attribute (0 when missing).
Extended Number(const pugi::xml_node& node, const char* attribute);

// The points of a polygon's or polyline's "points" attribute.
std::vector<PlanePoint> PolygonPoints(const pugi::xml_node& polygon);

// The vertices of a path made of one "M x y", then "L x y" for each further
// vertex, closed by "Z". An empty result when the path is anything else.
std::vector<PlanePoint> PathVertices(const pugi::xml_node& path);

// Every drawn element of an SVG document that reaches outside its view box
// (lines, circles, rectangles, polygons, polylines and paths by their
// points; text by its anchor and an estimate of its extent at 0.6 of its
// font size per character, also when rotated by -90 degrees), described
// for a failure message. Empty when everything lies inside.
std::vector<std::string> OutsideTheViewBox(const pugi::xml_document& document);
