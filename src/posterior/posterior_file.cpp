/*
 * Stores a posterior as JSON in a pair's folder and reads it back, accepting it only when its
 * reference orbit matches the run's current report.
 */
#include "posterior/posterior_file.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "errors/element_errors.hpp"
#include "platform/result_file.hpp"
#include "posterior/posterior_json.hpp"

void SavePosterior(const PairFolder& folder, const PosteriorResult& result, long thin) {
  WriteResultFile(folder.PathOf(kPosteriorFileName),
                  SavedPosteriorJson(result, thin).dump() + "\n");
}

SavedPosterior ReadSavedPosterior(const PairRun& run) {
  SavedPosterior saved;
  const std::string path = run.folder.PathOf(kPosteriorFileName);
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return saved;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  PosteriorResult posterior;
  try {
    posterior = PosteriorOfSavedJson(PosteriorJsonDocument::parse(bytes.str()));
  } catch (const nlohmann::json::exception& e) {
    saved.problem = path + " cannot be read: " + e.what();
    return saved;
  }
  // Without a report there is no orbit to compare the reference with.
  if (!in || !run.report) {
    saved.problem = path + " cannot be read";
    return saved;
  }
  // Both sides are compared as doubles because the file holds doubles; the extra digits of
  // Extended could make a fresh file look stale. A null reference element reads as NaN, equals
  // nothing and is rejected too.
  const ElementVector reported = ElementVectorOf(run.report->elements);
  for (int k = 0; k < kElementCount; ++k)
    if (static_cast<double>(posterior.reference[k]) != static_cast<double>(reported[k])) {
      saved.problem = path + " belongs to an earlier run; run orbit-tools posterior again";
      return saved;
    }
  saved.posterior = std::move(posterior);
  return saved;
}
