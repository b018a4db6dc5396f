#pragma once

#include <optional>

#include "fit/local_fit.hpp"
#include "pair/pair_info.hpp"
#include "platform/extended.hpp"

// The masses and the distance of a pair from a combined orbit.
//
// Double-lined (K1 and K2 fitted), P in years, K in km/s, a in arcsec:
//   a_AU = (K1 + K2) P sqrt(1 - e^2) / (2 pi 4.740470 sin i)
//   orbital parallax = a / a_AU   (mas: 1000 a / a_AU)
//   M_A + M_B = a_AU^3 / P^2,  M_A = (M_A + M_B) K2 / (K1 + K2),
//   M_B = (M_A + M_B) K1 / (K1 + K2)            (solar masses)
// Single-lined (K1 only) with a parallax: a_AU = a / parallax, and the
// primary's orbit a1_AU = K1 P sqrt(1 - e^2) / (2 pi 4.740470 sin i) gives
// M_B = (M_A + M_B) a1_AU / a_AU (the mass function with the visual orbit)
// and M_A = (M_A + M_B) - M_B.
// Each error is the square root of g^T C g, g the gradient of the quantity
// in the free parameters and C their covariance, so that the correlations
// of the elements enter; the parallax's error (single-lined) adds in
// quadrature.

// km/s in AU per year.
inline constexpr Extended kKilometresPerSecondInAuPerYear = 4.740470L;

struct ValueWithSigma {
  Extended value = 0;
  Extended sigma = 0;  // >= 0; +infinity when a parameter it needs is not determined
};

struct CombinedMasses {
  std::optional<ValueWithSigma> orbitalParallax;  // mas; double-lined only
  ValueWithSigma semiMajorAxisAu;                 // AU
  ValueWithSigma massSum;                         // solar masses
  ValueWithSigma massPrimary;
  ValueWithSigma massSecondary;
};

// The values alone of the formulas above, for one orbit (a sample of a
// posterior, say).
struct MassValues {
  std::optional<Extended> orbitalParallax;  // mas; double-lined only
  Extended semiMajorAxisAu = 0;             // AU
  Extended massSum = 0;                     // solar masses
  Extended massPrimary = 0;
  Extended massSecondary = 0;
};

//   P years, e, a arcsec, iDegrees, K1, K2 km/s (K2 used double-lined only),
//   parallax mas (used, and required, single-lined only)
// Returns nothing where MassesOfFit does.
std::optional<MassValues> MassValuesOf(Extended P, Extended e, Extended a, Extended iDegrees,
                                       Extended K1, Extended K2, bool doubleLined,
                                       std::optional<Extended> parallax);

// The masses of a fit of CombinedFitModel.
//   fit       the fit (values in the model's order, covariance of the free ones)
//   parallax  mas, used (and required) for a single-lined model only
// Returns nothing for a single-lined model without a parallax, and for
// values without a mass (sin i = 0, K1 + K2 <= 0).
std::optional<CombinedMasses> MassesOfFit(const FitResult& fit, bool doubleLined,
                                          const std::optional<Parallax>& parallax);
