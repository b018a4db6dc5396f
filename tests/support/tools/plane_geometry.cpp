/*
 * Measures polygons given as vertex lists; the modulo in the loops joins the last vertex to the
 * first, which closes the figure.
 */
#include "support/tools/plane_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

Extended Distance(PlanePoint a, PlanePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

namespace {

Extended DistanceToSegment(PlanePoint a, PlanePoint b, PlanePoint p) {
  const Extended dx = b.x - a.x;
  const Extended dy = b.y - a.y;
  const Extended length2 = dx * dx + dy * dy;
  // t is where p projects onto the line, 0 at a and 1 at b; coinciding ends would divide by 0, so
  // they use a.
  Extended t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  // Beyond either end the nearest point is that end: t = 1.5 becomes 1.
  t = std::clamp(t, Extended{0}, Extended{1});
  return Distance({a.x + t * dx, a.y + t * dy}, p);
}

}  // namespace

Extended DistanceToClosedPolygon(const std::vector<PlanePoint>& vertices, PlanePoint p) {
  // Stays infinite for an empty polygon.
  Extended nearest = std::numeric_limits<Extended>::infinity();
  for (std::size_t k = 0; k < vertices.size(); ++k)
    nearest = std::min(nearest,
                       DistanceToSegment(vertices[k], vertices[(k + 1) % vertices.size()], p));
  return nearest;
}

Extended LongestSide(const std::vector<PlanePoint>& vertices) {
  Extended longest = 0;
  for (std::size_t k = 0; k < vertices.size(); ++k)
    longest = std::max(longest, Distance(vertices[k], vertices[(k + 1) % vertices.size()]));
  return longest;
}

Extended BoxSize(const std::vector<PlanePoint>& vertices) {
  // The start values below read vertices[0], so an empty list must leave here.
  if (vertices.empty()) return 0;
  Extended minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
  for (const PlanePoint& v : vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  return std::max(maxX - minX, maxY - minY);
}
