#pragma once

#include <memory>

#include "pair/pair_folder.hpp"
#include "observations/observation_preparation.hpp"
#include "observations/observation_reader.hpp"
#include "observations/observation_set.hpp"

// The measures of a pair as a run of orbit takes them, read without
// changing any file.
struct PairMeasures {
  // Never null. The measures (thinned when the file holds more than
  // kMaxStored), epochs relative to epochOrigin, the weights (when
  // preparation.weighted; otherwise every weight 1) and obsExcluded 0 for
  // every measure.
  std::unique_ptr<ObservationSet> set;
  ObservationPreparation preparation;
};

// input.txt of the folder as a run reads it: its bytes as stored, with the
// rewrite that a run applies to the file on disk applied to the copy in
// memory (NormaliseObservationText). The file itself is left as it is.
//   folder  the pair's folder
// Returns the text, named as PairFolder::PathOf shows input.txt.
// Notes: a missing or unreadable input.txt stops the run with its
// input/output error (status 2 for a missing one).
ObservationText ReadObservationText(const PairFolder& folder);

// The measures of the text, read, thinned and weighted by the same routines
// a run uses (PrepareObservations), with the weight tables of the folder.
//   folder  where vesa3.res and ref10.res are looked for
//   text    from ReadObservationText
// Returns the measures. Every problem a run would stop on (a token that is
// not a number, too many lines, a weight table it cannot use) stops the run
// with the same status and message.
PairMeasures PrepareMeasures(const PairFolder& folder, const ObservationText& text);

// ReadObservationText, then PrepareMeasures.
PairMeasures ReadPairMeasures(const PairFolder& folder);
