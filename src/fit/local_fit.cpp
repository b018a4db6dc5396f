/*
 * Fits the free parameters of a model by damped least squares and then describes the fit by its
 * chi^2, covariance and correlations. Each round linearises the model, tests the undamped step for
 * convergence and tries damped steps until one lowers chi^2. Vectors of values hold all
 * parameters, while Jacobian columns, steps and covariance rows cover the free ones, and the list
 * of free indices links the two.
 */
#include "fit/local_fit.hpp"

#include <Eigen/QR>
#include <Eigen/SVD>
#include <cmath>
#include <limits>

#include "errors/least_squares_covariance.hpp"
#include "platform/run_error.hpp"

namespace {

constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();

// The values with the free parameters set from `free` (in the order of
// the indices).
FitVector WithFree(FitVector values, const std::vector<int>& indices, const FitVector& free) {
  for (std::size_t k = 0; k < indices.size(); ++k)
    values(indices[k]) = free(static_cast<Eigen::Index>(k));
  return values;
}

// The model linearised at one point; column c of the Jacobian belongs to parameter free[c].
struct Linearisation {
  FitVector residuals;
  FitMatrix jacobian;  // residuals x free parameters
};

// The residuals and their derivatives with respect to the free parameters
// by difference quotients of the model's steps (DifferenceQuotient):
// central, or second-order one-sided where the model's stencil asks for it.
Linearisation Linearise(const FitModel& model, const FitVector& values,
                        const std::vector<int>& free) {
  Linearisation at;
  at.residuals = StackedResiduals(model, values);
  at.jacobian.resize(at.residuals.size(), static_cast<Eigen::Index>(free.size()));
  const FitVector steps = model.steps(values);
  // Each evaluation moves one parameter on a fresh copy, so no shift carries over into the next
  // column.
  auto moved = [&](int k, Extended x) {
    FitVector v = values;
    v(k) = x;
    return StackedResiduals(model, v);
  };
  for (std::size_t c = 0; c < free.size(); ++c) {
    const int k = free[c];
    const Extended x = values(k);
    const DifferenceStencil stencil =
        model.stencil ? model.stencil(k, x, steps(k)) : DifferenceStencil::kCentral;
    at.jacobian.col(static_cast<Eigen::Index>(c)) = DifferenceQuotient(
        [&](Extended value) { return moved(k, value); }, at.residuals, x, steps(k), stencil);
  }
  return at;
}

// Tells whether the values are admitted. The model may rewrite them, so callers go on with the
// vector as it comes back; the test for finite values comes first, so the model's function is not
// handed a NaN.
bool Normalised(const FitModel& model, FitVector& values) {
  if (!values.allFinite()) return false;
  return !model.normalise || model.normalise(values, model.parameters);
}

// chi^2 of each data type and the covariance at the fitted values.
void Describe(const FitModel& model, const FitVector& values, const Linearisation& at,
              const FitOptions& options, FitResult& result) {
  // First row of the current data type in the stacked residuals: with sizes 40 and 10 the second
  // type takes rows 40 to 49.
  Eigen::Index row = 0;
  result.chi2 = 0;
  for (const FitDataType& data : model.data) {
    FitDataChi2 c;
    c.name = data.name;
    c.residuals = data.size;
    c.measures = data.measures;
    c.absoluteSigma = data.absoluteSigma;
    c.unit = data.unit;
    c.chi2 = at.residuals.segment(row, data.size).squaredNorm();
    result.chi2 += c.chi2;
    row += data.size;
    result.chi2PerType.push_back(c);
  }
  for (std::size_t k = 0; k < model.parameters.size(); ++k)
    result.parameters[k].value = values(static_cast<Eigen::Index>(k));
  // FitLocal lets nu <= 0 through only for absolute sigma, where this variance does not scale the
  // covariance.
  result.unitWeightVariance = result.degreesOfFreedom > 0
                                  ? result.chi2 / static_cast<Extended>(result.degreesOfFreedom)
                                  : 0;
  const std::size_t n = model.parameters.size();
  // These defaults are what fixed parameters keep; the loop below overwrites the free ones.
  result.sigma.assign(n, 0);
  result.determined.assign(n, true);
  const auto freeCount = static_cast<Eigen::Index>(result.free.size());
  result.covariance = FitMatrix::Zero(freeCount, freeCount);
  result.correlation = FitMatrix::Identity(freeCount, freeCount);
  if (freeCount == 0) {
    result.conditionNumber = 1;
    return;
  }
  const ColumnCovariance c = CovarianceOfColumns(at.jacobian);
  result.conditionNumber = c.conditionNumber;
  // With chi^2 = 50 and nu = 40 the scale is 1.25, which widens each sigma by a factor of about
  // 1.118.
  const Extended scale = options.absoluteSigma ? 1 : result.unitWeightVariance;
  result.covariance = scale * c.inverseNormal;
  for (Eigen::Index i = 0; i < freeCount; ++i) {
    // i counts free parameters and k all of them: with free = {0, 2}, row 1 describes parameter 2.
    const auto k = static_cast<std::size_t>(result.free[static_cast<std::size_t>(i)]);
    const bool determined = c.determined[static_cast<std::size_t>(i)];
    result.determined[k] = determined;
    // The lower bound of 0 keeps a variance that rounding made slightly negative from giving a
    // NaN.
    result.sigma[k] =
        determined ? std::sqrt(std::max<Extended>(result.covariance(i, i), 0)) : kInfinity;
  }
  for (Eigen::Index i = 0; i < freeCount; ++i)
    for (Eigen::Index j = 0; j < freeCount; ++j) {
      if (i == j) continue;
      const Extended si =
          result.sigma[static_cast<std::size_t>(result.free[static_cast<std::size_t>(i)])];
      const Extended sj =
          result.sigma[static_cast<std::size_t>(result.free[static_cast<std::size_t>(j)])];
      // A covariance of 0.006 with sigma 0.1 and 0.2 gives 0.3. A sigma of 0 or infinity would
      // make the quotient meaningless, so the entry is 0.
      result.correlation(i, j) = std::isfinite(si) && std::isfinite(sj) && si > 0 && sj > 0
                                     ? result.covariance(i, j) / (si * sj)
                                     : 0;
    }
}

}  // namespace

