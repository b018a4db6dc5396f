#pragma once

#include <vector>

#include "platform/extended.hpp"

// Plane geometry for the checks of drawn figures, in any one unit.
struct PlanePoint {
  Extended x = 0;
  Extended y = 0;
};

Extended Distance(PlanePoint a, PlanePoint b);

// The distance from p to the nearest point of the closed polygon through
// the vertices (the side from the last back to the first included).
Extended DistanceToClosedPolygon(const std::vector<PlanePoint>& vertices, PlanePoint p);

// The longest side of the closed polygon.
Extended LongestSide(const std::vector<PlanePoint>& vertices);

// The larger side of the polygon's bounding box.
Extended BoxSize(const std::vector<PlanePoint>& vertices);
