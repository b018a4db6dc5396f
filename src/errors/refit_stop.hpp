#pragma once

#include <string>

// Why a damped least-squares refit of the elements ended (RefitElements).

// Why a refit ended.
enum class RefitStop {
  kConverged,            // at the minimum (the tolerance)
  kStartNotFinite,       // the residuals or their derivatives at the start are not finite
  kDerivativesNotFinite,  // the derivatives became infinite or undefined on the way
  kIterationLimit,       // the most iterations without reaching the minimum
  kNoLowerStep,          // no step lowered the sum, up to the largest damping
};

// Why the damped steps of the last iteration were refused (the most
// frequent reason among them), for kNoLowerStep.
enum class StepRefusal {
  kNone,
  kEccentricity,  // the step led to e >= 1
  kPeriod,        // to P <= 0
  kNotFinite,     // to residuals that are not finite
  kSumRose,       // to a sum of squares no lower
};

// A failed refit's stop for a reader: "no step lowered the sum of squares
// (the steps tried led to e >= 1)". Empty for kConverged.
std::string RefitStopText(RefitStop stop, StepRefusal refusal);
