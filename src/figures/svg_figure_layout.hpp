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

// The widths a figure is laid out at, px: the figure of a file and of a
// wide screen, and the narrow one that a page shows on a phone at about
// its own size (in a window 390 CSS px wide it is drawn 366 px wide, so
// its smallest text, 11 px, stays above 11 CSS px). A narrow figure sets
// its heading on more lines from its left edge, its legend in two columns
// across its width and about one tick per 68 px.
inline constexpr Extended kWideFigureWidth = 640;
inline constexpr Extended kNarrowFigureWidth = 360;
inline bool IsNarrowFigure(Extended width) { return width < kWideFigureWidth; }
// Columns of a figure's legend at a width.
inline int LegendColumns(Extended width) { return IsNarrowFigure(width) ? 2 : 3; }

// Where a figure's legend goes: its rows from `top`, its columns of
// `column` px from `left` (under the frame; across the whole of a narrow
// figure, which has less room).
struct LegendPlace {
  Extended left = 0;
  Extended top = 0;
  Extended column = 0;
  int columns = 3;
};

// The orbit figure: its size, its frame, the mapping of the sky into the
// frame and the ticks of its two axes.
struct OrbitFigureLayout {
  Extended width = 0;   // of the whole figure, px
  Extended height = 0;
  PageBox frame;        // the plotting frame; the sky is drawn inside it
  SkyToPage sky;
  AxisTicks eastTicks;   // arcsec east of the primary, within the frame
  AxisTicks northTicks;  // arcsec north of the primary, within the frame
  LegendPlace legend;  // below the frame's labels
  // The O-C segments are drawn this many times their length (1, 2, 5, 10,
  // 20, 50, ...): see LayOutOrbitFigure.
  Extended ocMagnification = 1;
};

// The lines of the orbit figure's heading under its title: the elements on
// two lines (in a narrow figure three, and a fourth for the counts of
// measures), then one for where an orbit drawn alone is from and one for a
// previous orbit drawn dashed.
int OrbitHeadingLines(const OrbitFigure& figure, Extended width);

// The entries of the orbit figure's legend: the measures in use, the
// excluded ones and the O-C segment (with measures), the orbit, a previous
// orbit, the line of nodes, periastron, the primary and the direction.
int OrbitLegendEntries(const OrbitFigure& figure);

// The shortest length the median O-C segment of the measures in use is
// drawn at, px, unless that would take a magnification above the largest.
inline constexpr Extended kShortestMedianSegment = 12;
inline constexpr Extended kLargestMagnification = 1000;

// The magnification of the O-C segments of a figure at a scale (px per
// arcsec): the smallest of 1, 2, 5, 10, 20, 50, ... (at most
// kLargestMagnification) that draws the median segment of the measures in
// use at least kShortestMedianSegment long; 1 without measures in use or
// when their median residual is 0 or already that long.
Extended OcMagnification(const OrbitFigure& figure, Extended scale);

// Lays out the orbit figure, `width` px wide (kWideFigureWidth or
// kNarrowFigureWidth); the frame's height follows the shape of the
// figure's bounds (between 0.55 and 1.25 times its width), and the frame
// shows the bounds with a margin of 6 % of their size.
OrbitFigureLayout LayOutOrbitFigure(const OrbitFigure& figure,
                                    Extended width = kWideFigureWidth);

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
  LegendPlace legend;
};

// The lines of the residual figure's heading under its title: one (two in
// a narrow figure) for the residuals of the run, two for another orbit's.
int ResidualHeadingLines(const ResidualFigure& figure, Extended width);

// Lays out the residual figure, `width` px wide (kWideFigureWidth or
// kNarrowFigureWidth). The scale holds every residual when the largest
// excluded one is at most three times the largest in use, otherwise those
// in use only.
ResidualFigureLayout LayOutResidualFigure(const ResidualFigure& figure,
                                          Extended width = kWideFigureWidth);
