#pragma once

#include <vector>

#include "check/check_finding.hpp"
#include "observations/observation_set.hpp"
#include "pair/weights_in_effect.hpp"

// What the check says of the weights a run gives the measures: one note
// per reference code (the table line that rates it, its sigma, its class,
// how many measures, their weight after the cap and the scaling), one note
// per accuracy class in use, and a warning for each code that no line of
// the tables names (it takes class 1 unseen, most often a typing error or
// a code the tables were not made for).
//   weights  ReadWeightsInEffect of the folder and the set; tables present
//   set      the measures with their weights, as a run gives them
//   input    input.txt as findings name it
// Returns the findings in this order: codes (in the order of their first
// measure), classes, the summary of the weights, then the warnings. The
// code "--------" (a measure written without a code) is warned about only
// when other measures carry codes.
std::vector<CheckFinding> WeightFindings(const WeightsInEffect& weights, const ObservationSet& set,
                                         const std::string& input);
