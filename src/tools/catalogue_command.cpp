/*
 * Provides the subcommand that writes orbits as catalogue lines, circular blocks or JSON. Its
 * setup function binds the options to one shared CatalogueOptions and returns the action to run
 * after parsing. The action gathers entries from catalogue lines or from a finished run, then
 * hands them to the writer of the chosen format. Each entry carries both the line and the orbit,
 * because a circular block needs the two together.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_entry.hpp"
#include "catalogue/catalogue_line.hpp"
#include "ephemeris/ephemeris_orbit.hpp"
#include "ephemeris/ephemeris_table.hpp"
#include "pair/finished_run.hpp"
#include "pair/pair_info.hpp"
#include "errors/run_errors.hpp"
#include "ephemeris/catalogue_columns.hpp"
#include "catalogue/catalogue_json.hpp"
#include "platform/directory_lock.hpp"
#include "platform/run_error.hpp"
#include "tools/option_values.hpp"
#include "tools/subcommand.hpp"

namespace {

struct CatalogueOptions {
  PairFolder folder;
  CatalogueChoice catalogue;  // --catalogue-line FILE [--line N]
  CatalogueEntryOptions entry;
  std::string from;
  std::string format;
  std::string output;  // -o FILE; standard output when empty
};

// An orbit's line and the orbit its ephemeris is computed from.
struct Entry {
  CatalogueOrbit line;
  EphemerisOrbit orbit;
};

// The entries; *skipped counts the catalogue lines skipped for holding no
// whole orbit.
std::vector<Entry> Entries(const CatalogueOptions& o, std::size_t* skipped) {
  std::vector<Entry> entries;
  // An empty file name means that no catalogue line was asked for, and the pair's folder is read
  // instead.
  if (!o.catalogue.file.empty()) {
    ChosenOrbits chosen = ChosenCatalogueOrbits(o.catalogue);
    *skipped = chosen.skipped;
    for (CatalogueOrbit& line : chosen.orbits) {
      // Both overrides go into the line before it is copied into the entry and its orbit is
      // derived from it.
      if (!o.entry.reference.empty()) line.reference = o.entry.reference;
      // The option can only set the flag: without it a line keeps the notes flag it was read with.
      if (o.entry.notes) line.notes = true;
      entries.push_back({line, EphemerisOrbitOfCatalogue(line)});
    }
    return entries;
  }
  // A folder gives exactly one entry. *skipped is not written on this path, so the caller must
  // start it at 0.
  const PairRun run = ReadFinishedRun(o.folder);
  const PairInfo pair = ReadPairInfo(o.folder);
  const std::optional<ElementErrors> errors = ErrorsWhereKnown(run);
  entries.push_back({CatalogueOrbitOfRun(run, pair, errors, o.entry),
                     EphemerisOrbitOfRun(run, pair, errors)});
  return entries;
}

// The two-line blocks of the circulars, with the ephemeris of two years:
// from --from, else from the year after the last observation.
std::string CircularBlocks(const CatalogueOptions& o, const std::vector<Entry>& entries) {
  std::string text;
  for (const Entry& e : entries) {
    Extended first = 0;
    // A year given with --from holds for every entry; otherwise each entry starts from its own
    // last observation.
    if (!o.from.empty()) {
      first = RealValue(o.from);
    } else if (e.line.lastObservation) {
      // A last observation in 2019 gives the ephemeris years 2020 and 2021.
      first = static_cast<Extended>(*e.line.lastObservation + 1);
    } else {
      // The blocks are written only after the loop, so stopping at one entry leaves no partial
      // output of those before it.
      StopRun(RunErrorCode::kUsageError,
              e.line.source +
                  " gives no last observation: give the first year of the "
                  "ephemeris with --from");
    }
    text += CircularBlock(e.line, ComputeEphemeris(e.orbit, {first, first + 1}, {}));
  }
  return text;
}

SubcommandAction AddCatalogueOptions(CLI::App& command) {
  // Shared because the options keep references into it while parsing happens after this function
  // has returned; the action's copy of the pointer keeps it alive.
  auto o = std::make_shared<CatalogueOptions>();
  AddFolderOption(command, o->folder);
  AddOutputOption(command, o->output);
  CLI::Option* catalogue = AddCatalogueLineOption(command, o->catalogue);
  AddStrictCatalogueOption(command, o->catalogue, catalogue);
  // Must follow AddFolderOption, which registers the option: get_option throws for a name it does
  // not know. The folder and the catalogue line are rival sources of the entries.
  command.get_option("--directory")->excludes(catalogue);
  command
      .add_option("--reference", o->entry.reference,
                  "The reference code of the orbit's publication (default: pair.txt's)")
      ->type_name("CODE")
      ->check([](const std::string& code) -> std::string {
        // For CLI11 an empty string from a check means accepted, any other text is the error
        // message.
        if (!code.empty() && code.size() <= 8 && code.find(' ') == std::string::npos) return {};
        return "a reference code is 1 to 8 characters without blanks, not \"" + code + "\"";
      });
  command.add_flag("--notes", o->entry.notes, "Set the notes flag (the orbit has notes)");
  command
      .add_option("--from", o->from,
                  "First year of the ephemeris of --format circular (default: the year after "
                  "the last observation)")
      ->check(YearNumber())
      ->type_name("YEAR");
  AddFormatOption(command, o->format, {"catalogue", "circular", "json"},
                  "catalogue (the catalogue line), circular (the circulars' two lines) or json");
  return [o] {
    // Optional, so that the lock is taken only when the folder is read, yet declared out here so
    // that it is held until the action returns.
    std::optional<DirectoryLock> lock;
    // Never while a run rewrites the folder's files.
    if (o->catalogue.file.empty()) lock.emplace(o->folder.directory, LockMode::kShared);
    std::size_t skipped = 0;
    const std::vector<Entry> entries = Entries(*o, &skipped);
    // Skipped lines change the exit status but do not keep the other entries from being written.
    const int status = skipped > 0 ? kStatusWarnings : 0;
    if (o->format == "circular") {
      WriteResult(o->output, CircularBlocks(*o, entries));
      return status;
    }
    // The catalogue and JSON formats use the lines alone, without the orbits.
    std::vector<CatalogueOrbit> lines;
    for (const Entry& e : entries) lines.push_back(e.line);
    WriteResult(o->output, o->format == "json" ? CatalogueJson(lines) : CatalogueLines(lines));
    return status;
  };
}

}  // namespace

// A const object at namespace scope is local to its file by default; extern lets other files link
// to it.
extern const Subcommand kCatalogueCommand{
    "catalogue",
    "The orbit as a line of the orbit catalogue (or the circulars' block, or JSON), from the "
    "finished run or catalogue lines",
    AddCatalogueOptions};
