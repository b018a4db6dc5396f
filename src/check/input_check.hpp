#pragma once

#include <string>
#include <vector>

#include "check/check_finding.hpp"
#include "pair/pair_folder.hpp"
#include "platform/extended.hpp"

// The check of a pair's input before a run: what in input.txt would make a
// run meaningless or is likely a typing error, and what a run would do with
// the measures (thinning, weights). Nothing is changed.

// Limits of a plausible measure.
inline constexpr Extended kEarliestPlausibleEpoch = 1600;  // years
inline constexpr Extended kLatestPlausibleEpoch = 2300;    // years
// Separations that all exceed this are likely in milliarcseconds.
inline constexpr Extended kLargestPlausibleSeparation = 20;  // arcsec

struct InputCheck {
  // Warnings of single lines in line order, then warnings of the file as a
  // whole, then the notes.
  std::vector<CheckFinding> findings;
  long measures = 0;  // measures a run counts in input.txt (before thinning)
  long warnings = 0;  // findings of level kWarning
};

// Checks input.txt of the folder and the weight tables a run would use.
//   folder  the pair's folder
// Returns the findings:
//   warnings of a line: a line with fewer than three numbers (where the
//     reader takes the rest from, or that they read as 0 at the end of the
//     file), a token that is not a number, a number beyond
//     kLargestMeasureValue in magnitude, a UTF-8 byte-order mark, rho <= 0,
//     theta outside [0, 360), an epoch outside kEarliestPlausibleEpoch ...
//     kLatestPlausibleEpoch, a measure repeating an earlier line;
//   warnings of the file: fewer than 4 measures, more than a run can thin,
//     every separation above kLargestPlausibleSeparation, all epochs equal,
//     all positions equal;
//   notes: the number of measures and what thinning makes of them, the
//     weights a run gives them;
//   then, when the folder has rv.txt, the findings of CheckVelocities.
// Notes:
//   1. With a token that is not a number, a number beyond the bound, a
//      byte-order mark or too many measures a run stops on input.txt; the
//      notes on thinning and weights are then left out.
//   2. A missing or unreadable input.txt, and a weight table that a run
//      would stop on (a missing ref10.res beside vesa3.res, an undefined
//      class, a standard error <= 0), stop the check with the run's own
//      status and message; so does an rv.txt that cannot be read.
InputCheck CheckPairInput(const PairFolder& folder);
