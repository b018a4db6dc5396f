#pragma once

#include "platform/extended.hpp"
#include "posterior/orbit_parameters.hpp"

// A density the ensemble sampler draws from, known up to a constant.
class LogDensity {
 public:
  virtual ~LogDensity() = default;
  // The coordinates used, the first Dimension() of a ParameterVector.
  virtual int Dimension() const = 0;
  // ln of the density at u; -infinity outside its support. Called from
  // several threads at once; must allocate nothing.
  virtual Extended LogDensityAt(const ParameterVector& u) const = 0;
};
