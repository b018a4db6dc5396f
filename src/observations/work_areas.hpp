#pragma once

#include "numeric/design_rows.hpp"
#include "observations/observation_set.hpp"

// The large work areas of the run, created once at start-up and reused by
// every fit: no computation allocates its own. (The rows of the Thiele-Innes
// fit, at most 499 of 16 bytes, live on the stack of each fit.)
struct WorkAreas {
  // Design rows of the orbit search (two per observation in use).
  ExtendedRowList searchRows;
  // Scratch shared by the weights reader and the outlier screening.
  ObsArray<Extended> workArray;
};
