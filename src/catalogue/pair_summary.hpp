#pragma once

#include <optional>
#include <string>

#include "errors/element_errors.hpp"
#include "pair/pair_folder.hpp"
#include "pair/report_reader.hpp"
#include "platform/extended.hpp"

// One line of a summary of many pairs: the state of a pair's folder after a
// run of orbit, its elements with their errors and the figures of the fit.
// A pair whose run failed or whose report cannot be used is summarised too,
// with its state and why, so that a batch records every pair.

// What the caller (a batch that ran orbit) knows of the run, which output.txt
// does not record.
struct RunRecord {
  std::optional<long> status;       // orbit's exit status
  std::optional<Extended> seconds;  // its wall time
  std::string message;              // e.g. the last line orbit wrote to standard error
};

// The state of a pair for the summary.
enum class SummaryState {
  kComplete,      // the report's orbit, fit and tables, matching the measures
  kRmsUndefined,  // complete, but no measure in use
  kCutShort,      // the report ends after the elements (e above 10)
  kNoOrbit,       // 3 measures or fewer: no orbit
  kNoReport,      // no output.txt
  kMismatch,      // output.txt belongs to another input.txt
  kUnreadable,    // a file of the folder cannot be read or is malformed
  kRunFailed,     // the caller says the run ended with a status other than 0
};

// The name of a state in the summary's columns: "complete", "rms-undefined",
// "cut-short", "no-orbit", "no-report", "mismatch", "unreadable", "run-failed".
const char* SummaryStateName(SummaryState state);

struct PairSummary {
  std::string name;       // PairTitle (the folder's name when pair.txt cannot be read)
  std::string directory;  // the folder as given
  std::string wds;        // pair.txt's, or empty
  SummaryState state = SummaryState::kNoReport;
  // Why the pair has no usable orbit (every state but kComplete); for
  // kComplete empty, or why there are no errors (3 measures or fewer in use).
  std::string message;
  RunRecord run;
  // The report's elements: states kComplete, kRmsUndefined, kCutShort.
  std::optional<ReportElements> elements;
  // The errors of the elements (kComplete with more than 3 measures in use):
  // sigma in the ElementIndex order, +infinity for an element that is not
  // determined at all.
  std::optional<ElementErrors> errors;
  // The report's tables (kComplete, kRmsUndefined).
  std::optional<long> inUse;
  std::optional<long> excluded;
  std::optional<Extended> rms;     // arcsec (kComplete)
  std::optional<Extended> rmsAll;  // arcsec
};

// The summary of a pair's folder.
//   folder  the pair's folder
//   run     what the caller knows of the run; a status other than 0 makes
//           the state kRunFailed without reading the report (which is then
//           an earlier run's), the message "orbit ended with status N" when
//           the caller gives none
// Returns the summary; never stops the run for the pair's own files (a
// missing input.txt, a malformed report or pair.txt, a weight table orbit
// would stop on): their message goes into `message` with the state
// kUnreadable.
PairSummary SummarisePair(const PairFolder& folder, const RunRecord& run);
