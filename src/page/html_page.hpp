#pragma once

#include <string>

#include "page/pair_page.hpp"

// The report page of a pair as one self-contained HTML file: the style
// sheet and both figures inline, no script, nothing fetched from anywhere
// (its content security policy forbids every fetch, so a browser reports
// any attempt). It reads on a phone, on a desktop and on A4 paper.
//
// Parts by which a reader's style sheet (and a test) finds them:
//   h1                          the pair's name
//   table.elements              one tr[data-element] per element (P, T, e,
//                               a, i, Node, omega) with td.value and td.unit
//   table.fit, table.motion     the fit of the measures, the apparent motion
//   figure.orbit-figure, figure.residual-figure  the two SVG figures
//   table.measures.in-use, table.measures.excluded  the measures with their
//                               O-C, tr[data-epoch] per measure
// The text is written as XML as well as HTML (every element closed, only
// XML's character references), so that an XML parser reads it too.

// The page.
//   page  from ReadPairPage
// Returns the whole file, UTF-8, lines ended by LF.
std::string PairPageHtml(const PairPage& page);
