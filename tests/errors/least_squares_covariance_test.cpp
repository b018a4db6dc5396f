#include "errors/least_squares_covariance.hpp"

#include <gtest/gtest.h>

#include <Eigen/LU>
#include <cmath>

#include "support/extended_expect.hpp"

namespace {

// A well-conditioned 40 x 7 design of polynomial and trigonometric columns
// of very different scales.
ResidualJacobianMatrix Design() {
  ResidualJacobianMatrix j(40, kElementCount);
  for (int r = 0; r < 40; ++r) {
    const Extended t = -1 + r / 19.5L;
    j.row(r) << 1e3L, 2e-3L * t, t * t, std::sin(3 * t), 50 * std::cos(2 * t), t * t * t,
        1e-6L * std::exp(t);
  }
  return j;
}

TEST(LeastSquaresCovariance, InverseOfTheNormalMatrixOfAFullRankJacobian) {
  const ResidualJacobianMatrix j = Design();
  const LeastSquaresCovariance c = CovarianceOfJacobian(j);
  // The test's own answer from the normal matrix of the columns scaled to
  // unit length, scaled back. The design's condition number is about 2e4,
  // so the normal matrix loses about 4e8 times the rounding of 1e-19:
  // agreement to 1e-9 is all the comparison can show.
  const Eigen::Matrix<Extended, 7, 1> norms = j.colwise().norm().transpose();
  const ResidualJacobianMatrix unit = j * norms.cwiseInverse().asDiagonal();
  const Eigen::Matrix<Extended, 7, 7> want = norms.cwiseInverse().asDiagonal() *
                                             (unit.transpose() * unit).fullPivLu().inverse() *
                                             norms.cwiseInverse().asDiagonal();
  for (int r = 0; r < kElementCount; ++r) {
    EXPECT_TRUE(c.determined[r]);
    for (int k = 0; k < kElementCount; ++k)
      EXPECT_EXT_NEAR(want(r, k), c.inverseNormal[r][k], 1e-9L * std::sqrt(want(r, r) * want(k, k)))
          << r << ", " << k;
  }
  EXPECT_GT(c.conditionNumber, 1e4L);
  EXPECT_TRUE(std::isfinite(c.conditionNumber));
}

// The condition number is that of the scaled columns: rescaling a column
// changes nothing.
TEST(LeastSquaresCovariance, ConditionNumberDoesNotDependOnUnits) {
  ResidualJacobianMatrix j = Design();
  const Extended before = CovarianceOfJacobian(j).conditionNumber;
  j.col(2) *= 1e8L;
  j.col(6) *= 1e-9L;
  EXPECT_EXT_REL_NEAR(before, CovarianceOfJacobian(j).conditionNumber, 1e-12L);
}

// Two proportional columns (T and omega of a circular orbit) and a column
// of zeros: those parameters are not determined, the others are, and
// every entry stays finite; a combination orthogonal to the null space
// keeps its variance.
TEST(LeastSquaresCovariance, RankDeficientJacobianGivesThePseudoInverse) {
  ResidualJacobianMatrix j = Design();
  j.col(kElementOmega) = -3 * j.col(kElementT);
  j.col(kElementI).setZero();
  const LeastSquaresCovariance c = CovarianceOfJacobian(j);
  EXPECT_FALSE(c.determined[kElementT]);
  EXPECT_FALSE(c.determined[kElementOmega]);
  EXPECT_FALSE(c.determined[kElementI]);
  for (int k : {kElementP, kElementE, kElementA, kElementNode}) EXPECT_TRUE(c.determined[k]) << k;
  for (const auto& row : c.inverseNormal)
    for (Extended x : row) EXPECT_TRUE(std::isfinite(x));
  EXPECT_TRUE(std::isinf(c.conditionNumber));

  // The residuals change by J_T (dT - 3 domega): only q = T - 3 omega is
  // determined, and its variance is that of the parameter of column J_T in
  // the design without the omega and i columns.
  const int kept[] = {kElementP, kElementT, kElementE, kElementA, kElementNode};
  Eigen::Matrix<Extended, Eigen::Dynamic, 5> reduced(j.rows(), 5);
  for (int k = 0; k < 5; ++k) reduced.col(k) = j.col(kept[k]);
  const Extended wantVariance = (reduced.transpose() * reduced).fullPivLu().inverse()(1, 1);
  const Extended got = c.inverseNormal[kElementT][kElementT] -
                       6 * c.inverseNormal[kElementT][kElementOmega] +
                       9 * c.inverseNormal[kElementOmega][kElementOmega];
  EXPECT_EXT_REL_NEAR(wantVariance, got, 1e-9L);
}

}  // namespace
