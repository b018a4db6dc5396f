#pragma once

#include <string>

#include "observations/observation_reader.hpp"
#include "observations/observation_set.hpp"
#include "platform/extended.hpp"

// A pair needs at least this many observations for an orbit; with fewer a
// run reads no weights and computes nothing.
inline constexpr int kFewestObservationsForOrbit = 4;

// What the preparation of a pair's observations did.
struct ObservationPreparation {
  long linesRead = 0;     // observations counted in the file, before thinning
  int groupSize = 0;      // lines per thinning group; 0 when not thinned
  bool weighted = false;  // at least kFewestObservationsForOrbit: weights read
};

// The observations of one pair as a run prepares them for its orbit search:
// read, their epochs made relative to their mean, thinned to at most
// kMaxStored when the file holds more (and made relative again), and, with
// at least kFewestObservationsForOrbit observations, weighted from the
// tables.
//   set                 filled; obsExcluded is left as it was
//   workArray           scratch for the weights
//   text                the observation file as the normaliser leaves it
//   classTablePath,
//   referenceTablePath  the weight tables (vesa3.res, ref10.res)
// Returns what was done. Every failure stops the run as the readers do.
// Notes: an empty text gives obsCount = 0; the weights of a set that is not
// weighted are left as they were.
ObservationPreparation PrepareObservations(ObservationSet& set, ObsArray<Extended>& workArray,
                                           const ObservationText& text,
                                           const std::string& classTablePath,
                                           const std::string& referenceTablePath);
