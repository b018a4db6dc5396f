#pragma once

#include <string>

#include "figures/residual_figure.hpp"
#include "figures/svg_figure_layout.hpp"

// The residual figure as SVG: dRho (upper panel) and rho dTheta (lower
// panel), observed minus computed in arcsec, against epoch on one shared
// time axis, with a zero line in each panel; laid out by
// LayOutResidualFigure.
//
// Classes by which a style sheet (and a test) finds the parts:
//   g.panel.rho, g.panel.arc    the two panels, each with rect.frame and
//                               line.zero
//   g.residual.in-use / .excluded  one group per measure and panel, in
//     index order, holding a title and the mark at (epoch, residual):
//     circle.mark (in use) or rect.mark (excluded, an open square); a
//     residual beyond the scale is marked at the panel's edge with
//     polygon.off-scale (a triangle pointing off the panel) and its value
//   text.title, text.subtitle, line.tick, text.tick-label, text.axis-title,
//   g.legend

// The figure as an <svg> element (class "residual-figure", and "narrow"
// in a narrow layout).
//   figure  from MakeResidualFigure
//   name    the pair's name for the title, any text (escaped here)
//   width   kWideFigureWidth or kNarrowFigureWidth (LayOutResidualFigure)
std::string ResidualFigureSvg(const ResidualFigure& figure, const std::string& name,
                              Extended width = kWideFigureWidth);
