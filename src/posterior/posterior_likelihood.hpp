#pragma once

#include <memory>
#include <vector>

#include "geometry/orbit_elements.hpp"
#include "observations/observation_set.hpp"
#include "platform/extended.hpp"

// The likelihood of an orbit as a sum of terms, one per kind of data: the
// measures of positions now; another kind (radial velocities, say) joins
// as a further term of its own.
class LikelihoodTerm {
 public:
  virtual ~LikelihoodTerm() = default;
  // ln of the likelihood of the term's data for the orbit, up to a constant
  // that does not depend on the orbit; -infinity for an orbit the data
  // exclude or whose positions are not finite. Must allocate nothing: it is
  // called once for every move of the sampler, from several threads at once.
  //   record  the orbit as OrbitModel::record holds it (T relative to the
  //           epoch origin of the data)
  virtual Extended LogLikelihood(const OrbitElements& record) const = 0;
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
// (arcsec) ln L = -S / (2 s^2).
inline constexpr Extended kSmallestUnitWeightError = 1e-6L;  // arcsec

class MeasuresLikelihood final : public LikelihoodTerm {
 public:
  // set: copied; its measures in use count, with their weights.
  // unitWeightError: 0 for relative weights, else the absolute s (arcsec).
  explicit MeasuresLikelihood(const ObservationSet& set, Extended unitWeightError = 0);

  Extended LogLikelihood(const OrbitElements& record) const override;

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
