#include "errors/least_squares_covariance.hpp"

#include <Eigen/SVD>
#include <cmath>
#include <limits>

namespace {

using DynamicVector = Eigen::Matrix<Extended, Eigen::Dynamic, 1>;

// A null direction's share of a unit parameter vector above this marks the
// parameter as not determined.
constexpr Extended kNullShare = 1e-6L;

}  // namespace

ColumnCovariance CovarianceOfColumns(const DynamicMatrix& jacobian) {
  ColumnCovariance result;
  constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();
  const Eigen::Index columns = jacobian.cols();
  result.inverseNormal = DynamicMatrix::Zero(columns, columns);
  result.determined.assign(static_cast<std::size_t>(columns), false);
  if (columns == 0) return result;

  // Scaling the columns to unit length leaves the covariance as it is and
  // makes the singular values comparable across parameters of any unit.
  const DynamicVector norms = jacobian.colwise().norm().transpose();
  DynamicVector inverseNorms(columns);
  for (Eigen::Index k = 0; k < columns; ++k) inverseNorms(k) = norms(k) > 0 ? 1 / norms(k) : 0;
  const DynamicMatrix scaled = jacobian * inverseNorms.asDiagonal();

  const Eigen::JacobiSVD<DynamicMatrix> svd(scaled, Eigen::ComputeFullV);
  const auto& singular = svd.singularValues();
  const DynamicMatrix& v = svd.matrixV();
  const Extended largest = singular.size() > 0 ? singular(0) : 0;
  const Extended smallest = singular.size() == columns ? singular(columns - 1) : 0;
  result.conditionNumber = smallest > 0 && norms.minCoeff() > 0 ? largest / smallest : kInfinity;

  // V S^-2 V^T over the resolved directions; the others make up the null
  // space, whose share of each parameter tells whether it is determined.
  DynamicMatrix inverse = DynamicMatrix::Zero(columns, columns);
  DynamicVector nullShare = DynamicVector::Zero(columns);
  for (Eigen::Index k = 0; k < columns; ++k) {
    const Extended s = k < singular.size() ? singular(k) : 0;
    if (s > kRankTolerance * largest && s > 0) {
      inverse += v.col(k) * v.col(k).transpose() / (s * s);
    } else {
      nullShare += v.col(k).cwiseAbs2();
    }
  }
  for (Eigen::Index i = 0; i < columns; ++i) {
    result.determined[static_cast<std::size_t>(i)] = norms(i) > 0 && nullShare(i) <= kNullShare;
    for (Eigen::Index j = 0; j < columns; ++j)
      result.inverseNormal(i, j) = inverse(i, j) * inverseNorms(i) * inverseNorms(j);
  }
  return result;
}

LeastSquaresCovariance CovarianceOfJacobian(const ResidualJacobianMatrix& jacobian) {
  const ColumnCovariance c = CovarianceOfColumns(jacobian);
  LeastSquaresCovariance result;
  result.conditionNumber = c.conditionNumber;
  for (int i = 0; i < kElementCount; ++i) {
    result.determined[i] = c.determined[static_cast<std::size_t>(i)];
    for (int j = 0; j < kElementCount; ++j) result.inverseNormal[i][j] = c.inverseNormal(i, j);
  }
  return result;
}
