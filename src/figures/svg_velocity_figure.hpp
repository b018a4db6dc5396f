#pragma once

#include <string>

#include "combined/combined_solution.hpp"

// The velocity curve of a combined orbit as SVG: the radial velocities of
// both components against orbital phase (0 at periastron) with the curves
// of the fitted orbit (upper panel), and their O - C (lower panel), in the
// style of the orbit figure.
//
// Classes by which a style sheet (and a test) finds the parts:
//   g.panel.velocity, g.panel.oc  the two panels, each with rect.frame
//   path.curve.primary, path.curve.secondary  the computed curves (the
//                               secondary's dashed), in the upper panel
//   line.systemic               V0, dotted, in the upper panel
//   line.zero                   in the lower panel
//   g.velocity.primary / .secondary  one group per velocity and panel, in
//     rv.txt's order, holding a title (line, epoch, V, O - C) and the mark:
//     circle.mark (A, filled) or rect.mark (B, an open square); with the
//     class low-weight (drawn faint, and at the O - C panel's edge when
//     beyond it) for a sigma over 5 times the median, which does not set
//     the O - C scale
//   text.title, text.subtitle (the time scale among them), line.tick,
//   text.tick-label, text.axis-title, g.legend

// The figure as an <svg> element (class "velocity-figure").
//   solution  a combined solution
//   name      the pair's name for the title, any text (escaped here)
std::string VelocityFigureSvg(const CombinedSolution& solution, const std::string& name);
