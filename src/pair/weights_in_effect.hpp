#pragma once

#include <string>
#include <vector>

#include "observations/observation_set.hpp"
#include "pair/pair_folder.hpp"
#include "platform/extended.hpp"

// Which line of the weight tables (vesa3.res, ref10.res) rates each
// reference code of a pair's measures, as a run takes them: the last
// reference line of vesa3.res that names the code, replaced by the last
// ref10.res line that names it (the sigma of its class), else class 1.

enum class WeightEntryKind {
  kReferenceLine,    // a reference line of vesa3.res: its own sigma
  kClassAssignment,  // a line of ref10.res: the sigma of its class
  kDefaultClass,     // no line names the code: class 1
};

struct CodeWeight {
  std::string code;  // as the run compares it (NormalisedReferenceCode)
  WeightEntryKind kind = WeightEntryKind::kDefaultClass;
  std::string file;      // the table of the entry, as PairFolder::PathOf names it
  long line = 0;         // the entry's line (for the default class: class 1's line)
  long classNumber = 0;  // for kClassAssignment and kDefaultClass
  long classLine = 0;    // the class line of vesa3.res that gives the class its sigma
  Extended sigma = 0;    // arcsec, as the table writes it
  long measures = 0;     // measures of the set with the code
  long firstMeasure = 0;  // index of the first of them in the set, from 1
};

struct WeightsInEffect {
  bool tables = false;  // vesa3.res exists: the weights are 1/sigma^2 of these sigmas
  std::string classTable;      // vesa3.res, as PairFolder::PathOf names it
  std::string referenceTable;  // ref10.res
  std::vector<CodeWeight> codes;  // in the order of their first measure
};

// The entries that rate the codes of a set.
//   folder  the pair's folder (its vesa3.res and ref10.res)
//   set     measures whose weights a run (PrepareMeasures) has given, so the
//           tables are known to be ones a run reads
// Returns, for each code of the set, the entry that rates it and its sigma;
// without vesa3.res `tables` is false and `codes` empty. Nothing is changed.
WeightsInEffect ReadWeightsInEffect(const PairFolder& folder, const ObservationSet& set);

// The sigma of each measure of the set, arcsec (index from 1; index 0
// unused); empty when the weights come from no tables.
std::vector<Extended> MeasureSigmas(const WeightsInEffect& weights, const ObservationSet& set);
