#pragma once

#include <vector>

#include "pair/velocity_file.hpp"
#include "platform/extended.hpp"
#include "posterior/posterior_likelihood.hpp"

// The radial velocities of rv.txt as a term of the likelihood, with the
// residuals and sigma of `combine`: for each velocity of A (and of B, for a
// double-lined pair)
//   r = (V - V_model) / sigma,  V_model = V0 + K1 g (A), V0 - K2 g (B),
// g the phase factor of VelocityPhaseFactor at the velocity's epoch, sigma
// the line's sigma with the floor added in quadrature; ln L = -sum r^2 / 2.
class VelocityLikelihood final : public LikelihoodTerm {
 public:
  //   velocities  rv.txt's
  //   epochOrigin the measures' epoch origin (Besselian year): the records
  //               the term is evaluated at count T from it
  //   floor       km/s, >= 0
  //   doubleLined whether B's velocities are taken (K2 a parameter)
  // Stops as VelocityData does: a velocity of sigma 0 (with the floor), B's
  // velocities for a single-lined model.
  VelocityLikelihood(const VelocityFile& velocities, Extended epochOrigin, Extended floor,
                     bool doubleLined);

  Extended LogLikelihood(const ModelPoint& point) const override;

  long Velocities() const { return static_cast<long>(points_.size()); }

 private:
  struct Point {
    Extended epoch = 0;  // years from the epoch origin
    Extended velocity = 0;
    Extended inverseSigma = 0;
    VelocityComponent component = VelocityComponent::kPrimary;
  };
  std::vector<Point> points_;
};
