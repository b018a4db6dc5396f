#pragma once

#include <string>

#include "posterior/posterior_result.hpp"

// The samples as CSV: a heading line "P,T,e,a,i,Node,omega" (with ",mass"
// when a parallax is known), then every thin-th sample in the order stored
// (step by step, walker by walker), each number the shortest text of its
// double. Lines end with a line feed.
//   thin  >= 1
std::string PosteriorSamplesCsv(const PosteriorResult& result, long thin);
