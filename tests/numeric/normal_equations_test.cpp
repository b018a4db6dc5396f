#include "numeric/normal_equations.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>

#include "numeric/constants.hpp"
#include "platform/run_error.hpp"
#include "support/extended_expect.hpp"

namespace {

// The design blocks are large (64,000 and 120,000 bytes); one of each per
// test, on the heap as the driver keeps them.
struct Blocks {
  std::unique_ptr<SingleDesignBlock> single = std::make_unique<SingleDesignBlock>();
  std::unique_ptr<ExtendedRowList> extended = std::make_unique<ExtendedRowList>();

  explicit Blocks(std::initializer_list<std::initializer_list<Extended>> rows) {
    long k = 0;
    for (const auto& row : rows) {
      ++k;
      long c = 0;
      for (Extended v : row) {
        ++c;
        (*single)[k][c] = static_cast<float>(v);
        (*extended)[k][c] = v;
      }
    }
  }
};

// (1, 0 | 1), (0, 1 | 2), (1, 1 | 3.5): N = [[2, 1 | 4.5], [1, 2 | 5.5]],
// x = (7/6, 13/6); the residuals are -1/6, -1/6 and 1/6, so S = 1/12 and
// the unit-weight error is sqrt(S / (3 - 2)) = sqrt(1/12).
TEST(NormalEquations, ThreeRowExampleWithBothSolvers) {
  Blocks b({{1, 0, 1}, {0, 1, 2}, {1, 1, 3.5L}});
  const Extended formed[2][3] = {{2, 1, 4.5L}, {1, 2, 5.5L}};

  SolutionVector x;
  NormalMatrix normal;
  ErrorVector err;
  ASSERT_TRUE(SolveNormalSingle(*b.single, x, normal, 3, 2));
  EXPECT_EXT_NEAR(7.0L / 6, x[1], 2e-19L);
  EXPECT_EXT_NEAR(13.0L / 6, x[2], 4e-19L);
  // The reduced matrix: row 2 less 1/2 of row 1 beyond the diagonal,
  // 2 - 1 x 1 / 2 = 1.5 and 5.5 - 1 x 4.5 / 2 = 3.25; N[2][1] stays.
  const Extended reduced[2][3] = {{2, 1, 4.5L}, {1, 1.5L, 3.25L}};
  for (long i = 1; i <= 2; ++i)
    for (long j = 1; j <= 3; ++j) EXPECT_EQ(normal[i][j], reduced[i - 1][j - 1]) << i << j;
  ASSERT_TRUE(FitErrorsSingle(*b.single, normal, x, err, 2, 3));
  EXPECT_EXT_NEAR(std::sqrt(1.0L / 24), err[1], 1e-18L);  // sqrt(S / (1 x 2))
  EXPECT_EXT_NEAR(std::sqrt(1.0L / 18), err[2], 1e-18L);  // sqrt(S / (1 x 1.5))
  EXPECT_EXT_NEAR(std::sqrt(1.0L / 12), err[3], 1e-18L);
  EXPECT_EXT_NEAR(0.288675134594812882L, err[3], 1e-18L);

  SolutionVector y;
  NormalMatrix asFormed;
  ASSERT_TRUE(SolveNormalExtended(*b.extended, y, asFormed, 3, 2));
  EXPECT_EXT_NEAR(7.0L / 6, y[1], 2e-19L);
  EXPECT_EXT_NEAR(13.0L / 6, y[2], 4e-19L);
  for (long i = 1; i <= 2; ++i)
    for (long j = 1; j <= 3; ++j) EXPECT_EQ(asFormed[i][j], formed[i - 1][j - 1]) << i << j;
  ASSERT_TRUE(FitErrorsExtended(*b.extended, asFormed, y, err, 2, 3));
  EXPECT_EXT_NEAR(std::sqrt(1.0L / 24), err[1], 1e-18L);  // sqrt(S / (1 x 2))
  EXPECT_EXT_NEAR(std::sqrt(1.0L / 24), err[2], 1e-18L);
  EXPECT_EXT_NEAR(0.204124145231931508L, err[2], 1e-18L);
  EXPECT_EXT_NEAR(std::sqrt(1.0L / 12), err[3], 1e-18L);
}

// n = 1: (2 | 3), (1 | 1), (-1 | 0.5): x = (6 + 1 - 0.5) / (4 + 1 + 1) = 13/12;
// residuals 10/12, -1/12, 19/12, S = 462/144; err[1] = sqrt(S / (2 x 6)),
// err[2] = sqrt(S / 2).
TEST(NormalEquations, OneUnknown) {
  Blocks b({{2, 3}, {1, 1}, {-1, 0.5L}});
  const Extended s = 462.0L / 144;
  SolutionVector x;
  NormalMatrix normal;
  ErrorVector err;
  ASSERT_TRUE(SolveNormalSingle(*b.single, x, normal, 3, 1));
  EXPECT_EXT_NEAR(13.0L / 12, x[1], 2e-19L);
  EXPECT_EQ(normal[1][1], 6);
  EXPECT_EQ(normal[1][2], 6.5L);
  ASSERT_TRUE(FitErrorsSingle(*b.single, normal, x, err, 1, 3));
  EXPECT_EXT_NEAR(std::sqrt(s / 12), err[1], 1e-18L);
  EXPECT_EXT_NEAR(std::sqrt(s / 2), err[2], 1e-18L);

  ASSERT_TRUE(SolveNormalExtended(*b.extended, x, normal, 3, 1));
  EXPECT_EXT_NEAR(13.0L / 12, x[1], 2e-19L);
  ASSERT_TRUE(FitErrorsExtended(*b.extended, normal, x, err, 1, 3));
  EXPECT_EXT_NEAR(std::sqrt(s / 12), err[1], 1e-18L);
  EXPECT_EXT_NEAR(std::sqrt(s / 2), err[2], 1e-18L);
}

// (1, 0, 0 | 1), (0, 1, 0 | 2), (0, 0, 1 | 3), (1, 1, 1 | 6): N = I + 1 with
// right-hand side (7, 8, 9), solution (1, 2, 3). The pivoted solver's last
// pivot is 1.5 - 0.5 x (1/3) = 4/3, which the 6-byte real holds as
// 4/3 (1 + 2^-41) (2^41 / 3 = ...0.667 rounds up); so x3 = 4 / that
// = 3 - 3 x 2^-41, x2 = 3 - x3 / 3 = 2 + 2^-41 and
// x1 = 3.5 - x2 / 2 - x3 / 2 = 1 + 2^-41. The unpivoted solver keeps 64 bits.
TEST(NormalEquations, ThreeUnknownsShowThe48BitPivot) {
  Blocks b({{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}, {1, 1, 1, 6}});
  SolutionVector x;
  NormalMatrix normal;
  ASSERT_TRUE(SolveNormalExtended(*b.extended, x, normal, 4, 3));
  EXPECT_EXT_NEAR(1 + 0x1p-41L, x[1], 1e-18L);
  EXPECT_EXT_NEAR(2 + 0x1p-41L, x[2], 1e-18L);
  EXPECT_EXT_NEAR(3 - 3 * 0x1p-41L, x[3], 1e-18L);
  for (long i = 1; i <= 3; ++i)
    for (long j = 1; j <= 3; ++j) EXPECT_EQ(normal[i][j], i == j ? 2 : 1);

  ASSERT_TRUE(SolveNormalSingle(*b.single, x, normal, 4, 3));
  EXPECT_EXT_NEAR(1, x[1], 1e-18L);
  EXPECT_EXT_NEAR(2, x[2], 1e-18L);
  EXPECT_EXT_NEAR(3, x[3], 1e-18L);
}

TEST(SolveNormalExtended, EliminationFactorsPassThroughThe6ByteReal) {
  // (2, c | 2), (0, 1 | 1) with c = 1 + 2^-45: N = [[4, 2c | 4],
  // [2c, 2 + 2^-44 | 3 + 2^-44]] (c^2 = 1 + 2^-44 + 2^-90 rounds), exact
  // solution ((2 - c) / 2, 1). No swap (2c < 4); the pivot row becomes
  // (1, c/2 | 1). The factor 2c = 2 + 2^-44 is held as 2, leaving
  // 2 + 2^-44 - 2 (c/2) = 1 + 2^-45 and 3 + 2^-44 - 2 = 1 + 2^-44 in row 2;
  // the pivot 1 + 2^-45 is held as 1, so x2 = 1 + 2^-44 and
  // x1 = 1 - (c/2)(1 + 2^-44) = 0.5 - 3 x 2^-46 (the 2^-90 term rounds off).
  const Extended c = 1 + 0x1p-45L;
  Blocks b({{2, c, 2}, {0, 1, 1}});
  SolutionVector x;
  NormalMatrix normal;
  ASSERT_TRUE(SolveNormalExtended(*b.extended, x, normal, 2, 2));
  EXPECT_EQ(x[2], 1 + 0x1p-44L);
  EXPECT_EQ(x[1], 0.5L - 3 * 0x1p-46L);
}

TEST(SolveNormalSingle, RoundingNegativePivotStillGivesFiniteErrors) {
  // Nearly collinear columns (the second is the first times 2.7362 rounded
  // to single precision): the reduced pivot N22 - (N21 N12) / N11 is
  // positive in exact arithmetic but comes out as -8.7e-19. It is used as
  // it is (product first, then the division), and the error routine takes
  // the absolute value under its root.
  Blocks b({{-0x1.fdbbp-5L, -0x1.5caf2ep-3L, 1},
            {0x1.388e3cp+0L, 0x1.ab9c78p+1L, 2},
            {-0x1.65588p-4L, -0x1.e8e39cp-3L, 3}});
  SolutionVector x;
  NormalMatrix formed;
  NormalMatrix reduced;
  ErrorVector err;
  ASSERT_TRUE(SolveNormalExtended(*b.extended, x, formed, 3, 2));
  ASSERT_TRUE(SolveNormalSingle(*b.single, x, reduced, 3, 2));
  const Extended pivot = formed[2][2] - (formed[2][1] * formed[1][2]) / formed[1][1];
  EXPECT_EQ(reduced[2][2], pivot);
  EXPECT_LT(pivot, 0);
  EXPECT_GT(pivot, -1e-18L);
  ASSERT_TRUE(FitErrorsSingle(*b.single, reduced, x, err, 2, 3));
  for (long r = 1; r <= 3; ++r) EXPECT_TRUE(std::isfinite(err[r])) << r;
}

TEST(SolveNormalExtended, EqualPivotMagnitudesKeepTheUpperRow) {
  // (1, 1 | 3), (0, t | 5t) with t = 2^-21: N = [[1, 1 | 3], [1, 1 + 2^-42 |
  // 3 + 5 x 2^-42]], solution (-2, 5). |N[2][1]| = |N[1][1]|, so no swap: the
  // elimination leaves 2^-42 as the second pivot and the solution is exact.
  // A swap would pass row 2 through the 6-byte real, which cuts 1 + 2^-42
  // to 1 and makes the matrix singular.
  const Extended t = 0x1p-21L;
  Blocks b({{1, 1, 3}, {0, t, 5 * t}});
  SolutionVector x;
  NormalMatrix normal;
  ASSERT_TRUE(SolveNormalExtended(*b.extended, x, normal, 2, 2));
  EXPECT_EQ(x[1], -2);
  EXPECT_EQ(x[2], 5);
}

TEST(SolveNormalExtended, TheSwappedRowPassesThroughThe6ByteReal) {
  // (1, 2 | 1), (0, 2^-25 | 3 x 2^-25): N = [[1, 2 | 1], [2, 4 + 2^-50 |
  // 2 + 3 x 2^-50]], solution (-5, 3). |2| > |1| swaps row 2 up; it arrives
  // as (2, 4, 2) and the matrix becomes singular. Without pivoting the
  // system solves exactly.
  const Extended t = 0x1p-25L;
  Blocks b({{1, 2, 1}, {0, t, 3 * t}});
  SolutionVector x;
  NormalMatrix normal;
  EXPECT_FALSE(SolveNormalExtended(*b.extended, x, normal, 2, 2));
  EXPECT_EQ(x[1], 0);
  EXPECT_EQ(x[2], 0);
  EXPECT_EQ(normal[2][2], 4 + 0x1p-50L);  // as formed
  ASSERT_TRUE(SolveNormalSingle(*b.single, x, normal, 2, 2));
  EXPECT_EQ(x[1], -5);
  EXPECT_EQ(x[2], 3);
}

TEST(NormalEquations, SingularSystemsAreRejectedWithoutNaN) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  struct Case {
    const char* what;
    std::initializer_list<std::initializer_list<Extended>> rows;
    long m;
  };
  const Case cases[] = {
      // Collinear columns: 20 - 10 x 10 / 5 is exactly 0.
      {"dependent columns", {{1, 2, 3}, {2, 4, 6}, {3, 6, 9}}, 3},
      {"zero column", {{1, 0, 3}, {2, 0, 6}, {5, 0, 1}}, 3},
      {"fewer rows than unknowns", {{1, 2, 3}}, 1},
      {"no rows", {{0, 0, 0}}, 0},
      {"NaN in a row", {{1, nan, 3}, {2, 1, 6}, {5, 3, 1}}, 3},
  };
  for (const Case& c : cases) {
    Blocks b(c.rows);
    SolutionVector x;
    NormalMatrix normal;
    x[1] = x[2] = 99;
    EXPECT_FALSE(SolveNormalSingle(*b.single, x, normal, c.m, 2)) << c.what;
    EXPECT_EQ(x[1], 0) << c.what;
    EXPECT_EQ(x[2], 0) << c.what;
    x[1] = x[2] = 99;
    EXPECT_FALSE(SolveNormalExtended(*b.extended, x, normal, c.m, 2)) << c.what;
    EXPECT_EQ(x[1], 0) << c.what;
    EXPECT_EQ(x[2], 0) << c.what;
  }
  // The pivot left on the diagonal makes the error routine refuse as well.
  Blocks b({{1, 2, 3}, {2, 4, 6}, {3, 6, 9}});
  SolutionVector x;
  NormalMatrix normal;
  ErrorVector err;
  EXPECT_FALSE(SolveNormalSingle(*b.single, x, normal, 3, 2));
  EXPECT_EQ(normal[2][2], 0);
  EXPECT_FALSE(FitErrorsSingle(*b.single, normal, x, err, 2, 3));
  for (long r = 1; r <= 3; ++r) EXPECT_EQ(err[r], kRejectedFit) << r;
}

