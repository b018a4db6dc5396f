/*
 * Predicts theta and rho at chosen epochs, for the orbit of a folder's finished run or for orbits
 * of a catalogue file, and writes them in one of several layouts. AddEphemerisOptions binds the
 * options to one shared EphemerisOptions and returns the action that works on it after parsing.
 * The action settles epochs and equinox, locks the folder if it reads one, computes an ephemeris
 * for each orbit and formats the lot. With --posterior the folder's ephemeris is combined with the
 * saved posterior instead. Usage and data errors leave through StopRun, while skipped catalogue
 * lines just change the exit status.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ephemeris/ephemeris_orbit.hpp"
#include "ephemeris/ephemeris_table.hpp"
#include "pair/finished_run.hpp"
#include "pair/pair_info.hpp"
#include "errors/run_errors.hpp"
#include "ephemeris/catalogue_columns.hpp"
#include "ephemeris/ephemeris_csv.hpp"
#include "ephemeris/ephemeris_json.hpp"
#include "ephemeris/ephemeris_listing.hpp"
#include "platform/directory_lock.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"
#include "platform/standard_streams.hpp"
#include "posterior/posterior_ephemeris.hpp"
#include "posterior/posterior_file.hpp"
#include "text/output_text.hpp"
#include "tools/option_values.hpp"
#include "tools/subcommand.hpp"

namespace {

// Filled during parsing and read by the action afterwards. Numbers stay as text until RealValue
// converts them, so an empty from, to, ra, dec or format means that the option was not given.
struct EphemerisOptions {
  PairFolder folder;
  CatalogueChoice catalogue;  // --catalogue-line FILE [--line N]
  std::string from;
  std::string to;
  // The default is text like a typed value, so --from 2000 --to 2010 alone goes through the same
  // conversion and asks for a grid with steps of one year.
  std::string step = "1";
  std::vector<std::string> epochs;
  std::string equinox = "date";
  std::string ra;
  std::string dec;
  std::string format;
  std::string output;  // -o FILE; standard output when empty
  bool posterior = false;  // intervals over the saved posterior's samples
};

// Accepts the word "date" or whatever YearNumber accepts, so that the action can tell the two
// apart with one comparison and convert the rest as a year.
CLI::Validator EquinoxValue() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // A CLI11 validator answers with an empty string for a value it accepts and with the error
        // text otherwise; an empty answer from YearNumber therefore means a valid year.
        if (text == "date" || YearNumber()(text).empty()) return {};
        return "the equinox is \"date\" or a year within " +
               FormatTrimmedFixed(kEarliestOptionYear, 0) + " ... " +
               FormatTrimmedFixed(kLatestOptionYear, 0) + ", not \"" + text + "\"";
      },
      "");
}

// A list of epochs is used in the order given, after CheckEpochList has looked at it; without one
// the grid is built from --from, --to and --step. The two forms cannot meet, since the options
// exclude each other.
std::vector<Extended> Epochs(const EphemerisOptions& o) {
  if (!o.epochs.empty()) {
    std::vector<Extended> epochs;
    for (const std::string& t : o.epochs) epochs.push_back(RealValue(t));
    CheckEpochList(epochs);
    return epochs;
  }
  // Parsing does not demand one of the two forms, so giving neither, or --from without --to, is
  // first noticed here.
  if (o.from.empty() || o.to.empty())
    StopRun(RunErrorCode::kUsageError,
            "give the epochs: --from Y1 --to Y2 [--step S], or --epochs T1,T2,...");
  return EpochGrid(RealValue(o.from), RealValue(o.to), RealValue(o.step));
}

// The position of --ra and --dec, in place of the orbit's.
void TakePosition(const EphemerisOptions& o, EphemerisOrbit& orbit) {
  // Each coordinate is replaced on its own: with --ra alone the declination stays the orbit's.
  if (!o.ra.empty()) orbit.raDegrees = ParseRightAscension(o.ra);
  if (!o.dec.empty()) orbit.decDegrees = ParseDeclination(o.dec);
}

// The ephemerides of the orbits; *skipped counts the catalogue lines
// skipped for holding no whole orbit.
std::vector<OrbitEphemeris> Ephemerides(const EphemerisOptions& o,
                                        const std::vector<Extended>& epochs,
                                        const EquinoxChoice& equinox, std::size_t* skipped) {
  std::vector<OrbitEphemeris> result;
  // The position must be in place before ComputeEphemeris runs, so that the computation sees the
  // values of the options. The orbit is moved into the result last, after its final use.
  const auto add = [&](EphemerisOrbit orbit) {
    TakePosition(o, orbit);
    Ephemeris ephemeris = ComputeEphemeris(orbit, epochs, equinox);
    result.push_back({std::move(orbit), std::move(ephemeris)});
  };
  // A catalogue file takes the place of the folder, and one file may yield several orbits.
  // *skipped is written on this path alone, so the caller has to start it at 0.
  if (!o.catalogue.file.empty()) {
    const ChosenOrbits chosen = ChosenCatalogueOrbits(o.catalogue);
    for (const CatalogueOrbit& line : chosen.orbits) add(EphemerisOrbitOfCatalogue(line));
    *skipped = chosen.skipped;
    return result;
  }
  // The folder gives exactly one orbit, which the action relies on when it takes the first result
  // for --posterior.
  const PairInfo pair = ReadPairInfo(o.folder);
  const PairRun run = ReadPairRun(o.folder);
  add(EphemerisOrbitOfRun(run, pair, ErrorsWhereKnown(run)));
  return result;
}

// The ephemeris of the folder's saved posterior: text or JSON.
std::string PosteriorFormatted(const EphemerisOptions& o, const OrbitEphemeris& e) {
  // An empty format means that none was asked for and counts as text.
  if (o.format != "" && o.format != "text" && o.format != "json")
    StopRun(RunErrorCode::kUsageError, "--posterior takes --format text or json, not " + o.format);
  // The run is read here for its folder's path and for the epoch origin of its measures, neither
  // of which the ephemeris is asked for.
  const PairRun run = ReadFinishedRun(o.folder);
  const SavedPosterior saved = ReadSavedPosterior(run);
  // Without a posterior, an empty problem stands for a file that is not there, and the message
  // says which command makes it; otherwise the reader's own problem is passed on.
  if (!saved.posterior)
    StopRun(RunErrorCode::kDataError, saved.problem.empty()
                                          ? run.folder.PathOf(kPosteriorFileName) +
                                                " not found; run orbit-tools posterior first"
                                          : saved.problem);
  const std::vector<PosteriorEphemerisRow> rows =
      PosteriorEphemeris(e.ephemeris, *saved.posterior, run.measures.set->epochOrigin);
  if (o.format == "json") return PosteriorEphemerisJson(rows, *saved.posterior);
  return PosteriorEphemerisListing(rows, *saved.posterior, EquinoxSentence(e));
}

// "text", and the empty string of an option not given, fall through to the listing at the end.
std::string Formatted(const std::string& format, const std::vector<OrbitEphemeris>& result) {
  if (format == "catalogue") return CatalogueEphemerisLayout(result);
  if (format == "circular") return CircularEphemeris(result);
  if (format == "csv") return EphemerisCsv(result);
  if (format == "json") return EphemerisJson(result);
  return EphemerisListing(result);
}

SubcommandAction AddEphemerisOptions(CLI::App& command) {
  // CLI11 keeps references to these fields and the action runs after this function has returned.
  // The shared pointer captured by the action keeps the fields alive until then.
  auto o = std::make_shared<EphemerisOptions>();
  AddFolderOption(command, o->folder);
  AddOutputOption(command, o->output);
  CLI::Option* catalogue = AddCatalogueLineOption(command, o->catalogue);
  AddStrictCatalogueOption(command, o->catalogue, catalogue);
  // get_option throws for an unknown name, so --directory has to exist by this line.
  command.get_option("--directory")->excludes(catalogue);
  command.add_option("--from", o->from, "First epoch, years (with --to)")
      ->check(YearNumber())
      ->type_name("YEAR");
  command.add_option("--to", o->to, "Last epoch, years")->check(YearNumber())->type_name("YEAR");
  command.add_option("--step", o->step, "Years between epochs (default 1)")
      ->check(RealWithin(0, kLongestOptionStep, "a step of years"))
      ->type_name("YEARS");
  // The delimiter splits "2000,2005.5" into two strings, and the check sees each of them. The
  // excluded options are looked up by name, so they must be added before this one.
  command.add_option("--epochs", o->epochs, "The epochs, years, separated by commas")
      ->delimiter(',')
      ->check(YearNumber())
      ->type_name("YEAR,...")
      ->excludes("--from")
      ->excludes("--to")
      ->excludes("--step");
  command
      .add_option("--equinox", o->equinox,
                  "What theta is referred to: \"date\" (default) or a year, e.g. 2000 for the "
                  "orbit's own equinox")
      ->check(EquinoxValue())
      ->type_name("date|YEAR");
  command.add_option("--ra", o->ra, "The pair's right ascension J2000 (instead of pair.txt's)")
      ->check(RightAscension())
      ->type_name("RA");
  command.add_option("--dec", o->dec, "The pair's declination J2000 (instead of pair.txt's)")
      ->check(Declination())
      ->type_name("DEC");
  AddFormatOption(command, o->format, {"text", "catalogue", "circular", "csv", "json"},
                  "text, catalogue (the catalogue's ephemeris columns), circular, csv or json");
  // The saved posterior belongs to a folder, hence no catalogue line with it.
  command
      .add_flag("--posterior", o->posterior,
                "Medians and 68 % and 95 % intervals over the posterior saved by orbit-tools "
                "posterior (text or json)")
      ->excludes(catalogue);
  return [o] {
    // Epochs and the circular's count of two are checked first, so that these usage errors end the
    // command before it locks or reads the folder.
    const std::vector<Extended> epochs = Epochs(*o);
    if (o->format == "circular" && epochs.size() != 2)
      StopRun(RunErrorCode::kUsageError,
              "--format circular shows two epochs (two consecutive years, as a rule), not " +
                  std::to_string(epochs.size()));
    EquinoxChoice equinox;
    // For "date" the EquinoxChoice keeps its default; a year is the one case that sets fixedYear.
    if (o->equinox != "date") equinox.fixedYear = RealValue(o->equinox);
    // The optional lives to the end of the action, so the shared lock covers all the reading
    // below, the posterior's included. A catalogue file needs no folder and takes no lock.
    std::optional<DirectoryLock> lock;
    // Never while a run rewrites the folder's files.
    if (o->catalogue.file.empty()) lock.emplace(o->folder.directory, LockMode::kShared);
    std::size_t skipped = 0;
    const std::vector<OrbitEphemeris> result = Ephemerides(*o, epochs, equinox, &skipped);
    // The columns of the catalogue and the circulars have no room to say
    // what theta is referred to when it is not the equinox asked for.
    if (o->format == "catalogue" || o->format == "circular")
      for (const OrbitEphemeris& e : result)
        if (e.ephemeris.equinox == EquinoxReference::kOfOrbit)
          WriteToStandardError(OutputText(e.orbit.name) + ": note: " + EquinoxSentence(e));
    // front() has an element here: --posterior excludes the catalogue, and the folder path adds
    // one orbit.
    WriteResult(o->output, o->posterior ? PosteriorFormatted(*o, result.front())
                                        : Formatted(o->format, result));
    // The result is written in full before the warning status is returned.
    return skipped > 0 ? kStatusWarnings : 0;
  };
}

}  // namespace

// A const object at namespace scope has internal linkage by default; extern makes this one visible
// to other source files.
extern const Subcommand kEphemerisCommand{
    "ephemeris",
    "Predicted theta and rho of the orbit at given epochs, from the finished run or a "
    "catalogue line",
    AddEphemerisOptions};
