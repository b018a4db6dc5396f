#pragma once

#include <string>

#include "check/input_check.hpp"

// The text of a check of a pair's input: one line per finding, then a
// one-line verdict.
//   check  from CheckPairInput
// Returns lines ending with a line feed, in the form compilers use so that
// editors can jump to the line:
//   input.txt:12: warning: rho = 0 is not above 0
//   input.txt: warning: only 3 measures: an orbit needs at least 4, ...
//   input.txt: note: 17 measures
//   verdict: 2 warnings in 17 measures
// ("verdict: no problems found in 17 measures" without warnings).
std::string CheckListing(const InputCheck& check);
