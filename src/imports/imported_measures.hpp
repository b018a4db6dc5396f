#pragma once

#include <optional>
#include <string>
#include <vector>

#include "observations/observation_reader.hpp"
#include "platform/extended.hpp"

// Measures taken from a file of another layout (the measures file of the
// double-star data service, a table of the user's) for a pair's input.txt.
// The numbers are kept as the file writes them, so that input.txt holds
// exactly the file's digits and no value passes through a conversion.

// Limits of a measure that can be imported: an epoch is a decimal year, a
// position angle lies in [0, 360] degrees, a separation is above 0 arcsec.
inline constexpr Extended kEarliestImportedEpoch = 1600;  // years
inline constexpr Extended kLatestImportedEpoch = 2300;    // years

// Where the standard error of an imported measure comes from.
enum class SigmaSource {
  kNone,       // none known: the measure is written without a code
  kStated,     // the file's own error of the measure
  kTechnique,  // the typical error of its technique (TechniqueSigmaTable)
  kUnstated,   // the file has errors, but none for this measure
};

struct ImportedMeasure {
  long line = 0;      // line of the source file, from 1
  std::string epoch;  // the three numbers as written, each a number of the
  std::string theta;  // observation reader's grammar
  std::string rho;
  Extended epochValue = 0;  // years
  Extended thetaValue = 0;  // degrees
  Extended rhoValue = 0;    // arcsec
  // Of a measures file of the data service, else empty: the technique code
  // and every flag character of the line.
  std::string technique;
  std::string flags;
  // Its source as the file names it (the data service's reference code, a
  // table's reference column); empty when the file names none.
  std::string reference;
  // The standard error of its position, arcsec (MeasureSigma), with how it
  // was found, e.g. "error of rho 0.01" or "technique Su".
  std::optional<Extended> sigma;
  SigmaSource sigmaSource = SigmaSource::kNone;
  std::string sigmaBasis;
  // The reference code written after rho in input.txt, by which the weight
  // tables rate the measure (AssignWeightCodes); empty: none is written.
  std::string code;
};

// Why a measure line of the file is not imported.
enum class SkipReason {
  kNoEpoch,            // a table's row without an epoch
  kNoTheta,            // no position angle (the data service's ".", an empty field)
  kNoRho,              // no separation
  kNoPosition,         // neither
  kTechniqueNotAsked,  // its technique code is not among those asked for
  kTechniqueExcluded,  // its technique code is among those excluded
  kFlagExcluded,       // it carries a flag that is excluded
};

struct SkippedMeasure {
  long line = 0;
  SkipReason reason = SkipReason::kNoPosition;
  std::string detail;  // the technique code or the flag, for those reasons
};

struct MeasureImport {
  std::string source;                   // the file, as messages name it
  long linesRead = 0;                   // measure lines (table rows) read
  std::vector<ImportedMeasure> used;    // in the file's order
  std::vector<SkippedMeasure> skipped;  // in the file's order
};

// A measure from the three texts of one line.
//   file, line  where it stands, for messages
//   epoch, theta, rho  the texts, neither empty nor a missing-value mark
//   layoutHint  completes a message about an implausible value: what is
//               likely wrong with the file's layout
// Returns the measure. Stops with the data error, naming the file, the line
// and the text, when a text is not a number of the observation reader's
// grammar, or a value is none of a measure: an epoch outside
// kEarliestImportedEpoch ... kLatestImportedEpoch, theta outside [0, 360],
// rho not above 0 or beyond kLargestMeasureValue (which orbit would refuse).
ImportedMeasure MakeImportedMeasure(const std::string& file, long line, std::string epoch,
                                    std::string theta, std::string rho,
                                    const std::string& layoutHint);

// Stops with the data error when the measures to be used are likely in
// milliarcseconds: when every one of them has a separation above
// kLargestPlausibleSeparation (the limit check warns at), unless the pair
// is that wide (widePair). No measures: nothing to check.
void StopOnMilliarcseconds(const MeasureImport& measures, bool widePair);

// A file to import holds at most this many measure lines (rows of a
// table), used or skipped: what an import keeps is bounded whatever the
// file's size, and no more than a fraction of them can be skipped in a file
// whose measures a run can read.
inline constexpr long kMostImportedLines = 4 * kMaxObservationLines;

// Before a measure is added to `measures.used`: stops the import with
// orbit's own message (the range check error) when the measures already
// hold all that a run reads (kMaxObservationLines).
//   line  the line of the file the next measure stands on
void StopBeyondWhatARunReads(const MeasureImport& measures, long line);

// Stops with the data error naming the file and `line`, the first of its
// measure lines beyond kMostImportedLines (when fewer than a run reads are
// used among those before).
[[noreturn]] void StopOnTooManyImportedLines(const std::string& file, long line);

// Stops with the data error when no measure is left to be used, naming
// the file and how many lines were read.
void StopUnlessMeasuresUsed(const MeasureImport& measures);
