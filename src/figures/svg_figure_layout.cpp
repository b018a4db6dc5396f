/*
 * Computes where everything in the orbit and residual figures goes on the page, without drawing
 * it. Each layout runs from top to bottom: the number of heading lines fixes the top of the frame
 * or panels, their size fixes the scales and ticks, and the legend below them fixes the total
 * height. SkyToPage maps the sky with one scale for both directions, while ValueToPage maps a
 * single axis. The heading and legend counts reserve room for what is drawn, so they must change
 * together with the drawing.
 */
#include "figures/svg_figure_layout.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The common measures of both figures, px.
constexpr Extended kRightMargin = 20;
constexpr Extended kTickSpacing = 68;  // px along a time or east axis, about
// Below a frame: the tick labels, the axis title, then the legend.
constexpr Extended kBelowFrameToLegend = 54;
constexpr Extended kLegendRowHeight = 18;
constexpr Extended kBottomMargin = 10;

// The orbit figure.
constexpr Extended kOrbitLeftMargin = 72;
constexpr Extended kFirstHeadingLine = 46;  // px, the baseline under the title
constexpr Extended kSkyMargin = 0.06L;    // of the larger side of the bounds
// These two bound the frame's height as a fraction of its width.
constexpr Extended kFlattestFrame = 0.55L;
constexpr Extended kTallestFrame = 1.25L;

// The residual figure.
constexpr Extended kResidualLeftMargin = 80;
constexpr Extended kPanelHeight = 170;
constexpr Extended kPanelGap = 14;
constexpr Extended kResidualHeadroom = 1.15L;  // of the largest residual shown
constexpr Extended kOffScaleFactor = 3;        // see LayOutResidualFigure
// Keeps the value axis from having zero length, which would leave it without a scale.
constexpr Extended kSmallestResidualRange = 1e-6L;  // arcsec, when all are 0
constexpr int kMostLabelDecimals = 4;

// Ticks along a side of `length` px: about one per kTickSpacing (8 along
// the wide figures' frames).
int TicksAlong(Extended length) {
  // A side of 544 px gets 8 ticks; one of 100 px rounds to 1 and is raised to 3.
  return std::max(3, static_cast<int>(std::lround(length / kTickSpacing)));
}

// Division rounded up, so a partly filled last row counts: 5 entries in 2 columns give (5 + 1) / 2
// = 3 rows. LegendColumns must give at least 1.
int Rows(int entries, Extended width) {
  const int columns = LegendColumns(width);
  return (entries + columns - 1) / columns;
}

constexpr Extended kNarrowLegendMargin = 10;  // px, left and right

// A narrow figure's legend uses nearly the whole page width, since the frame's left margin would
// cost it too much room; otherwise it lines up with the frame.
LegendPlace LegendBelow(const PageBox& frame, Extended width) {
  LegendPlace place;
  place.top = frame.Bottom() + kBelowFrameToLegend;
  place.columns = LegendColumns(width);
  place.left = IsNarrowFigure(width) ? kNarrowLegendMargin : frame.left;
  place.column =
      (IsNarrowFigure(width) ? width - 2 * kNarrowLegendMargin : frame.width) / place.columns;
  return place;
}

}  // namespace

int OrbitHeadingLines(const OrbitFigure& figure, Extended width) {
  // The orbit's own lines: 2 in a wide figure; in a narrow one 4, or 3 without measures. A source
  // and a previous orbit add one line each.
  const int elements = IsNarrowFigure(width) ? (figure.measures.empty() ? 3 : 4) : 2;
  return elements + (figure.orbitSource.empty() ? 0 : 1) +
         (figure.previousPath.empty() ? 0 : 1);
}

int OrbitLegendEntries(const OrbitFigure& figure) {
  // With measures there are 2 entries, and a third when some are excluded; the 5 added below are
  // counted for every figure.
  const int measures = figure.measures.empty() ? 0 : (figure.excludedCount > 0 ? 3 : 2);
  return measures + 5 + (figure.previousPath.empty() ? 0 : 1);
}

// Chooses how much to lengthen the segments from observed to computed positions so that they can
// be seen. It takes the median length in px of the measures in use and returns the first factor of
// 1, 2, 5, 10, ... that brings it to kShortestMedianSegment, or kLargestMagnification if none
// does. The median keeps a few large residuals from deciding the factor.
Extended OcMagnification(const OrbitFigure& figure, Extended scale) {
  std::vector<Extended> lengths;
  for (const FigureMeasure& m : figure.measures)
    if (m.inUse)
      lengths.push_back(scale * std::hypot(m.observed.east - m.computed.east,
                                           m.observed.north - m.computed.north));
  if (lengths.empty()) return 1;
  std::sort(lengths.begin(), lengths.end());
  const std::size_t n = lengths.size();
  // An even count takes the mean of the middle two: lengths 1, 2, 4 and 8 give 3.
  const Extended median = n % 2 == 1 ? lengths[n / 2] : (lengths[n / 2 - 1] + lengths[n / 2]) / 2;
  // A median of 0 stays 0 under every factor, so the search would end at the largest one.
  if (!(median > 0)) return 1;
  // 1, 2, 5, 10, 20, 50, ...
  Extended decade = 1;
  while (decade <= kLargestMagnification) {
    for (const Extended step : {1.0L, 2.0L, 5.0L}) {
      const Extended factor = step * decade;
      // Leaves only the inner loop; the outer one ends once decade itself passes the limit.
      if (factor > kLargestMagnification) break;
      if (factor * median >= kShortestMedianSegment) return factor;
    }
    decade *= 10;
  }
  return kLargestMagnification;
}

