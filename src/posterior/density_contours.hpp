#pragma once

#include <vector>

#include "platform/extended.hpp"

// The 2-D density of samples on a grid and its contours, for the panels of
// the corner plot.

// A range of values shown along one axis.
struct ShownRange {
  double low = 0;
  double high = 1;  // > low
};

// The range that shows the samples of one column: its 0.5 and 99.5
// percentiles widened by 5 % of their distance on each side (a column of
// one value: that value +- 1, or +- 1 % of it).
ShownRange ShownRangeOf(std::vector<double> values);

// Counts of values in `bins` equal bins of the range (values outside are
// not counted).
std::vector<double> Histogram(const std::vector<double>& values, const ShownRange& range, int bins);

// A grid of counts: cell (i, j) at i * size + j, i along x, j along y.
struct DensityGrid {
  int size = 0;
  std::vector<double> counts;
};

// The counts of pairs (x, y) in size x size cells of the two ranges,
// smoothed by the kernel (1 2 1) / 4 along each axis.
DensityGrid DensityOf(const std::vector<double>& x, const std::vector<double>& y,
                      const ShownRange& xRange, const ShownRange& yRange, int size);

// The count a cell must reach for the cells at or above it to hold
// `share` (0 ... 1) of the total: the contour that encloses that share of
// the samples. 0 for an empty grid.
double LevelHolding(const DensityGrid& grid, double share);

// A segment of a contour, in cell units: cell centre (i, j) at (i + 0.5,
// j + 0.5), the grid spanning 0 ... size on both axes.
struct ContourSegment {
  double x1, y1, x2, y2;
};

// The contour of `level` by marching squares over the cell centres, the
// grid bordered by zeros so that every contour closes.
std::vector<ContourSegment> ContourSegments(const DensityGrid& grid, double level);
