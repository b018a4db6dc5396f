#pragma once

#include "errors/element_vector.hpp"
#include "pair/pair_info.hpp"

// The mass sum of a pair from its orbit and a parallax.
struct MassSum {
  Parallax parallax;   // mas, with its error when known
  Extended value = 0;  // M = (a / parallax)^3 / P^2, solar masses (parallax in arcsec)
  Extended error = 0;  // solar masses, from the covariance of a and P and the parallax error
};

// The mass sum of a visual pair by Kepler's third law,
//   M = (a / parallax)^3 / P^2   solar masses (a and the parallax in arcsec, P in years),
// and its error from the covariance of a and P and the parallax error:
//   (sigma_M / M)^2 = 9 (sigma_a / a)^2 + 4 (sigma_P / P)^2
//                     - 12 cov(a, P) / (a P) + 9 (sigma_parallax / parallax)^2.

// The mass sum for the elements.
//   a         semi-major axis, arcsec
//   P         period, years, != 0
//   parallax  mas, > 0
Extended MassOf(Extended a, Extended P, Extended parallax);

// The mass sum and its error.
//   values      the elements, ElementIndex order (a > 0, P > 0)
//   covariance  their covariance (cov(a, P) is read)
//   sigma       their errors; an a or P not determined (+infinity) gives
//               an infinite error
//   parallax    mas, > 0, with its error (none: 0)
// Returns the mass and its error in solar masses (the error never below 0).
MassSum MassSumOf(const ElementVector& values, const ElementMatrix& covariance,
                  const ElementVector& sigma, const Parallax& parallax);
