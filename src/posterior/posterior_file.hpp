#pragma once

#include <optional>
#include <string>

#include "pair/finished_run.hpp"
#include "pair/pair_folder.hpp"
#include "posterior/posterior_result.hpp"

// The posterior saved in a pair's folder by `orbit-tools posterior`, for the
// page, the orbit figure and the ephemeris: posterior.json, the document of
// SavedPosteriorJson (the summary and the thinned samples). It belongs to
// the folder's run when its reference orbit is the report's (the elements
// as the report prints them, each equal as a double); a later run of orbit
// makes it stale, and it is then not used.
inline constexpr const char* kPosteriorFileName = "posterior.json";

// Writes the posterior into the folder, whole or not at all.
void SavePosterior(const PairFolder& folder, const PosteriorResult& result, long thin);

// What a folder holds of a posterior.
struct SavedPosterior {
  std::optional<PosteriorResult> posterior;  // present and of this run
  // Set when a posterior.json is there but not used: "posterior.json
  // belongs to an earlier run; run orbit-tools posterior again" (stale) or
  // the problem of a malformed file, naming it.
  std::string problem;
};

// Reads the folder's posterior.json for a complete run.
//   run  ReadFinishedRun's result
// Returns nothing and no problem when there is no posterior.json.
SavedPosterior ReadSavedPosterior(const PairRun& run);
