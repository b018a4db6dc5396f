/*
 * Turns both tolerance forms into one absolute bound for Compare, which builds the gtest result
 * and, on failure, a message with the values at full precision.
 */
#include "support/extended_expect.hpp"

#include <cmath>
#include <cstdio>

std::string Digits21(Extended x) {
  char buffer[64];
  // One digit before the point and 20 after it make the 21.
  std::snprintf(buffer, sizeof buffer, "%.20Le", x);
  return buffer;
}

namespace {

::testing::AssertionResult Compare(const char* wantExpr, const char* gotExpr, Extended want,
                                   Extended got, Extended allowed, const char* kind,
                                   Extended tolerance) {
  const Extended difference = std::fabs(got - want);
  // A difference equal to the bound passes. A NaN on either side makes this test false, so the
  // check fails.
  if (difference <= allowed) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << gotExpr << " vs " << wantExpr << ": want " << Digits21(want) << " got "
         << Digits21(got) << " (difference " << Digits21(difference) << ", " << kind
         << " tolerance " << Digits21(tolerance) << ")";
}

}  // namespace

::testing::AssertionResult ExtendedNear(const char* wantExpr, const char* gotExpr,
                                        const char*, Extended want, Extended got,
                                        Extended tolerance) {
  return Compare(wantExpr, gotExpr, want, got, tolerance, "absolute", tolerance);
}

::testing::AssertionResult ExtendedRelNear(const char* wantExpr, const char* gotExpr,
                                           const char*, Extended want, Extended got,
                                           Extended relativeTolerance) {
  // A want of 0 would shrink the bound to 0. Otherwise want -200 with tolerance 1e-3 allows a
  // difference of 0.2.
  const Extended scale = want == 0 ? 1 : std::fabs(want);
  return Compare(wantExpr, gotExpr, want, got, relativeTolerance * scale, "relative",
                 relativeTolerance);
}
