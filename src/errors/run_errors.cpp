/*
 * Asks ElementErrorsProblem first, so that ComputeElementErrors runs only when no reason stands
 * against it.
 */
#include "errors/run_errors.hpp"

std::optional<ElementErrors> ErrorsWhereKnown(const PairRun& run,
                                              const ElementErrorOptions& options) {
  if (ElementErrorsProblem(run)) return std::nullopt;
  return ComputeElementErrors(run, options);
}
