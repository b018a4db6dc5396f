#include "figures/svg_figure_layout.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The common measures of both figures, px.
constexpr Extended kFigureWidth = 640;
constexpr Extended kRightMargin = 20;
// Below a frame: the tick labels, the axis title, then the legend.
constexpr Extended kBelowFrameToLegend = 54;
constexpr Extended kLegendRowHeight = 18;
constexpr Extended kBottomMargin = 10;

// The orbit figure.
constexpr Extended kOrbitLeftMargin = 72;
constexpr Extended kOrbitTopMargin = 80;  // the title and two lines of elements
constexpr Extended kSkyMargin = 0.06L;    // of the larger side of the bounds
constexpr Extended kFlattestFrame = 0.55L;
constexpr Extended kTallestFrame = 1.25L;

// The residual figure.
constexpr Extended kResidualLeftMargin = 80;
constexpr Extended kResidualTopMargin = 64;
constexpr Extended kPanelHeight = 170;
constexpr Extended kPanelGap = 14;
constexpr Extended kResidualHeadroom = 1.15L;  // of the largest residual shown
constexpr Extended kOffScaleFactor = 3;        // see LayOutResidualFigure
constexpr Extended kSmallestResidualRange = 1e-6L;  // arcsec, when all are 0
constexpr int kMostLabelDecimals = 4;

}  // namespace

SkyToPage::SkyToPage(const SkyBox& sky, const PageBox& frame) {
  const Extended width = sky.Width();
  const Extended height = sky.Height();
  if (width > 0 && height > 0) {
    scale_ = std::min(frame.width / width, frame.height / height);
  } else if (width > 0) {
    scale_ = frame.width / width;
  } else if (height > 0) {
    scale_ = frame.height / height;
  }
  centre_ = {(sky.leastEast + sky.mostEast) / 2, (sky.leastNorth + sky.mostNorth) / 2};
  frameCentre_ = {frame.left + frame.width / 2, frame.top + frame.height / 2};
  shown_.Include(Sky({frame.left, frame.top}));
  shown_.Include(Sky({frame.Right(), frame.Bottom()}));
}

PagePoint SkyToPage::operator()(const SkyPoint& p) const {
  return {frameCentre_.x - (p.east - centre_.east) * scale_,
          frameCentre_.y - (p.north - centre_.north) * scale_};
}

PagePoint SkyToPage::Along(const SkyPoint& direction) const {
  return {-direction.east * scale_, -direction.north * scale_};
}

SkyPoint SkyToPage::Sky(const PagePoint& p) const {
  return {centre_.east - (p.x - frameCentre_.x) / scale_,
          centre_.north - (p.y - frameCentre_.y) / scale_};
}

ValueToPage SkyToPage::EastAxis() const {
  return ValueToPage(0, 1, (*this)(SkyPoint{0, 0}).x, (*this)(SkyPoint{1, 0}).x);
}

ValueToPage SkyToPage::NorthAxis() const {
  return ValueToPage(0, 1, (*this)(SkyPoint{0, 0}).y, (*this)(SkyPoint{0, 1}).y);
}

ValueToPage::ValueToPage(Extended low, Extended high, Extended pageLow, Extended pageHigh)
    : low_(low), high_(high), pageLow_(pageLow), pageHigh_(pageHigh) {}

Extended ValueToPage::operator()(Extended value) const {
  if (high_ == low_) return (pageLow_ + pageHigh_) / 2;
  return pageLow_ + (value - low_) * (pageHigh_ - pageLow_) / (high_ - low_);
}

Extended ValueToPage::Value(Extended page) const {
  if (pageHigh_ == pageLow_) return low_;
  return low_ + (page - pageLow_) * (high_ - low_) / (pageHigh_ - pageLow_);
}

OrbitFigureLayout LayOutOrbitFigure(const OrbitFigure& figure) {
  OrbitFigureLayout layout;
  layout.width = kFigureWidth;
  SkyBox sky = figure.bounds;
  if (sky.Empty()) sky.Include({0, 0});
  const Extended margin = kSkyMargin * std::max(sky.Width(), sky.Height());
  sky.leastEast -= margin;
  sky.mostEast += margin;
  sky.leastNorth -= margin;
  sky.mostNorth += margin;

  layout.frame.left = kOrbitLeftMargin;
  // A further line of the heading says where an orbit drawn alone is from,
  // another where a previous orbit drawn dashed is from.
  layout.frame.top = kOrbitTopMargin + (figure.orbitSource.empty() ? 0 : kSubtitleLineHeight) +
                     (figure.previousPath.empty() ? 0 : kSubtitleLineHeight);
  layout.frame.width = kFigureWidth - kOrbitLeftMargin - kRightMargin;
  const Extended shape = sky.Width() > 0 ? sky.Height() / sky.Width() : kTallestFrame;
  layout.frame.height =
      layout.frame.width * std::clamp(shape, kFlattestFrame, kTallestFrame);
  layout.sky = SkyToPage(sky, layout.frame);

  const SkyBox shown = layout.sky.ShownSky();
  // About one tick per 70 px on either axis.
  layout.eastTicks = NiceTicks(shown.leastEast, shown.mostEast, 8);
  layout.northTicks =
      NiceTicks(shown.leastNorth, shown.mostNorth,
                std::max(4, static_cast<int>(std::lround(layout.frame.height / 70))));
  layout.legendTop = layout.frame.Bottom() + kBelowFrameToLegend;
  layout.height = layout.legendTop + kOrbitLegendRows * kLegendRowHeight + kBottomMargin;
  return layout;
}

ResidualFigureLayout LayOutResidualFigure(const ResidualFigure& figure) {
  ResidualFigureLayout layout;
  layout.width = kFigureWidth;
  const Extended panelWidth = kFigureWidth - kResidualLeftMargin - kRightMargin;
  // A second line of the heading says where another orbit than the run's is from.
  const Extended top = kResidualTopMargin + (figure.orbitSource.empty() ? 0 : kSubtitleLineHeight);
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
    const Extended size = std::max(std::fabs(p.dRho), std::fabs(p.arc));
    Extended& largest = p.inUse ? largestInUse : largestExcluded;
    largest = std::max(largest, size);
  }
  const Extended span = last - first;
  const Extended pad = span > 0 ? 0.04L * span : 0.5L;
  layout.time = ValueToPage(first - pad, last + pad, layout.rhoPanel.left,
                            layout.rhoPanel.Right());
  layout.timeTicks = NiceTicks(first - pad, last + pad, 8);

  // The excluded measures set the scale too, unless they lie so far off
  // that the measures in use would shrink to a line.
  Extended limit = std::max(largestInUse, largestExcluded);
  if (largestInUse > 0 && largestExcluded > kOffScaleFactor * largestInUse)
    limit = largestInUse;
  const Extended range = limit > 0 ? kResidualHeadroom * limit : kSmallestResidualRange;
  layout.valueLimit = range;
  layout.rhoValue = ValueToPage(-range, range, layout.rhoPanel.Bottom(), layout.rhoPanel.top);
  layout.arcValue = ValueToPage(-range, range, layout.arcPanel.Bottom(), layout.arcPanel.top);
  layout.valueTicks = NiceTicks(-range, range, 4);
  if (layout.valueTicks.decimals > kMostLabelDecimals)
    layout.valueExponent = -layout.valueTicks.decimals;
  layout.legendTop = layout.arcPanel.Bottom() + kBelowFrameToLegend;
  layout.height = layout.legendTop + kLegendRowHeight + kBottomMargin;
  return layout;
}