SkyToPage::SkyToPage(const SkyBox& sky, const PageBox& frame) {
  const Extended width = sky.Width();
  const Extended height = sky.Height();
  if (width > 0 && height > 0) {
    // The smaller scale fits both sides: a sky of 4 by 2 arcsec in a frame of 400 by 300 px takes
    // min(100, 150) = 100 px per arcsec, and the frame then shows 4 by 3 arcsec.
    scale_ = std::min(frame.width / width, frame.height / height);
  } else if (width > 0) {
    scale_ = frame.width / width;
  } else if (height > 0) {
    scale_ = frame.height / height;
  }
  centre_ = {(sky.leastEast + sky.mostEast) / 2, (sky.leastNorth + sky.mostNorth) / 2};
  frameCentre_ = {frame.left + frame.width / 2, frame.top + frame.height / 2};
  // Sky uses scale_ and both centres, so this has to come after they are set. Two opposite corners
  // are enough to span the frame.
  shown_.Include(Sky({frame.left, frame.top}));
  shown_.Include(Sky({frame.Right(), frame.Bottom()}));
}

PagePoint SkyToPage::operator()(const SkyPoint& p) const {
  // Both differences are subtracted because east runs to the left and north runs up, while page x
  // grows to the right and page y downward.
  return {frameCentre_.x - (p.east - centre_.east) * scale_,
          frameCentre_.y - (p.north - centre_.north) * scale_};
}

// A direction has no position, so the centres play no part; the result is in px and keeps the
// scaled length.
PagePoint SkyToPage::Along(const SkyPoint& direction) const {
  return {-direction.east * scale_, -direction.north * scale_};
}

// The inverse of operator().
SkyPoint SkyToPage::Sky(const PagePoint& p) const {
  return {centre_.east - (p.x - frameCentre_.x) / scale_,
          centre_.north - (p.y - frameCentre_.y) / scale_};
}

ValueToPage SkyToPage::EastAxis() const {
  // The mapping is linear, so the page positions of 0 and 1 arcsec define the whole axis, also for
  // values outside that range.
  return ValueToPage(0, 1, (*this)(SkyPoint{0, 0}).x, (*this)(SkyPoint{1, 0}).x);
}

ValueToPage SkyToPage::NorthAxis() const {
  return ValueToPage(0, 1, (*this)(SkyPoint{0, 0}).y, (*this)(SkyPoint{0, 1}).y);
}

ValueToPage::ValueToPage(Extended low, Extended high, Extended pageLow, Extended pageHigh)
    : low_(low), high_(high), pageLow_(pageLow), pageHigh_(pageHigh) {}

Extended ValueToPage::operator()(Extended value) const {
  // A range of no length puts every value in the middle and avoids a division by zero.
  if (high_ == low_) return (pageLow_ + pageHigh_) / 2;
  // pageLow may be the larger, which turns the axis round: 0 to 10 on 200 to 100 px puts 2.5 at
  // 200 - 25 = 175.
  return pageLow_ + (value - low_) * (pageHigh_ - pageLow_) / (high_ - low_);
}

Extended ValueToPage::Value(Extended page) const {
  if (pageHigh_ == pageLow_) return low_;
  return low_ + (page - pageLow_) * (high_ - low_) / (pageHigh_ - pageLow_);
}

