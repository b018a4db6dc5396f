#pragma once

#include <string>

#include "posterior/posterior_result.hpp"

// The corner plot of a posterior as SVG (an <svg> element of class
// "corner-plot", in the fonts and colours of the orbit figure): for the
// seven elements, the histogram of each on the diagonal with its median
// and 68 % interval (dashed), and below the diagonal the 2-D density of
// each pair as the contours that enclose 39.3 % and 86.5 % of the samples
// (where a 2-D Gaussian has its 1 and 2 sigma contours), with the orbit of
// highest posterior density as a cross. The axes of the bottom row and the
// left column carry ticks and the elements' names.
//
// Classes: rect.panel (each panel's frame), polyline.histogram,
// line.median, line.interval, g.contours holding line.contour-1 and
// line.contour-2, g.best (the cross), text.element-label, text.tick-label,
// line.tick, text.title, text.subtitle.
//   result  with samples (its draws)
//   name    the pair's name for the title (escaped here)
std::string CornerPlotSvg(const PosteriorResult& result, const std::string& name);
