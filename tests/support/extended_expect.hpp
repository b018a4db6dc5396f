#pragma once

#include <gtest/gtest.h>

#include "platform/extended.hpp"

// Compares two extended reals with an absolute tolerance; on failure prints
// wanted and got to 21 significant digits, and their difference.
::testing::AssertionResult ExtendedNear(const char* wantExpr, const char* gotExpr,
                                        const char* tolExpr, Extended want, Extended got,
                                        Extended tolerance);

// The same with a tolerance relative to |want| (absolute when want is 0).
::testing::AssertionResult ExtendedRelNear(const char* wantExpr, const char* gotExpr,
                                           const char* tolExpr, Extended want, Extended got,
                                           Extended relativeTolerance);

#define EXPECT_EXT_NEAR(want, got, tol) EXPECT_PRED_FORMAT3(ExtendedNear, want, got, tol)
#define ASSERT_EXT_NEAR(want, got, tol) ASSERT_PRED_FORMAT3(ExtendedNear, want, got, tol)
#define EXPECT_EXT_REL_NEAR(want, got, tol) EXPECT_PRED_FORMAT3(ExtendedRelNear, want, got, tol)

// An Extended written with 21 significant digits.
std::string Digits21(Extended x);
