#pragma once

#include <Eigen/Core>
#include <vector>

#include "errors/element_vector.hpp"
#include "errors/residual_jacobian.hpp"
#include "platform/extended.hpp"

// The covariance of least-squares parameters from the Jacobian at the
// minimum, by a singular value decomposition of the Jacobian itself (never
// by inverting the normal matrix J^T J, whose condition is the square of
// J's).

// A Jacobian of any number of parameters (columns) and its inverse normal
// matrix.
using DynamicMatrix = Eigen::Matrix<Extended, Eigen::Dynamic, Eigen::Dynamic>;

struct ColumnCovariance {
  // (J^T J)^-1, or its pseudo-inverse when J has not full rank: in the
  // units of the parameters squared per unit of the residuals squared.
  // Times s^2 (or as it is, for residuals of absolute sigma) it is the
  // covariance. Columns x columns.
  DynamicMatrix inverseNormal;
  // sigma_max / sigma_min of J with its columns scaled to unit length (so
  // that it does not depend on the units of the parameters); +infinity
  // when a column or a singular value is 0.
  Extended conditionNumber = 0;
  // False for a parameter that lies in part in the null space of J (a
  // direction along which the residuals do not change to first order).
  std::vector<bool> determined;
};

struct LeastSquaresCovariance {
  // ColumnCovariance's inverse normal matrix of the seven elements.
  ElementMatrix inverseNormal{};
  Extended conditionNumber = 0;
  std::array<bool, kElementCount> determined{};
};

// Singular values of the scaled J below this fraction of the largest are
// taken as 0: the columns of a difference Jacobian carry relative errors of
// about 1e-12, so smaller ones do not resolve a direction.
inline constexpr Extended kRankTolerance = 1e-9L;

// The covariance of the parameters of a Jacobian of any shape.
//   jacobian  rows x columns, d residual / d parameter at the minimum,
//             finite; columns may be 0 (an empty result) or exceed rows
//             (the surplus directions are null ones)
// Returns (J^T J)^-1 with the condition number and the parameters it
// determines. A column of zeros (a parameter the residuals do not depend
// on) is a null direction of its own.
ColumnCovariance CovarianceOfColumns(const DynamicMatrix& jacobian);

// The same for the seven elements (the columns in ElementIndex order).
LeastSquaresCovariance CovarianceOfJacobian(const ResidualJacobianMatrix& jacobian);
