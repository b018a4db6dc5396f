/*
 * Summarises one pair's folder as text, CSV or JSON, merging in what the caller knows about the
 * run, namely its exit status, wall time and failure message. The parser checks each option by
 * itself, and the action then checks the combination, takes the shared lock, builds one
 * PairSummary and hands it to the writer of the chosen format. Writing the CSV header alone is a
 * shortcut that returns before the folder is locked or read.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "catalogue/pair_summary.hpp"
#include "catalogue/summary_csv.hpp"
#include "catalogue/summary_json.hpp"
#include "catalogue/summary_listing.hpp"
#include "platform/directory_lock.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"
#include "text/output_text.hpp"
#include "tools/option_values.hpp"
#include "tools/subcommand.hpp"

namespace {

struct SummaryOptions {
  PairFolder folder;
  // The run's values stay text until the action runs, so an empty string can mean "not given",
  // which a number such as status 0 could not.
  std::string status;
  std::string seconds;
  std::string message;
  bool headerOnly = false;
  bool noHeader = false;
  std::string format;
  std::string output;  // -o FILE; standard output when empty
};

// Converts the run options into a record. A status or time that was not given leaves the record's
// default in place, so an absent status is not turned into 0 here.
RunRecord RecordOf(const SummaryOptions& o) {
  RunRecord run;
  long status = 0;
  if (!o.status.empty() && ParseDecimalInteger(o.status, &status)) run.status = status;
  if (!o.seconds.empty()) run.seconds = RealValue(o.seconds);
  run.message = o.message;
  return run;
}

SubcommandAction AddSummaryOptions(CLI::App& command) {
  auto o = std::make_shared<SummaryOptions>();
  AddFolderOption(command, o->folder);
  AddOutputOption(command, o->output);
  command
      .add_option("--run-status", o->status,
                  "The exit status of the run of orbit (another than 0: the run failed)")
      ->type_name("N")
      ->check(CLI::Range(0, 255).description(""));
  command.add_option("--run-seconds", o->seconds, "The wall time of the run")
      ->type_name("SECONDS")
      ->check(RealWithin(0, kLongestRunSeconds, "a wall time in seconds"));
  // The limit counts characters by CharacterCount, not bytes. In CLI11 a check that returns an
  // empty string accepts the value, and any other text becomes the error.
  command.add_option("--run-message", o->message, "What the run wrote when it failed")
      ->type_name("TEXT")
      ->check([](const std::string& text) -> std::string {
        if (CharacterCount(text) <= kLongestRunMessage) return {};
        return "a run's message is at most " + std::to_string(kLongestRunMessage) +
               " characters, not " + std::to_string(CharacterCount(text));
      });
  CLI::Option* header =
      command.add_flag("--header", o->headerOnly, "Write only the CSV header line");
  command.add_flag("--no-header", o->noHeader, "Write the CSV line of the pair without the header")
      ->excludes(header);
  AddFormatOption(command, o->format, {"text", "csv", "json"}, "text, csv or json");
  return [o] {
    // The format may follow these flags on the command line, so the combination can be judged only
    // after parsing is complete.
    if ((o->headerOnly || o->noHeader) && o->format != "csv")
      StopRun(RunErrorCode::kUsageError, "--header and --no-header go with --format csv");
    if (o->headerOnly) {
      WriteResult(o->output, SummaryCsvHeader());
      return 0;
    }
    // Never while a run rewrites the folder's files.
    const DirectoryLock lock(o->folder.directory, LockMode::kShared);
    const PairSummary summary = SummarisePair(o->folder, RecordOf(*o));
    if (o->format == "json") {
      WriteResult(o->output, SummaryJson(summary));
    } else if (o->format == "csv") {
      // Header and line go out in one write, because WriteResult replaces the file as a whole and
      // a second call would not append.
      WriteResult(o->output,
                  (o->noHeader ? std::string() : SummaryCsvHeader()) + SummaryCsvLine(summary));
    } else {
      WriteResult(o->output, SummaryListing(summary));
    }
    return 0;
  };
}

}  // namespace

extern const Subcommand kSummaryCommand{
    "summary", "One line of a pair's state, elements, errors and fit, for the summary of a batch",
    AddSummaryOptions};
