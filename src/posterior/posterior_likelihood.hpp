#pragma once

#include <memory>
#include <vector>

#include "geometry/orbit_elements.hpp"
#include "observations/observation_set.hpp"
#include "platform/extended.hpp"

// The likelihood of an orbit as a sum of terms, one per kind of data: the
// measures of positions, the radial velocities (VelocityLikelihood).

// What a term is evaluated at: the orbit, and the velocity parameters when
// the posterior has them (0 otherwise).
struct ModelPoint {
  OrbitElements record;  // as OrbitModel::record holds it (T relative to
                         // the epoch origin of the data)
  Extended K1 = 0;       // km/s
  Extended K2 = 0;       // km/s; 0 for a single-lined pair
  Extended V0 = 0;       // km/s
};

class LikelihoodTerm {
 public:
  virtual ~LikelihoodTerm() = default;
  // ln of the likelihood of the term's data for the orbit, up to a constant
  // that does not depend on the orbit; -infinity for an orbit the data
  // exclude or whose positions are not finite. Must allocate nothing: it is
  // called once for every move of the sampler, from several threads at once.
  virtual Extended LogLikelihood(const ModelPoint& point) const = 0;
};

// The measures of a run, with the residuals of the run's report (ResidualOf,
// weights k w, the measures in use only; those of `errors`):
//   S = sum over the measures in use of (k w)^2 (dRho^2 + arc^2),
// N = 2n residuals. With relative weights the error of unit weight s is a
// parameter with prior p(s) ~ 1/s, integrated out exactly:
//   L = integral s^-N exp(-S / 2 s^2) ds / s  ~  S^(-N/2),
// so ln L = -(N/2) ln S. That grows without bound where an orbit runs
// through measures without noise (synthetic ones: S -> 0), so S is taken
// as S + N s0^2 with s0 = kSmallestUnitWeightError: for S near 0 the
// likelihood is then that of errors of s0, and for any real measures
// (S >> N s0^2) it is unchanged. With an absolute error of unit weight s
// (arcsec) ln L = -S / (2 s^2). With an absolute sigma per measure (the
// weight tables' sigma, as `combine` weighs positions) the weights are
// 1 / sigma and s = 1.
inline constexpr Extended kSmallestUnitWeightError = 1e-6L;  // arcsec

class MeasuresLikelihood final : public LikelihoodTerm {
 public:
  // set: copied; its measures in use count, with their weights.
  // unitWeightError: 0 for relative weights, else the absolute s (arcsec).
  explicit MeasuresLikelihood(const ObservationSet& set, Extended unitWeightError = 0);
  // sigma: arcsec, one per measure of the set (element i - 1 for measure i),
  // each of those in use above 0.
  MeasuresLikelihood(const ObservationSet& set, const std::vector<Extended>& sigma);

  Extended LogLikelihood(const ModelPoint& point) const override;

  // S of the orbit (arcsec^2); +infinity for positions that are not finite.
  Extended SumOfSquares(const OrbitElements& record) const;
  long Residuals() const { return 2 * static_cast<long>(measures_.size()); }

 private:
  struct Measure {
    long index = 0;       // in the set, from 1
    Extended weight = 0;  // k w
  };
  std::shared_ptr<const ObservationSet> set_;
  std::vector<Measure> measures_;
  Extended unitWeightError_ = 0;
};
