#pragma once

#include <optional>

#include "errors/element_errors.hpp"
#include "pair/finished_run.hpp"

// The errors of the elements of a run for the subcommands that show them
// where they are known and go on without them where they are not (an
// ephemeris, a catalogue line, a summary).
//   run      a run in any state
//   options  as ComputeElementErrors takes them (default: no Monte Carlo,
//            no mass sum)
// Returns ComputeElementErrors(run, options), or nothing when
// ElementErrorsProblem(run) names a reason: a run that is not complete, or 3
// measures or fewer in use.
std::optional<ElementErrors> ErrorsWhereKnown(const PairRun& run,
                                              const ElementErrorOptions& options = {});
