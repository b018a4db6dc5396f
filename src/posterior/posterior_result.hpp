#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "errors/element_errors.hpp"
#include "platform/extended.hpp"
#include "posterior/posterior_priors.hpp"

// The posterior of an orbit as the sampler found it.

// The summary of one quantity over the samples.
struct QuantityPosterior {
  Extended median = 0;
  Extended p16 = 0;  // percentiles: 16 and 84 bound the 68 % interval,
  Extended p84 = 0;  // 2.5 and 97.5 the 95 % interval
  Extended p2_5 = 0;
  Extended p97_5 = 0;
  Extended maximumPosterior = 0;  // at the sample of highest posterior density
  // Integrated autocorrelation time of the quantity's chain, in steps.
  double autocorrelationTime = 0;
};

// Columns of a sample: the seven elements in ElementIndex order, then the
// mass sum (solar masses; 0 without a parallax), then with velocities K1,
// K2, V0 (km/s), the parallax (mas: the orbital one of a double-lined
// pair) and the masses of A and B (solar masses); 0 in those not used.
inline constexpr int kSampleMass = kElementCount;
inline constexpr int kSampleK1 = kElementCount + 1;
inline constexpr int kSampleK2 = kElementCount + 2;
inline constexpr int kSampleV0 = kElementCount + 3;
inline constexpr int kSampleParallax = kElementCount + 4;
inline constexpr int kSampleMassPrimary = kElementCount + 5;
inline constexpr int kSampleMassSecondary = kElementCount + 6;
inline constexpr int kSampleColumns = kElementCount + 7;
using PosteriorSample = std::array<double, kSampleColumns>;

// The quantities of a posterior with velocities, from kSampleK1 on: names
// (those of the JSON's `elements` and of the samples' CSV) and units.
inline constexpr int kVelocityQuantities = kSampleColumns - kSampleK1;
inline constexpr const char* kVelocityQuantityNames[kVelocityQuantities] = {
    "K1", "K2", "V0", "parallax", "mass_primary", "mass_secondary"};
inline constexpr const char* kVelocityQuantityUnits[kVelocityQuantities] = {
    "km/s", "km/s", "km/s", "mas", "Msun", "Msun"};

// What the velocities add to a posterior.
struct CombinedPosterior {
  bool doubleLined = true;
  // Per quantity of kVelocityQuantityNames: nothing for K2 of a single-
  // lined pair, for the parallax and masses of a single-lined pair without
  // a parallax.
  std::array<std::optional<QuantityPosterior>, kVelocityQuantities> quantities{};
  long velocities = 0;            // in the likelihood
  std::string timeScales;         // TimeScalesText of rv.txt
  Extended rvFloor = 0;           // km/s
  std::string positionWeighting;  // how the positions are weighed
};

// A posterior reaching the edge of a prior.
struct BoundFlag {
  int element = 0;     // kElementP, kElementA or kElementE
  bool upper = false;  // the upper bound (else the lower)
  Extended bound = 0;  // in the element's unit
  double share = 0;    // of the samples within the outermost 1 % of the range
};

struct PosteriorResult {
  // Per element, ElementIndex order: T as the periastron passage nearest the
  // run's T, Node and omega in the form nearest the run's (NearestForm).
  std::array<QuantityPosterior, kElementCount> elements{};
  std::optional<QuantityPosterior> mass;  // with a parallax (or a double-lined pair)
  std::optional<CombinedPosterior> combined;  // with velocities
  ElementVector maximumPosterior{};       // the orbit of highest posterior density
  ElementVector reference{};              // the run's orbit the walkers started at
  Extended referenceEpoch = 0;            // t0, calendar year: the mean anomaly's epoch
  PosteriorPriors priors;
  std::uint64_t seed = 0;

  // The chain.
  long samples = 0;  // stored: walkers x steps
  int walkers = 0;
  long steps = 0;  // per walker, after the burn-in
  long burn = 0;   // steps per walker discarded
  int threads = 0;
  double acceptance = 0;           // accepted share of the stored moves
  double autocorrelationTime = 0;  // the largest of the elements'
  double effectiveSamples = 0;     // samples / autocorrelationTime
  double seconds = 0;              // wall-clock time of the sampling
  // Steps per walker short of 50 autocorrelation times: how many times
  // longer the chain should be (> 1); nothing when it is long enough.
  std::optional<double> lengthen;

  std::vector<BoundFlag> boundFlags;
  // The period's 68 % interval wider than 20 % of its median on either
  // side in all (half its width above 0.2 of the median), as a grade below
  // B says.
  bool poorlyConstrained = false;

  // Every stored sample, step by step, walker by walker.
  std::vector<PosteriorSample> draws;
};

// A chain needs this many autocorrelation times per walker.
inline constexpr double kAutocorrelationTimesNeeded = 50;
