#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "combined/combined_masses.hpp"
#include "posterior/log_density.hpp"
#include "posterior/orbit_parameters.hpp"
#include "posterior/posterior_likelihood.hpp"
#include "posterior/posterior_priors.hpp"

// The posterior of an orbit: the priors of PosteriorPriors times the
// likelihood terms, in the coordinates of orbit_parameters.hpp (with the
// parallax as an eighth coordinate when its prior has an error above 0 and
// the pair is not double-lined, and K1, K2, V0 after them with velocities:
// Layout()).
class OrbitPosterior final : public LogDensity {
 public:
  // priors: bounds with periodMin < periodMax and axisMin < axisMax, all
  // above 0; a mass prior needs a parallax prior.
  explicit OrbitPosterior(const PosteriorPriors& priors);

  // Adds a likelihood term; the posterior multiplies them all.
  void AddTerm(std::shared_ptr<const LikelihoodTerm> term);

  int Dimension() const override { return layout_.dimension; }
  Extended LogDensityAt(const ParameterVector& u) const override;

  // Whether u lies within the bounds of the priors (e < 1, |cos i| <= 1,
  // the bounds of P and a, a parallax above 0).
  bool InSupport(const ParameterVector& u) const;

  // The parallax of u (mas): its coordinate, or the prior's value when the
  // parallax is fixed, or the orbital parallax of a double-lined pair;
  // nothing without a parallax prior (nor a double-lined pair, nor for K1 +
  // K2 or sin i of 0).
  std::optional<Extended> ParallaxOf(const ParameterVector& u) const;
  // The mass sum of u (solar masses), with a parallax.
  std::optional<Extended> MassSumOf(const ParameterVector& u) const;

  // The point the likelihood terms are evaluated at.
  ModelPoint PointOf(const ParameterVector& u) const;
  // The masses and distance of u with velocities (combine's formulas);
  // nothing without velocities, or where MassValuesOf gives nothing.
  std::optional<MassValues> MassesOf(const ParameterVector& u) const;

  const PosteriorPriors& Priors() const { return priors_; }
  const CoordinateLayout& Layout() const { return layout_; }
  bool ParallaxIsParameter() const { return parallaxIsParameter_; }

 private:
  PosteriorPriors priors_;
  bool parallaxIsParameter_ = false;
  CoordinateLayout layout_;
  Extended logPeriodMin_ = 0;
  Extended logPeriodMax_ = 0;
  Extended logAxisMin_ = 0;
  Extended logAxisMax_ = 0;
  std::vector<std::shared_ptr<const LikelihoodTerm>> terms_;
};
