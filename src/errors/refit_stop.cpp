/*
 * Turns the outcome of a refit into a phrase for a reader. Every stop but kNoLowerStep returns its
 * text from the switch; that one goes on to have the reason for the refused steps appended.
 */
#include "errors/refit_stop.hpp"

std::string RefitStopText(RefitStop stop, StepRefusal refusal) {
  switch (stop) {
    case RefitStop::kConverged:
      return "";
    case RefitStop::kStartNotFinite:
      return "the residuals at the reported orbit are not finite";
    case RefitStop::kDerivativesNotFinite:
      return "the derivatives of the residuals became infinite or undefined";
    case RefitStop::kIterationLimit:
      return "the limit of iterations was reached before the minimum";
    case RefitStop::kNoLowerStep:
      break;
  }
  // A refusal of kNone adds nothing, so the sentence ends after "the most damped".
  const char* why = refusal == StepRefusal::kEccentricity ? " (the steps tried led to e >= 1)"
                    : refusal == StepRefusal::kPeriod     ? " (the steps tried led to P <= 0)"
                    : refusal == StepRefusal::kNotFinite
                        ? " (the steps tried led to residuals that are not finite)"
                    : refusal == StepRefusal::kSumRose ? " (the steps tried raised it)"
                                                       : "";
  return std::string("no step lowered the sum of squares, even the most damped") + why;
}
