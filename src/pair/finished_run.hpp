#pragma once

#include <optional>
#include <string>

#include "pair/orbit_model.hpp"
#include "pair/pair_folder.hpp"
#include "pair/pair_measures.hpp"
#include "pair/report_reader.hpp"

// The result of the last run of orbit in a pair's folder: its measures (as
// the run read them), its report, and the report's exclusions matched to
// the measures.

// How far the folder's report can be used.
enum class RunState {
  kNoReport,      // no output.txt: orbit has not run here
  kNoOrbit,       // the report of a run with 3 measures or fewer
  kCutShort,      // the report ends after the elements (e above 10)
  kMismatch,      // the report belongs to another input.txt (or other weights)
  kRmsUndefined,  // complete, but no measure in use
  kComplete,      // complete: elements, RMS and both tables, matching the measures
};

struct PairRun {
  PairFolder folder;
  // Always read. With state kComplete or kRmsUndefined, obsExcluded is 3
  // for each measure of the report's table of excluded ones, 0 for the
  // others; otherwise 0 for all.
  PairMeasures measures;
  RunState state = RunState::kNoReport;
  // For every state but kComplete: why the run cannot be analysed, a
  // sentence for a message that names the file (for kMismatch the folder,
  // unless it is the current directory: "pairs/a: output.txt does not match
  // input.txt; run orbit again").
  std::string problem;
  // Present unless kNoReport.
  std::optional<Report> report;
  // The report's orbit, with the epoch origin of the measures; set for the
  // states kCutShort, kRmsUndefined and kComplete.
  std::optional<OrbitModel> model;
};

// Reads the measures and the report of a folder and says how far they go
// together, for callers that can work with an incomplete run (a summary of
// many pairs records a failed one).
//   folder  the pair's folder
// Returns the run in any of the states above. Stops the run only for files
// that cannot be read (input.txt missing, say), for measures or weight
// tables that a run of orbit would stop on (with its status and message),
// and for a malformed report (the data error).
// Notes: the report belongs to the measures when its t0 is their mean
// epoch as printed, it has an orbit exactly when there are more than 3
// measures, and each line of its two tables is found among the measures by
// epoch, rho and theta as printed, each measure once (identical measures
// are interchangeable), with the excluded measures' reference code and
// weight as printed. Otherwise the state is kMismatch.
PairRun ReadPairRun(const PairFolder& folder);

// Stops the run unless the run's state is kComplete, with its `problem` as
// the message: status 2 for a missing report, the data error otherwise.
void StopUnlessComplete(const PairRun& run);

// ReadPairRun for callers that need the whole run: StopUnlessComplete.
PairRun ReadFinishedRun(const PairFolder& folder);

// The message for a report that does not belong to the measures.
inline constexpr const char* kReportMismatch =
    "output.txt does not match input.txt; run orbit again";
