#include "pair/finished_run.hpp"

#include <map>
#include <tuple>
#include <vector>

#include "observations/observation_preparation.hpp"
#include "platform/byte_file.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"

namespace {

// Code of a measure excluded by the run, as the outlier screening marks it.
constexpr std::int16_t kExcludedByRun = 3;

// A number as a report prints it, without the field's leading blanks.
std::string Printed(Extended value, int width, int decimals) {
  const std::string field = FormatFixed(value, width, decimals);
  return field.substr(field.find_first_not_of(' '));
}

// Epoch, rho and theta as the tables print them.
using MeasureKey = std::tuple<std::string, std::string, std::string>;

MeasureKey KeyOf(const ObservationSet& set, long i) {
  return {Printed(set.obsEpoch[i] + set.epochOrigin, 10, 5), Printed(set.obsRho[i], 12, 7),
          Printed(set.obsTheta[i], 12, 7)};
}

MeasureKey KeyOf(const ReportedMeasure& m) { return {m.epochText, m.rhoText, m.thetaText}; }

// Finds each table line among the measures and marks the excluded ones.
// Returns false when a line has no measure left to match it.
bool MatchTables(const Report& report, ObservationSet& set) {
  // The measures of each key, in index order; a matched one is taken out,
  // so that identical measures are matched one each, in order.
  std::map<MeasureKey, std::vector<long>> unmatched;
  for (long i = set.obsCount; i >= 1; --i) unmatched[KeyOf(set, i)].push_back(i);
  auto take = [&unmatched](const ReportedMeasure& m) -> long {
    const auto found = unmatched.find(KeyOf(m));
    if (found == unmatched.end() || found->second.empty()) return 0;
    const long i = found->second.back();
    found->second.pop_back();
    return i;
  };
  for (const ReportedMeasure& m : report.inUse)
    if (take(m) == 0) return false;
  for (const ReportedMeasure& m : report.excluded) {
    const long i = take(m);
    if (i == 0 || m.ref != set.obsRef[i] ||
        Printed(m.weight, 12, 7) != Printed(set.obsWeight[i], 12, 7))
      return false;
    set.obsExcluded[i] = kExcludedByRun;
  }
  return true;
}

std::string InFolder(const PairFolder& folder, const std::string& sentence) {
  if (folder.directory.empty() || folder.directory == ".") return sentence;
  return folder.directory + ": " + sentence;
}

RunState Mismatch(PairRun& run) {
  run.problem = InFolder(run.folder, kReportMismatch);
  run.measures.set->obsExcluded.Fill(0);
  return RunState::kMismatch;
}

// The state of a run whose report has been read.
RunState StateOf(PairRun& run) {
  const Report& report = *run.report;
  ObservationSet& set = *run.measures.set;
  const bool orbitExpected = set.obsCount >= kFewestObservationsForOrbit;
  if (report.kind == ReportKind::kNoOrbit) {
    if (orbitExpected) return Mismatch(run);
    run.problem = report.path + " holds no orbit: the run had " + std::to_string(set.obsCount) +
                  " measures, and an orbit needs at least " +
                  std::to_string(kFewestObservationsForOrbit);
    return RunState::kNoOrbit;
  }
  if (!orbitExpected || report.t0Text != Printed(set.epochOrigin, 22, 15)) return Mismatch(run);
  run.model = MakeOrbitModel(report.elements, set.epochOrigin);
  if (report.kind == ReportKind::kCutShort) {
    run.problem = report.path + " holds no fit of the measures: the orbit's e = " +
                  Printed(report.elements.e, 0, 6) +
                  " exceeds 10, so the report ends after the elements";
    return RunState::kCutShort;
  }
  if (!MatchTables(report, set) ||
      static_cast<long>(report.inUse.size() + report.excluded.size()) != set.obsCount)
    return Mismatch(run);
  if (!report.rms) {
    run.problem = report.path + " has RMS undefined: no measure is in use";
    return RunState::kRmsUndefined;
  }
  return RunState::kComplete;
}

}  // namespace

PairRun ReadPairRun(const PairFolder& folder) {
  PairRun run;
  run.folder = folder;
  run.measures = ReadPairMeasures(folder);
  const std::string path = folder.PathOf(kReportFileName);
  const std::optional<std::string> bytes = ReadAllBytesIfExists(path);
  if (!bytes) {
    run.state = RunState::kNoReport;
    run.problem = path + " not found; run orbit first";
    return run;
  }
  run.report = ParseReport(path, *bytes);
  run.state = StateOf(run);
  return run;
}

void StopUnlessComplete(const PairRun& run) {
  if (run.state == RunState::kNoReport) StopRun(RunErrorCode::kFileNotFound, run.problem);
  if (run.state != RunState::kComplete) StopRun(RunErrorCode::kDataError, run.problem);
}

PairRun ReadFinishedRun(const PairFolder& folder) {
  PairRun run = ReadPairRun(folder);
  StopUnlessComplete(run);
  return run;
}