OrbitFigureLayout LayOutOrbitFigure(const OrbitFigure& figure, Extended width) {
  OrbitFigureLayout layout;
  layout.width = width;
  SkyBox sky = figure.bounds;
  if (sky.Empty()) sky.Include({0, 0});
  // One margin, taken from the larger side, goes on all four sides, so a flat orbit gets room
  // across its narrow side too. Bounds of 4 by 1 arcsec get 0.24 each way and become 4.48 by 1.48;
  // their shape of about 0.33 is then raised to kFlattestFrame.
  const Extended margin = kSkyMargin * std::max(sky.Width(), sky.Height());
  sky.leastEast -= margin;
  sky.mostEast += margin;
  sky.leastNorth -= margin;
  sky.mostNorth += margin;

  layout.frame.left = kOrbitLeftMargin;
  layout.frame.top = kFirstHeadingLine + kSubtitleLineHeight * OrbitHeadingLines(figure, width);
  layout.frame.width = width - kOrbitLeftMargin - kRightMargin;
  const Extended shape = sky.Width() > 0 ? sky.Height() / sky.Width() : kTallestFrame;
  layout.frame.height =
      layout.frame.width * std::clamp(shape, kFlattestFrame, kTallestFrame);
  layout.sky = SkyToPage(sky, layout.frame);

  // The clamped frame can show more sky than was asked for, so the ticks follow what is shown and
  // reach the frame's edges.
  const SkyBox shown = layout.sky.ShownSky();
  layout.eastTicks = NiceTicks(shown.leastEast, shown.mostEast, TicksAlong(layout.frame.width));
  layout.northTicks =
      NiceTicks(shown.leastNorth, shown.mostNorth,
                std::max(4, static_cast<int>(std::lround(layout.frame.height / 70))));
  layout.legend = LegendBelow(layout.frame, width);
  // Three rows at the least, as many as the entries take in a narrow figure.
  const int rows = std::max(3, Rows(OrbitLegendEntries(figure), width));
  layout.height = layout.legend.top + rows * kLegendRowHeight + kBottomMargin;
  // Needs the final scale, because the segment lengths are judged in px.
  layout.ocMagnification = OcMagnification(figure, layout.sky.Scale());
  return layout;
}

int ResidualHeadingLines(const ResidualFigure& figure, Extended width) {
  return !figure.orbitSource.empty() || IsNarrowFigure(width) ? 2 : 1;
}

ResidualFigureLayout LayOutResidualFigure(const ResidualFigure& figure, Extended width) {
  ResidualFigureLayout layout;
  layout.width = width;
  const Extended panelWidth = width - kResidualLeftMargin - kRightMargin;
  // The first panel's top is 1 px below where a further line of the heading would go.
  const Extended top =
      kFirstHeadingLine + kSubtitleLineHeight * ResidualHeadingLines(figure, width) + 1;
  layout.rhoPanel = {kResidualLeftMargin, top, panelWidth, kPanelHeight};
  layout.arcPanel = {kResidualLeftMargin, top + kPanelHeight + kPanelGap, panelWidth, kPanelHeight};

  Extended first = 0;
  Extended last = 0;
  Extended largestInUse = 0;
  Extended largestExcluded = 0;
  for (std::size_t k = 0; k < figure.points.size(); ++k) {
    const ResidualPoint& p = figure.points[k];
    first = k == 0 ? p.epoch : std::min(first, p.epoch);
    last = k == 0 ? p.epoch : std::max(last, p.epoch);
    // Both panels share one value range, so the larger of a measure's two residuals counts.
    const Extended size = std::max(std::fabs(p.dRho), std::fabs(p.arc));
    Extended& largest = p.inUse ? largestInUse : largestExcluded;
    largest = std::max(largest, size);
  }
  const Extended span = last - first;
  // Keeps the outermost points off the panel's sides: a span of 100 years gets 4 at each end, and
  // a single epoch gets half a year so that the axis has a length.
  const Extended pad = span > 0 ? 0.04L * span : 0.5L;
  layout.time = ValueToPage(first - pad, last + pad, layout.rhoPanel.left,
                            layout.rhoPanel.Right());
  layout.timeTicks = NiceTicks(first - pad, last + pad, TicksAlong(panelWidth));

  // The excluded measures set the scale too, unless they lie so far off
  // that the measures in use would shrink to a line.
  Extended limit = std::max(largestInUse, largestExcluded);
  // With 0.1 arcsec as the largest in use, an excluded 0.25 still sets the limit, but an excluded
  // 0.5 exceeds 0.3, so the limit falls back to 0.1 and that measure lies off the scale.
  if (largestInUse > 0 && largestExcluded > kOffScaleFactor * largestInUse)
    limit = largestInUse;
  const Extended range = limit > 0 ? kResidualHeadroom * limit : kSmallestResidualRange;
  layout.valueLimit = range;
  // The panel's bottom is paired with -range, so positive residuals lie above the middle.
  layout.rhoValue = ValueToPage(-range, range, layout.rhoPanel.Bottom(), layout.rhoPanel.top);
  layout.arcValue = ValueToPage(-range, range, layout.arcPanel.Bottom(), layout.arcPanel.top);
  layout.valueTicks = NiceTicks(-range, range, 4);
  if (layout.valueTicks.decimals > kMostLabelDecimals)
    layout.valueExponent = -layout.valueTicks.decimals;
  layout.legend = LegendBelow(layout.arcPanel, width);
  // The legend: measures in use, excluded ones, and a residual off the scale.
  bool offScale = false;
  for (const ResidualPoint& p : figure.points)
    offScale = offScale || std::max(std::fabs(p.dRho), std::fabs(p.arc)) > layout.valueLimit;
  // The measures in use always have an entry, even when there are none.
  const int entries = 1 + (figure.excludedCount > 0 ? 1 : 0) + (offScale ? 1 : 0);
  layout.height = layout.legend.top + Rows(entries, width) * kLegendRowHeight + kBottomMargin;
  return layout;
}
