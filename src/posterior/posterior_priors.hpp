#pragma once

#include <optional>
#include <string>

#include "platform/extended.hpp"

// The priors of the posterior of an orbit.
//   P      ln P uniform in [periodMin, periodMax]
//   a      ln a uniform in [axisMin, axisMax]
//   e      uniform in [0, 1)
//   i      cos i uniform in [-1, 1]
//   Node, omega  uniform
//   M0     the mean anomaly at the reference epoch (the mean epoch of the
//          measures) uniform; T follows from it
//   s      the error of unit weight of the relative weights, p(s) ~ 1/s
//          (integrated out: see MeasuresLikelihood)
// and, when given, Gaussian priors on the parallax (mas, truncated at 0)
// and on the mass sum (solar masses). With radial velocities (rv.txt):
//   K1, K2 uniform in [0, semiAmplitudeMax] km/s (no K2 single-lined)
//   V0     uniform in [-systemicMax, systemicMax] km/s
// and for a double-lined pair the parallax is the orbital one (a prior on
// it, when given, is a Gaussian on that).

inline constexpr Extended kDefaultPeriodMin = 0.1L;       // years
inline constexpr Extended kDefaultPeriodMax = 100000.0L;  // years
inline constexpr Extended kDefaultAxisMin = 0.0001L;      // arcsec
inline constexpr Extended kDefaultAxisMax = 100.0L;       // arcsec

struct GaussianPrior {
  Extended value = 0;
  Extended error = 0;  // >= 0; 0: the value is taken as exact
};

inline constexpr Extended kDefaultSemiAmplitudeMax = 1000.0L;  // km/s
inline constexpr Extended kDefaultSystemicMax = 1000.0L;       // km/s

struct VelocityPriors {
  bool doubleLined = true;
  Extended semiAmplitudeMax = kDefaultSemiAmplitudeMax;
  Extended systemicMax = kDefaultSystemicMax;
};

struct PosteriorPriors {
  Extended periodMin = kDefaultPeriodMin;
  Extended periodMax = kDefaultPeriodMax;
  Extended axisMin = kDefaultAxisMin;
  Extended axisMax = kDefaultAxisMax;
  std::optional<GaussianPrior> parallax;  // mas
  std::optional<GaussianPrior> mass;      // solar masses; needs a parallax
  std::optional<VelocityPriors> velocities;  // with rv.txt
  // The positions weigh by relative weights, with s a parameter (else by
  // absolute sigma).
  bool relativeWeights = true;
};

// The form of a --prior option, for messages.
inline constexpr const char* kPriorForm =
    "a prior is parallax=MAS+-ERR (the error 0 or more) or mass=MSUN+-ERR (the error above 0), "
    "the value above 0, \"±\" for \"+-\" too";

// Adds the prior of `text` ("parallax=33.0+-1.2", "mass=1.4±0.2"; the
// parallax's error optional, 0 when left out) to `priors`. Returns false, changing nothing, for any
// other text.
bool AddPriorText(const std::string& text, PosteriorPriors& priors);

// The priors as lines for the listing, each ending with a line feed.
std::string PriorLines(const PosteriorPriors& priors);
