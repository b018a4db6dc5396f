#include "errors/least_squares_covariance.hpp"

#include <Eigen/SVD>
#include <cmath>
#include <limits>

namespace {

using Matrix7 = Eigen::Matrix<Extended, kElementCount, kElementCount>;

// A null direction's share of a unit parameter vector above this marks the
// parameter as not determined.
constexpr Extended kNullShare = 1e-6L;

}  // namespace

LeastSquaresCovariance CovarianceOfJacobian(const ResidualJacobianMatrix& jacobian) {
  LeastSquaresCovariance result;
  constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();

  // Scaling the columns to unit length leaves the covariance as it is and
  // makes the singular values comparable across parameters of any unit.
  Eigen::Matrix<Extended, kElementCount, 1> norms = jacobian.colwise().norm().transpose();
  Eigen::Matrix<Extended, kElementCount, 1> inverseNorms;
  for (int k = 0; k < kElementCount; ++k) inverseNorms(k) = norms(k) > 0 ? 1 / norms(k) : 0;
  const ResidualJacobianMatrix scaled = jacobian * inverseNorms.asDiagonal();

  const Eigen::JacobiSVD<ResidualJacobianMatrix> svd(scaled, Eigen::ComputeFullV);
  const auto& singular = svd.singularValues();
  const Matrix7& v = svd.matrixV();
  const Extended largest = singular.size() > 0 ? singular(0) : 0;
  const Extended smallest = singular.size() == kElementCount ? singular(kElementCount - 1) : 0;
  result.conditionNumber = smallest > 0 && norms.minCoeff() > 0 ? largest / smallest : kInfinity;

  // V S^-2 V^T over the resolved directions; the others make up the null
  // space, whose share of each parameter tells whether it is determined.
  Matrix7 inverse = Matrix7::Zero();
  Eigen::Matrix<Extended, kElementCount, 1> nullShare =
      Eigen::Matrix<Extended, kElementCount, 1>::Zero();
  for (int k = 0; k < kElementCount; ++k) {
    const Extended s = k < singular.size() ? singular(k) : 0;
    if (s > kRankTolerance * largest && s > 0) {
      inverse += v.col(k) * v.col(k).transpose() / (s * s);
    } else {
      nullShare += v.col(k).cwiseAbs2();
    }
  }
  for (int i = 0; i < kElementCount; ++i) {
    result.determined[i] = norms(i) > 0 && nullShare(i) <= kNullShare;
    for (int j = 0; j < kElementCount; ++j)
      result.inverseNormal[i][j] = inverse(i, j) * inverseNorms(i) * inverseNorms(j);
  }
  return result;
}
