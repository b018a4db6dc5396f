#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/extended.hpp"

// The dynamical parallax of a visual pair: the parallax at which the mass
// sum of Kepler's third law,
//   M_A + M_B = (a / parallax)^3 / P^2   (a and the parallax in arcsec, P in years),
// equals the sum of the masses that a mass-luminosity relation gives the
// two stars at that parallax:
//   log10 M = intercept + slope M_bol,
//   M_bol   = m + 5 + 5 log10(parallax) - BC.
// Sign of BC: counted positive when the star is brighter bolometrically
// than in the band of m, M_bol = M - BC (the opposite sign of the usual
// BC_V = M_bol - M_V; for a G2 dwarf BC = 0.06 here).
//
// The iteration: from starting masses, the parallax of their sum, the
// absolute bolometric magnitudes at that parallax, the masses of the
// relation; again, until neither mass changes by kDynamicalMassTolerance
// of itself, at most kDynamicalParallaxSteps times. Each
// step moves the logarithm of the mass sum by about -5 slope / 3 of its
// distance from the fixed point, so the iteration converges when
// |5 slope / 3| < 1 (slope = -0.112: by a factor 0.19 a step).

// The relation log10 M = intercept + slope M_bol (M in solar masses).
struct MassLuminosityRelation {
  Extended intercept = 0;
  Extended slope = 0;
  std::string name;  // for the output
};

// The default relation, log10 M = 0.58 - 0.112 M_bol: a linear fit to the
// main-sequence masses and luminosities of visual binaries, the form in
// which dynamical parallaxes are commonly computed; valid for dwarfs of
// about 0.5 to 2 solar masses. Other relations are given with
// --mass-luminosity A,B.
inline const MassLuminosityRelation kDefaultMassLuminosity{
    0.58L, -0.112L, "log M = 0.58 - 0.112 M_bol (main-sequence dwarfs)"};

// The masses stop the iteration when neither changes by this fraction of
// itself in a step (for masses of about 1 solar mass, by 1e-12 solar
// masses; relative, so that masses that run off to 0 in a divergent
// iteration do not look settled). A change below 1e-6 solar masses would
// leave the parallax some 4e-5 mas from the fixed point; this tolerance
// leaves it within 1e-9 mas.
inline constexpr Extended kDynamicalMassTolerance = 1e-12L;
// The change of the masses that the output reports as first reached, for
// the reader (solar masses).
inline constexpr Extended kDynamicalMassReportedTolerance = 1e-6L;
inline constexpr int kDynamicalParallaxSteps = 100;

struct DynamicalParallaxInput {
  Extended P = 0;                                   // years, > 0
  Extended a = 0;                                   // arcsec, > 0
  std::array<Extended, 2> magnitudes{};             // apparent, of A and B
  std::array<Extended, 2> bolometricCorrections{};  // mag, the sign above
  MassLuminosityRelation relation = kDefaultMassLuminosity;
  std::array<Extended, 2> startMasses{1, 1};  // solar masses, > 0
};

struct DynamicalParallax {
  Extended parallax = 0;                           // mas
  std::array<Extended, 2> masses{};                // solar masses, of A and B
  std::array<Extended, 2> bolometricMagnitudes{};  // absolute, at the parallax
  int steps = 0;                                   // iterations made
  int stepsToReportedTolerance = 0;                // the first at which the change was below 1e-6
  // The parallax's error from those of a and P, when given: by the closed
  // form's derivatives, d ln parallax = (3 d ln a - 2 d ln P) / (3 + 5 slope).
  std::optional<Extended> parallaxError;  // mas
};

// Iterates to the dynamical parallax.
// Stops the run with the data error when P or a is not above 0 or a start
// mass not above 0, and when the masses still change by
// kDynamicalMassTolerance of themselves after kDynamicalParallaxSteps
// steps (or become 0 or non-finite), naming the steps, the last masses and
// the relation.
DynamicalParallax ComputeDynamicalParallax(const DynamicalParallaxInput& input);

// The same with the error of the parallax from the covariance of a and P
// (years and arcsec squared).
DynamicalParallax ComputeDynamicalParallax(const DynamicalParallaxInput& input, Extended varianceA,
                                           Extended varianceP, Extended covarianceAP);

// The closed form of the fixed point for a relation of this form (a power
// law of the luminosity): the masses are K_i parallax^(5 slope) with
// K_i = 10^(intercept + slope (m_i + 5 - BC_i)), so that
//   parallax = (a^3 / (P^2 (K_A + K_B)))^(1 / (3 + 5 slope))   arcsec.
// Returns mas; the relation must have 3 + 5 slope != 0.
Extended ClosedFormDynamicalParallax(const DynamicalParallaxInput& input);
