/*
 * Runs the stages of preparation in a fixed order on one shared set, each stage relying on the
 * obsCount left by the one before.
 */
#include "observations/observation_preparation.hpp"

#include "observations/weights.hpp"

ObservationPreparation PrepareObservations(ObservationSet& set, ObsArray<Extended>& workArray,
                                           const ObservationText& text,
                                           const std::string& classTablePath,
                                           const std::string& referenceTablePath) {
  ObservationPreparation done;
  ReadObservations(set, text);
  done.linesRead = set.obsCount;
  if (set.obsCount > 0) FinishObservationSet(set);
  if (set.obsCount > kMaxStored) {
    // Taken before thinning, which replaces obsCount by the number of groups.
    done.groupSize = ThinningGroupSize(set.obsCount);
    ThinObservations(set, text);
    // Thinning stores epochs as read and a new sum, so the mean is taken off afresh.
    if (set.obsCount > 0) FinishObservationSet(set);
  }
  if (set.obsCount < kFewestObservationsForOrbit) return done;
  ReadWeights(set, workArray, classTablePath, referenceTablePath);
  done.weighted = true;
  return done;
}
