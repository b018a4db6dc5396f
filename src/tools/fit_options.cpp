/*
 * Turns the shared options of a local fit, and those for a comparison orbit, into start orbits and
 * fixed values. The Add functions bind options to a choice struct, which must outlive the parsing;
 * the Chosen functions read it afterwards. Nothing is read from disk until a Chosen function needs
 * the orbit.
 */
#include "tools/fit_options.hpp"

#include "pair/finished_run.hpp"
#include "pair/pair_info.hpp"

void AddFitOptions(CLI::App& command, FitChoice& choice) {
  CLI::Option* start =
      command
          .add_option("--start", choice.start,
                      "Where the fit starts: run (the finished run's orbit in output.txt, the "
                      "default) or pair (the start_ elements of pair.txt)")
          ->type_name("run|pair")
          ->check(CLI::IsMember({"run", "pair"}).description(""));
  CLI::Option* line = AddCatalogueLineOption(command, choice.catalogue);
  // Replaces the general help text of the shared option by what the line means for a fit.
  line->description("Start the fit from the orbit of FILE, a line of the orbit catalogue");
  // Makes the two options refuse each other, so a command line names one start at most.
  line->excludes(start);
  command.add_option("--fix", choice.fix, kFixOptionHelp)->type_name("NAME=VALUE,...");
  command.add_flag("--absolute-sigma", choice.absoluteSigma,
                   "The sigma of the data are absolute: do not scale the covariance by the "
                   "unit-weight variance");
}

StartKind ChosenStartKind(const FitChoice& choice) {
  // The file is tested first because choice.start holds "run" even when --start was not given.
  if (!choice.catalogue.file.empty()) return StartKind::kCatalogueLine;
  return choice.start == "pair" ? StartKind::kPair : StartKind::kRun;
}

FitStart ChosenFitStart(const FitChoice& choice, const PairFolder& folder) {
  switch (ChosenStartKind(choice)) {
    case StartKind::kCatalogueLine:
      return StartOfCatalogue(ChosenCatalogueOrbit(choice.catalogue));
    case StartKind::kPair:
      return StartOfPair(ReadPairInfo(folder));
    // Leaves the switch for the common return below, which reads the finished run; the other two
    // starts never read it here.
    case StartKind::kRun:
      break;
  }
  return StartOfRun(ReadFinishedRun(folder));
}

std::vector<FixedValue> ChosenFixedValues(const FitChoice& choice) {
  // An option not given is no list at all, so the parser is not asked about an empty text.
  if (choice.fix.empty()) return {};
  return ParseFixedValues(choice.fix);
}

void AddCompareOptions(CLI::App& command, CompareChoice& choice) {
  CLI::Option* file =
      command
          .add_option("--compare-catalogue-line", choice.catalogue.file,
                      "Draw the orbit of FILE, a line of the orbit catalogue, dashed for "
                      "comparison (default: the published orbit of pair.txt, if any)")
          ->type_name("FILE");
  // needs(file) refuses a line number without the file it counts in.
  command
      .add_option("--compare-line", choice.catalogue.line,
                  "Only the orbit on line N of the --compare-catalogue-line file (from 1)")
      ->type_name("N")
      ->check(CLI::PositiveNumber.description(""))
      ->needs(file);
}

std::optional<FitStart> ChosenPreviousOrbit(const CompareChoice& choice, const PairInfo& pair) {
  // A given file wins over pair.txt, whose published orbit may be absent; the result is then
  // empty.
  if (!choice.catalogue.file.empty())
    return StartOfCatalogue(ChosenCatalogueOrbit(choice.catalogue));
  return PublishedOrbitOfPair(pair);
}
