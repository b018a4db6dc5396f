#pragma once

#include <Eigen/Core>
#include <functional>
#include <string>
#include <vector>

#include "errors/residual_jacobian.hpp"
#include "platform/extended.hpp"

// A model for the local least-squares fit: named parameters, some of them
// held fixed, and one or more types of data, each with its residual
// function. Every residual is a normalised one, (observed - computed) / sigma,
// so that the sum of the squares of a data type is its chi^2 (weights
// 1 / sigma^2).
//
// An orbit model (OrbitFitModel) has the seven Campbell elements as its first
// parameters, in ElementIndex order (P, T, e, a, i, Node, omega); a combined
// model appends its own (K1, K2, V0) and adds a data type of velocities.

// All the parameters' values of a model, in the model's order.
using FitVector = Eigen::Matrix<Extended, Eigen::Dynamic, 1>;
using FitMatrix = Eigen::Matrix<Extended, Eigen::Dynamic, Eigen::Dynamic>;

struct FitParameter {
  std::string name;  // as errors --json names it: "P", "T", "e", "a", "i", "Node", "omega", "K1"
  std::string unit;  // "yr", "arcsec", "deg", "km/s", "" for e
  Extended value = 0;
  bool fixed = false;  // held at `value` by the fit
};

// One type of data (the positions of the measures, the velocities of one
// component).
struct FitDataType {
  std::string name;       // for outputs: "positions", "rv_primary", "rv_secondary"
  Eigen::Index size = 0;  // residuals it gives (2 per position, 1 per velocity)
  long measures = 0;      // measures they come from (n of the outputs)
  // True when the sigma of the residuals are absolute errors (the measures'
  // own), false when they are relative weights only.
  bool absoluteSigma = false;
  // The unit of the data ("arcsec", "km/s"): with relative weights the
  // residuals are in it, and their sum of squares in its square.
  std::string unit;
  // Writes the `size` normalised residuals at the parameters `values` (all
  // the model's parameters, fixed ones included) into `out`, which has
  // `size` rows. Any values may be asked for; a residual that cannot be
  // computed is written as a non-finite number, which the fit avoids.
  std::function<void(const FitVector& values, Eigen::Ref<FitVector> out)> residuals;
};

struct FitModel {
  std::vector<FitParameter> parameters;
  std::vector<FitDataType> data;
  // The step of the difference quotient of each parameter at `values`
  // (all parameters), in the parameter's unit, > 0.
  std::function<FitVector(const FitVector& values)> steps;
  // Which way the difference of parameter k (of value `value` and step
  // `step`) looks; empty: central for every parameter.
  std::function<DifferenceStencil(int k, Extended value, Extended step)> stencil;
  // Brings the values after a step into the model's own form (e >= 0,
  // a >= 0, say) without changing what they predict, and says whether they
  // are admissible (e < 1 and P > 0, say). It must leave fixed parameters
  // as they are; where that is impossible it returns false. Empty: every
  // value admissible as it stands.
  std::function<bool(FitVector& values, const std::vector<FitParameter>& parameters)> normalise;
  // The form of the converged values nearest the start (T within half a
  // period of the start's, Node and omega in [0, 360), ...), applied once
  // at the end; empty: none.
  std::function<void(FitVector& values, const FitVector& start,
                     const std::vector<FitParameter>& parameters)>
      finalForm;
};

// The values of a model's parameters as a vector, in order.
FitVector ParameterValues(const FitModel& model);

// Residuals of all the data types at `values`, stacked in the order of
// model.data (sum of the sizes rows).
FitVector StackedResiduals(const FitModel& model, const FitVector& values);

// The index of the parameter called `name` (exactly or in lower case), or
// -1.
int ParameterIndex(const std::vector<FitParameter>& parameters, const std::string& name);
