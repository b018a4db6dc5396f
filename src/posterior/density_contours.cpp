/*
 * Turns columns of samples into the shapes a corner plot draws. ShownRangeOf picks an axis range,
 * which Histogram and DensityOf cut into equal bins; LevelHolding then finds a count threshold on
 * the smoothed grid, and ContourSegments traces that threshold as line segments in cell units.
 * DensityOf and ContourSegments must agree on the index i * size + j. No state is kept between
 * calls.
 */
#include "posterior/density_contours.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "posterior/posterior_summary.hpp"

namespace {

constexpr double kRangeMargin = 0.05;

// Returns -1 for a value outside the range; the negated test catches NaN too, before the cast to
// int. The upper end is excluded: over 0 to 1 with 10 bins, 0.25 falls in bin 2 and 1.0 in none.
int BinOf(double value, const ShownRange& range, int bins) {
  const double position = (value - range.low) / (range.high - range.low) * bins;
  if (!(position >= 0) || position >= bins) return -1;
  return static_cast<int>(position);
}

}  // namespace

ShownRange ShownRangeOf(std::vector<double> values) {
  const double low = static_cast<double>(Percentile(values, 0.5));
  const double high = static_cast<double>(Percentile(values, 99.5));
  // A column without spread still needs a positive width, because BinOf divides by it: all 5 gives
  // 4.95 to 5.05, all 0 gives -1 to 1.
  if (!(high > low)) {
    const double half = low != 0 ? std::fabs(low) * 0.01 : 1;
    return {low - half, low + half};
  }
  const double margin = kRangeMargin * (high - low);
  return {low - margin, high + margin};
}

std::vector<double> Histogram(const std::vector<double>& values, const ShownRange& range,
                              int bins) {
  std::vector<double> counts(static_cast<std::size_t>(bins), 0.0);
  for (double v : values) {
    const int b = BinOf(v, range, bins);
    if (b >= 0) counts[static_cast<std::size_t>(b)] += 1;
  }
  return counts;
}

DensityGrid DensityOf(const std::vector<double>& x, const std::vector<double>& y,
                      const ShownRange& xRange, const ShownRange& yRange, int size) {
  DensityGrid raw{size, std::vector<double>(static_cast<std::size_t>(size * size), 0.0)};
  for (std::size_t n = 0; n < x.size(); ++n) {
    const int i = BinOf(x[n], xRange, size);
    const int j = BinOf(y[n], yRange, size);
    // A pair counts only if both coordinates are in range, so the grid's total can be below the
    // number of samples.
    if (i >= 0 && j >= 0) raw.counts[static_cast<std::size_t>(i * size + j)] += 1;
  }
  // Reading zero outside the grid lets smoothing lose counts at the border: 4 in a cell at i = 0
  // leaves 2 there and 1 in the next cell after the first pass.
  auto at = [&](const DensityGrid& g, int i, int j) {
    return i < 0 || j < 0 || i >= size || j >= size
               ? 0.0
               : g.counts[static_cast<std::size_t>(i * size + j)];
  };
  DensityGrid along = raw;
  for (int i = 0; i < size; ++i)
    for (int j = 0; j < size; ++j)
      along.counts[static_cast<std::size_t>(i * size + j)] =
          (at(raw, i - 1, j) + 2 * at(raw, i, j) + at(raw, i + 1, j)) / 4;
  // The second pass must read the first one's result for the two kernels to multiply: a lone 16
  // away from the border ends as 4 in its cell, 2 beside it and 1 at each diagonal.
  DensityGrid smooth = along;
  for (int i = 0; i < size; ++i)
    for (int j = 0; j < size; ++j)
      smooth.counts[static_cast<std::size_t>(i * size + j)] =
          (at(along, i, j - 1) + 2 * at(along, i, j) + at(along, i, j + 1)) / 4;
  return smooth;
}

double LevelHolding(const DensityGrid& grid, double share) {
  std::vector<double> sorted = grid.counts;
  std::sort(sorted.begin(), sorted.end(), std::greater<double>());
  double total = 0;
  for (double c : sorted) total += c;
  if (!(total > 0)) return 0;
  double sum = 0;
  // Cells are taken from the fullest down: for counts 5, 3, 1, 1 and a share of 0.7, the sum
  // reaches 8 of 10 at the second cell, so the level is 3.
  for (double c : sorted) {
    sum += c;
    if (sum >= share * total) return c;
  }
  return sorted.back();
}

std::vector<ContourSegment> ContourSegments(const DensityGrid& grid, double level) {
  std::vector<ContourSegment> segments;
  if (!(level > 0)) return segments;
  const int n = grid.size;
  // Values at the corners of squares: the cell centres, and zeros around.
  auto value = [&](int i, int j) {
    return i < 0 || j < 0 || i >= n || j >= n ? 0.0
                                              : grid.counts[static_cast<std::size_t>(i * n + j)];
  };
  // Starting at -1 includes the squares that straddle the zero border, where contours cut by the
  // grid's edge are closed.
  for (int i = -1; i < n; ++i) {
    for (int j = -1; j < n; ++j) {
      const double v[4] = {value(i, j), value(i + 1, j), value(i + 1, j + 1), value(i, j + 1)};
      const double cx[4] = {i + 0.5, i + 1.5, i + 1.5, i + 0.5};
      const double cy[4] = {j + 0.5, j + 0.5, j + 1.5, j + 1.5};
      // The crossings of the level on the four edges (corner k to k + 1).
      double ex[4];
      double ey[4];
      bool crossed[4];
      for (int k = 0; k < 4; ++k) {
        const int m = (k + 1) % 4;
        // A corner exactly at the level counts as above, so the ends of a crossed edge differ and
        // the division below cannot be by zero. Corners 2 and 6 at level 3 give t = 0.25.
        crossed[k] = (v[k] >= level) != (v[m] >= level);
        if (crossed[k]) {
          const double t = (level - v[k]) / (v[m] - v[k]);
          ex[k] = cx[k] + t * (cx[m] - cx[k]);
          ey[k] = cy[k] + t * (cy[m] - cy[k]);
        }
      }
      // Two or four crossed edges; with four (a saddle) the pairs are
      // joined around the corners above the level, by the centre's value.
      int edges[4];
      int count = 0;
      for (int k = 0; k < 4; ++k)
        if (crossed[k]) edges[count++] = k;
      if (count == 2) {
        segments.push_back({ex[edges[0]], ey[edges[0]], ex[edges[1]], ey[edges[1]]});
      } else if (count == 4) {
        const bool centreAbove = (v[0] + v[1] + v[2] + v[3]) / 4 >= level;
        const bool firstAbove = v[0] >= level;
        // If the centre sides with corner 0, the segments cut off corners 1 and 3; otherwise they
        // cut off 0 and 2. Corners 4, 0, 4, 0 have a centre of 2: level 2 joins the two high
        // corners, level 3 separates them.
        if (centreAbove == firstAbove) {
          segments.push_back({ex[0], ey[0], ex[1], ey[1]});
          segments.push_back({ex[2], ey[2], ex[3], ey[3]});
        } else {
          segments.push_back({ex[3], ey[3], ex[0], ey[0]});
          segments.push_back({ex[1], ey[1], ex[2], ey[2]});
        }
      }
    }
  }
  return segments;
}