std::string FitStopText(FitStop stop) {
  switch (stop) {
    case FitStop::kConverged:
      return "converged";
    case FitStop::kIterationLimit:
      return "stopped at the limit of " + std::to_string(kFitIterations) +
             " iterations without converging";
    case FitStop::kDampingLimit:
      return "stopped without converging: no step lowers chi^2 any more";
    case FitStop::kNotFinite:
      return "could not start: the residuals or their derivatives at the start are not finite";
  }
  return "";
}

FitResult FitLocal(const FitModel& model, const FitOptions& options) {
  FitResult result;
  result.parameters = model.parameters;
  result.absoluteSigma = options.absoluteSigma;
  result.start = ParameterValues(model);
  for (std::size_t k = 0; k < model.parameters.size(); ++k)
    if (!model.parameters[k].fixed) result.free.push_back(static_cast<int>(k));
  const auto freeCount = static_cast<Eigen::Index>(result.free.size());
  Eigen::Index rows = 0;
  for (const FitDataType& data : model.data) rows += data.size;
  // For example, 50 residuals and 7 free parameters leave nu = 43.
  result.degreesOfFreedom = static_cast<long>(rows - freeCount);
  // One data type with relative weights is enough to stop, before the model is evaluated.
  if (options.absoluteSigma)
    for (const FitDataType& data : model.data)
      if (!data.absoluteSigma)
        StopRun(RunErrorCode::kUsageError,
                "--absolute-sigma: the " + data.name +
                    " carry relative weights, not absolute sigma; their covariance is scaled by "
                    "the unit-weight variance");
  if (result.degreesOfFreedom <= 0 && !options.absoluteSigma)
    StopRun(RunErrorCode::kDataError,
            "the fit has " + std::to_string(rows) + " residuals for " + std::to_string(freeCount) +
                " free parameters, which leaves no degree of freedom for the error of unit "
                "weight; fix some parameters or add measures");

  FitVector p = result.start;
  // Only p is normalised; result.start keeps the values as given. On this return and the next,
  // stop still has its initial kNotFinite and the parameters their start values.
  if (!Normalised(model, p)) {
    result.sigma.assign(model.parameters.size(), kInfinity);
    result.determined.assign(model.parameters.size(), false);
    return result;
  }
  Linearisation at = Linearise(model, p, result.free);
  Extended sum = at.residuals.squaredNorm();
  if (!std::isfinite(sum) || !at.jacobian.allFinite()) {
    result.sigma.assign(model.parameters.size(), kInfinity);
    result.determined.assign(model.parameters.size(), false);
    return result;
  }

  Extended damping = kFitStartDamping;
  result.stop = FitStop::kIterationLimit;
  // The first round uses the linearisation made above and later rounds make their own, so the
  // counter equals the Jacobians taken up to that point.
  for (result.iterations = 1; result.iterations <= kFitIterations; ++result.iterations) {
    if (result.iterations > 1) at = Linearise(model, p, result.free);
    // An accepted step guarantees a finite chi^2 but not finite derivatives at the new point.
    if (!at.jacobian.allFinite()) {
      result.stop = FitStop::kDampingLimit;
      break;
    }
    if (freeCount == 0 || sum == 0) {
      result.stop = FitStop::kConverged;
      break;
    }
    // Unit columns let one damping act evenly on parameters of different units. A column of zeros
    // keeps the divisor 1.
    FitVector norms = at.jacobian.colwise().norm().transpose();
    for (Eigen::Index k = 0; k < freeCount; ++k)
      if (!(norms(k) > 0)) norms(k) = 1;
    const FitMatrix scaled = at.jacobian * norms.cwiseInverse().asDiagonal();
    const Eigen::Index rowsNow = scaled.rows();

    // The undamped step tells whether the minimum has been reached.
    // Directions the Jacobian does not resolve (kRankTolerance, as the
    // covariance takes them) are left out of it: along them the
    // difference quotients are rounding alone.
    Eigen::JacobiSVD<FitMatrix> svd(scaled, Eigen::ComputeThinU | Eigen::ComputeThinV);
    svd.setThreshold(kRankTolerance);
    const FitVector gaussNewton = svd.solve(-at.residuals);
    // The left side is the drop in chi^2 that the linear model predicts for the undamped step. At
    // chi^2 = 50 the fit has converged once that drop is at most 5e-11.
    if ((scaled * gaussNewton).squaredNorm() <= kFitTolerance * sum) {
      result.stop = FitStop::kConverged;
      break;
    }
    bool lowered = false;
    // The damping carries over between rounds, so a new round starts from what the last one found
    // workable.
    while (!lowered && damping <= kFitLargestDamping) {
      FitMatrix stacked(rowsNow + freeCount, freeCount);
      // The added rows keep the system at full rank even for dependent columns, and solving it by
      // QR avoids forming J^T J, which would square the condition number.
      stacked << scaled, std::sqrt(damping) * FitMatrix::Identity(freeCount, freeCount);
      FitVector rhs = FitVector::Zero(rowsNow + freeCount);
      rhs.head(rowsNow) = -at.residuals;
      const FitVector scaledStep = stacked.colPivHouseholderQr().solve(rhs);
      FitVector freeValues(freeCount);
      // The step is in scaled units: 0.5 in a column of norm 100 moves the parameter by 0.005.
      for (Eigen::Index k = 0; k < freeCount; ++k)
        freeValues(k) = p(result.free[static_cast<std::size_t>(k)]) + scaledStep(k) / norms(k);
      FitVector trial = WithFree(p, result.free, freeValues);
      if (Normalised(model, trial)) {
        const Extended trialSum = StackedResiduals(model, trial).squaredNorm();
        // Strictly lower, so a step that leaves chi^2 unchanged is refused and the inner loop
        // cannot go on accepting it.
        if (std::isfinite(trialSum) && trialSum < sum) {
          p = trial;
          sum = trialSum;
          lowered = true;
        }
      }
      // From 1e-3, one refusal gives 1e-2; if that step is taken, the next round starts at 1e-3
      // again.
      damping = lowered ? damping / 10 : damping * 10;
    }
    if (!lowered) {
      result.stop = FitStop::kDampingLimit;
      break;
    }
  }
  // A loop that ran out leaves the counter one past the limit.
  if (result.iterations > kFitIterations) result.iterations = kFitIterations;
  // Has to come before the last linearisation, so that values, chi^2 and covariance all belong to
  // the same point.
  if (model.finalForm) model.finalForm(p, result.start, model.parameters);
  // The covariance at the values reported (the final form predicts the
  // same, but its Jacobian is that of the reported parameters).
  at = Linearise(model, p, result.free);
  if (!at.jacobian.allFinite()) at.jacobian.setZero();
  Describe(model, p, at, options, result);
  return result;
}

Extended FittedValue(const FitResult& result, const std::string& name) {
  const int k = ParameterIndex(result.parameters, name);
  if (k < 0) StopRun(RunErrorCode::kRangeCheckError, "the fit has no parameter " + name);
  return result.parameters[static_cast<std::size_t>(k)].value;
}
