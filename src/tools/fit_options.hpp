#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "fit/fit_start.hpp"
#include "fit/fixed_parameters.hpp"
#include "pair/pair_folder.hpp"
#include "pair/pair_info.hpp"
#include "tools/option_values.hpp"

// The options of every subcommand that makes a local fit, spelled the same
// everywhere:
//   --start run|pair                  where the fit starts (default run)
//   --catalogue-line FILE [--line N]  or from the orbit of a catalogue line
//   --fix NAME=VALUE,...              parameters held fixed
//   --absolute-sigma                  the data's sigma are absolute errors
struct FitChoice {
  std::string start = "run";
  CatalogueChoice catalogue;
  std::string fix;  // empty: none
  bool absoluteSigma = false;
};

// Adds the four options (and --line).
void AddFitOptions(CLI::App& command, FitChoice& choice);

// Which start the options chose.
StartKind ChosenStartKind(const FitChoice& choice);

// The start orbit the options chose, for the pair of `folder`: its
// finished run's orbit (ReadFinishedRun), pair.txt's start values or the
// catalogue line's orbit.
FitStart ChosenFitStart(const FitChoice& choice, const PairFolder& folder);

// The values of --fix (ParseFixedValues), none without it.
std::vector<FixedValue> ChosenFixedValues(const FitChoice& choice);

// --compare-catalogue-line FILE [--compare-line N]: a previous orbit that
// the orbit figure draws dashed.
struct CompareChoice {
  CatalogueChoice catalogue;
};

// Adds both options.
void AddCompareOptions(CLI::App& command, CompareChoice& choice);

// The previous orbit to draw: the catalogue line's of --compare-catalogue-
// line, else the published orbit of pair.txt (published_P ...), else
// nothing.
std::optional<FitStart> ChosenPreviousOrbit(const CompareChoice& choice, const PairInfo& pair);
