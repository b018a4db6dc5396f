/*
 * Checks the solver for two systems with the same columns and different right-hand sides against
 * the general solver run on each system by itself. ExpectSame solves the rows once as a pair, lets
 * SolveOne solve them again for each right-hand side, and compares flags and results. One test
 * feeds it generated systems with more rows than unknowns, the other hand-picked systems at the
 * edges.
 */
#include "numeric/paired_least_squares.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "numeric/normal_equations.hpp"
#include "platform/extended.hpp"

namespace {

// What SolveNormalSingle and FitErrorsSingle give for one of the systems,
// the way the Thiele-Innes fit used them.
struct General {
  bool solved = false;
  bool errorsValid = false;
  Extended x1 = 0, x2 = 0, unitError = 0;
};

// Builds a design block with a and b in columns 1 and 2 and one right-hand side in column 3: s if
// second is set, otherwise r.
General SolveOne(const std::vector<SharedColumnsRow>& rows, bool second) {
  auto block = std::make_unique<SingleDesignBlock>();
  const long m = static_cast<long>(rows.size());
  for (long k = 1; k <= m; ++k) {
    const SharedColumnsRow& r = rows[static_cast<std::size_t>(k - 1)];
    (*block)[k][1] = r.a;
    (*block)[k][2] = r.b;
    (*block)[k][3] = second ? r.s : r.r;
  }
  General g;
  SolutionVector x;
  NormalMatrix normal;
  ErrorVector err;
  g.solved = SolveNormalSingle(*block, x, normal, m, 2);
  // A rejected system counts as zeros, and ExpectSame compares these too, so the pair solver has
  // to report 0 for both unknowns when it does not solve.
  g.x1 = g.solved ? x[1] : 0;
  g.x2 = g.solved ? x[2] : 0;
  if (g.solved) {
    // The counts are in the opposite order to the call above: here the 2 unknowns come before the
    // m rows.
    g.errorsValid = FitErrorsSingle(*block, normal, x, err, 2, m);
    if (g.errorsValid) g.unitError = err[3];
  }
  return g;
}

void ExpectSame(const std::vector<SharedColumnsRow>& rows, const char* what) {
  const TwoUnknownFitPair pair =
      SolveSharedColumnsPair(rows.data(), static_cast<long>(rows.size()));
  for (bool second : {false, true}) {
    const General want = SolveOne(rows, second);
    const TwoUnknownFit& got = second ? pair.second : pair.first;
    EXPECT_EQ(want.solved, got.solved) << what << second;
    EXPECT_EQ(want.errorsValid, got.errorsValid) << what << second;
    // Compared by bits because == would take +0 for -0 and would never accept a NaN as equal to
    // itself.
    EXPECT_TRUE(SameBits(want.x1, got.x1)) << what << second;
    EXPECT_TRUE(SameBits(want.x2, got.x2)) << what << second;
    if (want.errorsValid) {
      EXPECT_TRUE(SameBits(want.unitError, got.unitError)) << what << second;
    }
  }
}

// Rows of a Thiele-Innes fit: orbit-plane coordinates in [-1.6, 1.6] and
// positions of a few tenths of an arcsecond, from a fixed generator.
TEST(SolveSharedColumnsPair, IsTheGeneralSolverOfEachSystemToTheBit) {
  std::uint32_t seed = 99;
  const auto uniform = [&seed] {
    // The unsigned product wraps modulo 2^32. From 99 the first seed is 457903600, so uniform
    // gives about 0.1066 and the first a is 3.2 * 0.1066 - 1.6, about -1.259.
    seed = seed * 134775813u + 1u;
    return static_cast<Extended>(seed) / 4294967296.0L;
  };
  for (int trial = 0; trial < 3000; ++trial) {
    // From 3 to 62 rows, so there is at least one row more than the 2 unknowns.
    const long m = 3 + trial % 60;
    std::vector<SharedColumnsRow> rows(static_cast<std::size_t>(m));
    for (SharedColumnsRow& r : rows) {
      r.a = static_cast<float>(3.2L * uniform() - 1.6L);
      r.b = static_cast<float>(3.2L * uniform() - 1.6L);
      r.r = static_cast<float>(0.8L * uniform() - 0.4L);
      r.s = static_cast<float>(0.8L * uniform() - 0.4L);
    }
    ExpectSame(rows, "random");
    if (HasFailure()) return;
  }
}

TEST(SolveSharedColumnsPair, RejectsAsTheGeneralSolverDoes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::vector<SharedColumnsRow> rows;
  };
  // Each row is a, b, r, s. With dependent columns b = 2a, the sums of squares are 14 and 56 and
  // the mixed sum is 28, so the determinant 14 * 56 - 28 * 28 is 0.
  const Case cases[] = {
      {"no rows", {}},
      {"one row", {{1, 2, 3, 4}}},
      {"two rows: solved, no error", {{1, 0, 1, 2}, {0, 1, 2, 3}}},
      {"dependent columns", {{1, 2, 3, 1}, {2, 4, 6, 1}, {3, 6, 9, 1}}},
      {"zero first column", {{0, 1, 3, 1}, {0, 2, 6, 2}, {0, 5, 1, 3}}},
      {"zero second column", {{1, 0, 3, 1}, {2, 0, 6, 2}, {5, 0, 1, 3}}},
      {"NaN in one right-hand side", {{1, 2, nan, 1}, {2, 1, 6, 2}, {5, 3, 1, 3}}},
      {"infinity in one right-hand side", {{1, 2, 3, inf}, {2, 1, 6, 2}, {5, 3, 1, 3}}},
      {"NaN in a column", {{1, nan, 3, 1}, {2, 1, 6, 2}, {5, 3, 1, 3}}},
      {"exact fit", {{1, 0, 1, 1}, {0, 1, 2, 2}, {1, 1, 3, 3}}},
      {"huge values", {{3e38f, 1, 3e38f, 1}, {1, 3e38f, 1, 3e38f}, {2e38f, 2e38f, 1, 1}}},
      {"tiny values", {{1e-38f, 0, 1e-38f, 0}, {0, 1e-38f, 1e-38f, 1e-38f}, {1e-45f, 1e-45f, 0, 0}}},
  };
  for (const Case& c : cases) ExpectSame(c.rows, c.what);
}

}  // namespace
