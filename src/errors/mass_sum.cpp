/*
 * Computes the mass sum of a pair and carries the errors of a, P and the parallax through to it.
 * MassSumOf takes the value from MassOf and then forms the relative error to first order.
 */
#include "errors/mass_sum.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr Extended kMasPerArcsec = 1000;

}  // namespace

Extended MassOf(Extended a, Extended P, Extended parallax) {
  // An axis of 1 arcsec at a parallax of 100 mas is 1 / 0.1 = 10 astronomical units; with P = 10
  // years the mass is 1000 / 100 = 10 solar masses.
  const Extended distanceAxis = a / (parallax / kMasPerArcsec);  // astronomical units
  return distanceAxis * distanceAxis * distanceAxis / (P * P);
}

MassSum MassSumOf(const ElementVector& values, const ElementMatrix& covariance,
                  const ElementVector& sigma, const Parallax& parallax) {
  MassSum m;
  m.parallax = parallax;
  const Extended a = values[kElementA];
  const Extended P = values[kElementP];
  m.value = MassOf(a, P, parallax.value);
  if (!std::isfinite(sigma[kElementA]) || !std::isfinite(sigma[kElementP])) {
    // Returning here keeps the infinities out of the form below, where they could cancel to a NaN.
    m.error = sigma[kElementA] + sigma[kElementP];  // +infinity
    return m;
  }
  // M goes as a^3 P^-2 parallax^-3, so the relative errors enter with the factors 3, -2 and -3:
  // squared they give 9, 4 and 9, and the cross term of a and P is 2 * 3 * -2 = -12.
  const Extended relA = sigma[kElementA] / a;
  const Extended relP = sigma[kElementP] / P;
  const Extended relParallax = parallax.error.value_or(0) / parallax.value;
  // The form is positive semi-definite; rounding may take a perfectly
  // correlated a and P a hair below 0.
  const Extended relative2 = 9 * relA * relA + 4 * relP * relP -
                             12 * covariance[kElementA][kElementP] / (a * P) +
                             9 * relParallax * relParallax;
  m.error = std::fabs(m.value) * std::sqrt(std::max<Extended>(relative2, 0));
  return m;
}
