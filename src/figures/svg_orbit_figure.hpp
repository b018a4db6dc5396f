#pragma once

#include <string>

#include "figures/orbit_figure.hpp"
#include "figures/svg_figure_layout.hpp"

// The orbit figure as SVG: the apparent orbit with the primary, the line of
// nodes, periastron, the direction of motion and every measure with its
// O-C segment, north up and east to the left, in the frame and with the
// mapping of LayOutOrbitFigure.
//
// The parts carry classes by which a style sheet (and a test) finds them:
//   path.orbit                  the computed orbit, one closed path
//   path.previous-orbit         a previous orbit (OrbitFigure::previousPath),
//                               dashed, drawn under the orbit
//   g.fainter-orbits            when the figure has them: one faint closed
//     path.fainter-orbit each (the orbits of a posterior), behind the orbit
//   line.node-line              the line of nodes (dash-dot)
//   polygon.periastron          a diamond at periastron
//   polygon.direction           an arrowhead on the orbit, its tip first
//   g.measure.in-use / .excluded  one group per measure, in index order,
//     holding a title (epoch, rho, theta), line.oc from the computed
//     position (x1, y1) towards the observed one, OrbitFigureLayout::
//     ocMagnification times as long (the legend gives the factor) and cut
//     where it leaves the frame (x2, y2), and the mark at the observed
//     position: circle.mark (in use) or rect.mark (excluded, an open
//     square)
//   g.primary                   the cross at the origin, two lines
//   rect.frame, line.tick, text.tick-label, text.axis-title, g.compass,
//   text.title, text.subtitle, g.legend
// Marks differ in shape as well as colour, so the figure reads in black
// and white.

// The figure as an <svg> element (class "orbit-figure", and "narrow" in a
// narrow layout).
//   figure  from MakeOrbitFigure
//   name    the pair's name for the title, any text (escaped here; a long
//           one is shortened with an ellipsis)
//   width   kWideFigureWidth or kNarrowFigureWidth (LayOutOrbitFigure)
std::string OrbitFigureSvg(const OrbitFigure& figure, const std::string& name,
                           Extended width = kWideFigureWidth);
