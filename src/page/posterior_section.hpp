#pragma once

#include <string>

#include "page/pair_page.hpp"

// The page's section of the posterior (id "posterior"): without a saved
// posterior of the run, a note of how to make one (or why the saved one is
// not used); with one, the table of the elements' medians and intervals,
// the chain's figures and flags, the corner plot and the ephemeris's
// intervals. HTML lines, each ending with a line feed.
std::string PosteriorSectionHtml(const PairPage& page);
