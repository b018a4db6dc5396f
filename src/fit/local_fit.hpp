#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fit/fit_model.hpp"
#include "platform/extended.hpp"

// The local least-squares fit of a model from its start values
// (Levenberg-Marquardt), with the covariance of its free parameters.
//
// Each iteration takes the Jacobian of the normalised residuals with
// respect to the free parameters by difference quotients of the model's
// steps (central; the second-order one-sided quotient where the model's
// stencil says so), scales its columns to unit length and solves the
// damped problem min |J d + r|^2 + lambda |d|^2 by a QR decomposition of J
// stacked on sqrt(lambda) I. A step that lowers chi^2 is taken and lambda
// divided by 10; otherwise lambda is multiplied by 10 and the step solved
// again. A step the model does not admit (normalise) or that makes a
// residual non-finite is refused like one that raises chi^2.

inline constexpr int kFitIterations = 200;  // Jacobians at most
inline constexpr Extended kFitStartDamping = 1e-3L;
inline constexpr Extended kFitLargestDamping = 1e12L;
// Converged when the undamped (Gauss-Newton) step would lower chi^2 by at
// most this fraction of it (or chi^2 is 0).
inline constexpr Extended kFitTolerance = 1e-12L;

// Why the fit stopped.
enum class FitStop {
  kConverged,       // the Gauss-Newton step would lower chi^2 by at most kFitTolerance of it
  kIterationLimit,  // kFitIterations Jacobians without converging
  kDampingLimit,    // no step lowers chi^2, even damped by kFitLargestDamping
  kNotFinite,       // the residuals or their derivatives at the start are not finite
};

// A sentence for the stop: "converged", "stopped at the limit of 200
// iterations", ...
std::string FitStopText(FitStop stop);

struct FitOptions {
  // The sigma of the data are absolute: the covariance is (J^T J)^-1 as it
  // is. Otherwise it is scaled by the unit-weight variance chi^2 / nu.
  bool absoluteSigma = false;
};

// chi^2 of one data type at the fitted values.
struct FitDataChi2 {
  std::string name;            // FitDataType::name
  Extended chi2 = 0;           // sum of its squared normalised residuals
  Eigen::Index residuals = 0;  // its residuals
  long measures = 0;           // its measures (n)
  bool absoluteSigma = false;  // FitDataType::absoluteSigma
  std::string unit;            // FitDataType::unit
};

struct FitResult {
  std::vector<FitParameter> parameters;  // the model's, with the fitted values
  FitVector start;                       // the values it started from
  FitStop stop = FitStop::kNotFinite;
  int iterations = 0;  // Jacobians computed
  // Indices of the free parameters, in model order: the rows and columns of
  // `covariance` and `correlation`.
  std::vector<int> free;
  FitMatrix covariance;   // free x free, the parameters' units squared
  FitMatrix correlation;  // free x free; 0 off the diagonal of an undetermined one
  // Per parameter (all of them): the square root of its variance; 0 for a
  // fixed one, +infinity for one the data do not determine.
  std::vector<Extended> sigma;
  // Per parameter: false for a free one the data do not determine (it lies
  // in part in the null space of the Jacobian); true for fixed ones.
  std::vector<bool> determined;
  Extended chi2 = 0;                // of all data types
  long degreesOfFreedom = 0;        // nu = residuals - free parameters
  Extended unitWeightVariance = 0;  // chi^2 / nu (0 when nu <= 0)
  bool absoluteSigma = false;       // as asked: the covariance is not scaled
  Extended conditionNumber = 0;     // of J with unit columns; +infinity without full rank
  std::vector<FitDataChi2> chi2PerType;
};

// Fits the free parameters of the model from their values in it.
//   model    parameters (values as the start), data types, steps
//   options  whether the sigma are absolute
// Returns the fit; never a NaN in it. With stop kNotFinite the start
// values are returned with no covariance (free empty of rows). A model
// without free parameters gives its values, chi^2 and kConverged.
// Notes: stops the run with the data error when nu <= 0 and the sigma are
// not absolute (the unit-weight variance needs nu > 0), naming the numbers,
// and with the usage error when absolute sigma are asked for and a data
// type has relative ones only, naming it.
FitResult FitLocal(const FitModel& model, const FitOptions& options = {});

// The fitted value of the parameter called `name` (exactly or in lower
// case); stops with the range check error for a name the result lacks.
Extended FittedValue(const FitResult& result, const std::string& name);