TEST(NormalEquations, NoDegreesOfFreedomRejectTheErrors) {
  // Two rows, two unknowns: solvable, but m - n = 0 leaves no error.
  Blocks b({{1, 0, 1}, {0, 1, 2}});
  SolutionVector x;
  NormalMatrix normal;
  ErrorVector err;
  ASSERT_TRUE(SolveNormalSingle(*b.single, x, normal, 2, 2));
  EXPECT_FALSE(FitErrorsSingle(*b.single, normal, x, err, 2, 2));
  for (long r = 1; r <= 3; ++r) EXPECT_EQ(err[r], kRejectedFit) << r;
  ASSERT_TRUE(SolveNormalExtended(*b.extended, x, normal, 2, 2));
  EXPECT_FALSE(FitErrorsExtended(*b.extended, normal, x, err, 2, 2));
  for (long r = 1; r <= 3; ++r) EXPECT_EQ(err[r], kRejectedFit) << r;
  EXPECT_FALSE(FitErrorsExtended(*b.extended, normal, x, err, 2, 1));
}

// The normal matrix formed entry by entry (as the search forms it on
// several threads) and solved afterwards is the one of SolveNormalExtended.
TEST(NormalEquations, EntriesFormedApartGiveTheSameSolution) {
  auto rows = std::make_unique<ExtendedRowList>();
  std::uint32_t seed = 5;
  const auto uniform = [&seed] {
    seed = seed * 134775813u + 1u;
    return static_cast<Extended>(seed) / 4294967296.0L - 0.5L;
  };
  for (long n : {1L, 2L, 3L}) {
    for (long m : {0L, 1L, 3L, 40L, 998L}) {
      for (long k = 1; k <= m; ++k)
        for (long c = 1; c <= n + 1; ++c) (*rows)[k][c] = uniform() * (c == 2 ? 1e-6L : 1);
      SolutionVector want;
      NormalMatrix formed;
      const bool solved = SolveNormalExtended(*rows, want, formed, m, n);
      NormalMatrix normal;
      for (long i = 1; i <= n; ++i)
        for (long j = i; j <= n + 1; ++j) normal[i][j] = NormalMatrixEntry(*rows, m, i, j);
      for (long i = 2; i <= n; ++i)
        for (long j = 1; j < i; ++j) normal[i][j] = normal[j][i];
      for (long i = 1; i <= n; ++i)
        for (long j = 1; j <= n + 1; ++j) EXPECT_EQ(normal[i][j], formed[i][j]) << n << m;
      SolutionVector got;
      EXPECT_EQ(SolveFormedNormalExtended(normal, got, m, n), solved) << n << m;
      for (long i = 1; i <= n; ++i) EXPECT_EQ(got[i], want[i]) << n << m << i;
    }
  }
}

TEST(NormalEquations, LimitsStopTheRun) {
  auto statusOf = [](auto&& call) {
    try {
      call();
    } catch (const RunStop& stop) {
      return stop.status();
    }
    return 0;
  };
  // A pivot magnitude of 2e40 is beyond the 6-byte real.
  Blocks big({{1e20L, 0, 1}, {0, 1, 1}, {1, 1, 1}});
  SolutionVector x;
  NormalMatrix normal;
  EXPECT_EQ(statusOf([&] { SolveNormalExtended(*big.extended, x, normal, 3, 2); }), 205);
  // Eight unknowns leave no column for the right-hand side.
  EXPECT_EQ(statusOf([&] { SolveNormalSingle(*big.single, x, normal, 3, 8); }), 201);
  EXPECT_EQ(statusOf([&] { SolveNormalExtended(*big.extended, x, normal, 3, 8); }), 201);
}

}  // namespace
