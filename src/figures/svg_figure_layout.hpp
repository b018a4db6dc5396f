#pragma once

#include "figures/axis_ticks.hpp"
#include "figures/orbit_figure.hpp"
#include "figures/residual_figure.hpp"
#include "figures/sky_point.hpp"
#include "figures/svg_canvas.hpp"
#include "platform/extended.hpp"

// Where the figures' data go on the page: the one place that maps sky
// coordinates, epochs and residuals to page coordinates. The drawing
// modules take a layout and only draw.

// A rectangle of the page, px.
struct PageBox {
  Extended left = 0;
  Extended top = 0;
  Extended width = 0;
  Extended height = 0;
  Extended Right() const { return left + width; }
  Extended Bottom() const { return top + height; }
};

// The sky as seen: north up, east to the left, one scale on both axes.
class SkyToPage {
 public:
  SkyToPage() = default;
  // Shows the whole of `sky` (a box that holds something) in `frame`, as
  // large as the frame allows, centred; a box of no width or height is
  // shown at the scale of its other side, a single point at 1 px per
  // arcsec.
  SkyToPage(const SkyBox& sky, const PageBox& frame);

  PagePoint operator()(const SkyPoint& p) const;
  // A direction of the sky as a direction of the page (the same length
  // times the scale): east turns into -x, north into -y.
  PagePoint Along(const SkyPoint& direction) const;
  // The sky point at a point of the page (the inverse).
  SkyPoint Sky(const PagePoint& p) const;
  Extended Scale() const { return scale_; }  // px per arcsec
  // The sky the whole frame shows.
  SkyBox ShownSky() const { return shown_; }
  // The page x of an offset east and the page y of an offset north (arcsec),
  // as axes of their own.
  class ValueToPage EastAxis() const;
  class ValueToPage NorthAxis() const;

 private:
  Extended scale_ = 1;
  SkyPoint centre_;        // the sky at the frame's centre
  PagePoint frameCentre_;  // the frame's centre on the page
  SkyBox shown_;
};

// One axis of a plot: a range of values onto an interval of the page.
class ValueToPage {
 public:
  ValueToPage() = default;
  // `low` goes to `pageLow` and `high` to `pageHigh` (either order, so a
  // vertical axis runs up the page); low == high maps every value to the
  // middle of the interval.
  ValueToPage(Extended low, Extended high, Extended pageLow, Extended pageHigh);
  Extended operator()(Extended value) const;
  Extended Value(Extended page) const;  // the inverse
  Extended low() const { return low_; }
  Extended high() const { return high_; }

 private:
  Extended low_ = 0;
  Extended high_ = 1;
  Extended pageLow_ = 0;
  Extended pageHigh_ = 1;
};

// The distance between the lines of a figure's heading under its title, px.
inline constexpr Extended kSubtitleLineHeight = 17;

// The orbit figure: its size, its frame, the mapping of the sky into the
// frame and the ticks of its two axes.
struct OrbitFigureLayout {
  Extended width = 0;   // of the whole figure, px
  Extended height = 0;
  PageBox frame;        // the plotting frame; the sky is drawn inside it
  SkyToPage sky;
  AxisTicks eastTicks;   // arcsec east of the primary, within the frame
  AxisTicks northTicks;  // arcsec north of the primary, within the frame
  Extended legendTop = 0;  // px; the legend's rows go below the frame's labels
};

// Rows of the orbit figure's legend below the frame (the drawing sets them
// in three columns).
inline constexpr int kOrbitLegendRows = 3;

// Lays out the orbit figure: 640 px wide; the frame's height follows the
// shape of the figure's bounds (between 0.55 and 1.25 times its width),
// and the frame shows the bounds with a margin of 6 % of their size.
OrbitFigureLayout LayOutOrbitFigure(const OrbitFigure& figure);

// The residual figure: two panels above each other, dRho on top and
// rho dTheta below, one time axis and one scale of arcsec for both.
struct ResidualFigureLayout {
  Extended width = 0;
  Extended height = 0;
  PageBox rhoPanel;
  PageBox arcPanel;
  ValueToPage time;      // calendar years across both panels
  ValueToPage rhoValue;  // arcsec up the upper panel
  ValueToPage arcValue;  // arcsec up the lower panel
  AxisTicks timeTicks;
  AxisTicks valueTicks;  // the same in both panels
  // The value ticks are labelled in units of 10^valueExponent arcsec: 0
  // (arcsec) unless the labels would need more than 4 decimals, then the
  // power of ten of the tick step.
  int valueExponent = 0;
  // Residuals beyond this size (arcsec) are drawn at the panel's edge: an
  // excluded measure far off the scale of those in use does not squeeze
  // them into a line.
  Extended valueLimit = 0;
  Extended legendTop = 0;
};

// Lays out the residual figure, 640 px wide. The scale holds every
// residual when the largest excluded one is at most three times the
// largest in use, otherwise those in use only.
ResidualFigureLayout LayOutResidualFigure(const ResidualFigure& figure);
