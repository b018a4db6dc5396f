/*
 * Loads a pair's measures in two steps, text normalised in memory and then a filled
 * ObservationSet, so a caller already holding the text can run the second step alone.
 */
#include "pair/pair_measures.hpp"

#include "observations/normalised_text.hpp"
#include "platform/byte_file.hpp"

ObservationText ReadObservationText(const PairFolder& folder) {
  ObservationText text;
  text.name = folder.PathOf(kObservationFileName);
  // Reads by the name set just above, so that assignment must stay first.
  text.bytes = NormaliseObservationText(ReadAllBytes(text.name));
  return text;
}

PairMeasures PrepareMeasures(const PairFolder& folder, const ObservationText& text) {
  PairMeasures measures;
  measures.set = std::make_unique<ObservationSet>();
  // Scratch for PrepareObservations, freed on return, so the result must not refer to it.
  const auto work = std::make_unique<ObsArray<Extended>>();
  ObservationSet& set = *measures.set;
  measures.preparation = PrepareObservations(set, *work, text, folder.PathOf(kClassTableName),
                                             folder.PathOf(kReferenceTableName));
  // A run reads no weights for a pair it does not process; its measures
  // count alike.
  if (!measures.preparation.weighted) set.obsWeight.Fill(1);
  set.obsExcluded.Fill(0);
  return measures;
}

PairMeasures ReadPairMeasures(const PairFolder& folder) {
  return PrepareMeasures(folder, ReadObservationText(folder));
}
