/*
 * Condenses a pair's folder and its run record into one PairSummary. The name and designation are
 * read first, so that even a failed run can be identified; the state is then settled by
 * precedence: a nonzero exit status, a stop while reading the pair's info, and last the report.
 * Both reads go through RunRecorded, which hands a stop back as a value whose message ends up in
 * the summary.
 */
#include "catalogue/pair_summary.hpp"

#include "pair/finished_run.hpp"
#include "pair/pair_info.hpp"
#include "pair/pair_title.hpp"
#include "errors/run_errors.hpp"
#include "platform/run_error.hpp"

namespace {

SummaryState StateOf(RunState state) {
  switch (state) {
    case RunState::kNoReport: return SummaryState::kNoReport;
    case RunState::kNoOrbit: return SummaryState::kNoOrbit;
    case RunState::kCutShort: return SummaryState::kCutShort;
    case RunState::kMismatch: return SummaryState::kMismatch;
    case RunState::kRmsUndefined: return SummaryState::kRmsUndefined;
    case RunState::kComplete: break;
  }
  return SummaryState::kComplete;
}

// The parts of the run that a summary shows.
void TakeRun(const PairRun& run, PairSummary& summary) {
  summary.state = StateOf(run.state);
  summary.message = run.problem;
  if (run.state == RunState::kComplete) {
    summary.errors = ErrorsWhereKnown(run);
    // A complete run can still lack errors; the message, until here run.problem, then says why.
    if (!summary.errors) summary.message = ElementErrorsProblem(run).value_or("");
  }
  // The figures of a mismatched report belong to another input, so they stay unset.
  if (run.state == RunState::kMismatch || !run.report) return;
  const Report& report = *run.report;
  if (run.model) summary.elements = report.elements;
  if (report.kind != ReportKind::kComplete) return;
  summary.inUse = static_cast<long>(report.inUse.size());
  summary.excluded = static_cast<long>(report.excluded.size());
  summary.rms = report.rms;
  summary.rmsAll = report.rmsAll;
}

}  // namespace

const char* SummaryStateName(SummaryState state) {
  switch (state) {
    case SummaryState::kComplete: return "complete";
    case SummaryState::kRmsUndefined: return "rms-undefined";
    case SummaryState::kCutShort: return "cut-short";
    case SummaryState::kNoOrbit: return "no-orbit";
    case SummaryState::kNoReport: return "no-report";
    case SummaryState::kMismatch: return "mismatch";
    case SummaryState::kUnreadable: return "unreadable";
    case SummaryState::kRunFailed: return "run-failed";
  }
  return "unknown";
}

PairSummary SummarisePair(const PairFolder& folder, const RunRecord& run) {
  PairSummary summary;
  summary.directory = folder.directory;
  summary.run = run;
  PairInfo info;
  // After a stop info keeps its defaults, and the title must come from the folder.
  const std::optional<RecordedStop> infoStop = RunRecorded([&] { info = ReadPairInfo(folder); });
  summary.name = PairTitle(info, folder);
  summary.wds = info.wds.value_or("");

  // A status not given passes like 0, and the report decides.
  if (run.status && *run.status != 0) {
    summary.state = SummaryState::kRunFailed;
    summary.message = !run.message.empty()
                          ? run.message
                          : "orbit ended with status " + std::to_string(*run.status);
    return summary;
  }
  if (infoStop) {
    summary.state = SummaryState::kUnreadable;
    summary.message = infoStop->message;
    return summary;
  }
  const std::optional<RecordedStop> runStop =
      RunRecorded([&] { TakeRun(ReadPairRun(folder), summary); });
  // TakeRun may have set a state before the stop, so state and message are both overwritten.
  if (runStop) {
    summary.state = SummaryState::kUnreadable;
    summary.message = runStop->message;
  }
  return summary;
}
