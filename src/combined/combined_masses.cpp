/*
 * Derives the size of the orbit, the masses and, for a double-lined pair, the distance from the
 * orbit's elements and velocity amplitudes. MassesOfFit builds each quantity together with the
 * gradient of its logarithm, scales that by the value and hands it to Propagated, which combines
 * it with the fit's covariance into a sigma. MassValuesOf computes the same values without errors,
 * so a change to a formula or a guard in one has to be made in the other.
 */
#include "combined/combined_masses.hpp"

#include <cmath>
#include <limits>

#include "combined/combined_model.hpp"
#include "numeric/constants.hpp"

namespace {

constexpr Extended kDegree = kPi / 180;

// The gradient of a quantity in all the model's parameters, and in the
// parallax (single-lined).
struct Gradient {
  FitVector parameters;
  Extended parallax = 0;
};

// Sums g^T C g over the free parameters only, so a fixed parameter adds no error. The covariance
// is indexed by position among the free parameters, the gradient by position in the model;
// fit.free leads from the first to the second.
ValueWithSigma Propagated(Extended value, const Gradient& g, const FitResult& fit,
                          Extended parallaxSigma) {
  Extended variance = 0;
  for (std::size_t r = 0; r < fit.free.size(); ++r) {
    const Extended gr = g.parameters(fit.free[r]);
    // Skipping a zero gradient comes before the test for undetermined parameters, so that one the
    // quantity does not depend on cannot make its sigma infinite.
    if (gr == 0) continue;
    if (!fit.determined[static_cast<std::size_t>(fit.free[r])])
      return {value, std::numeric_limits<Extended>::infinity()};
    for (std::size_t c = 0; c < fit.free.size(); ++c)
      variance += gr * fit.covariance(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(c)) *
                  g.parameters(fit.free[c]);
  }
  variance += g.parallax * g.parallax * parallaxSigma * parallaxSigma;
  // Rounding can leave a variance that should be 0 slightly negative, and its square root would be
  // NaN.
  return {value, std::sqrt(std::max<Extended>(variance, 0))};
}

FitVector ValuesOf(const FitResult& fit) {
  FitVector v(static_cast<Eigen::Index>(fit.parameters.size()));
  for (std::size_t k = 0; k < fit.parameters.size(); ++k)
    v(static_cast<Eigen::Index>(k)) = fit.parameters[k].value;
  return v;
}

// ln of K P sqrt(1 - e^2) / (2 pi 4.740470 sin i) and its gradient with
// respect to P, e and i (the K part is the caller's).
struct ProjectedOrbit {
  Extended au = 0;
  Gradient logGradient;
};

// For e = 0.6 the gradient in e is -0.6 / 0.64 = -0.9375. The elements hold the inclination in
// degrees, so its derivative carries the factor kDegree. K enters only the value, and the caller
// adds its part of the gradient.
ProjectedOrbit OrbitInAu(const FitVector& v, Extended K) {
  ProjectedOrbit o;
  const Extended P = v(kElementP);
  const Extended e = v(kElementE);
  const Extended i = v(kElementI) * kDegree;
  o.au = K * P * std::sqrt(1 - e * e) / (kTwoPi * kKilometresPerSecondInAuPerYear * std::sin(i));
  o.logGradient.parameters = FitVector::Zero(v.size());
  o.logGradient.parameters(kElementP) = 1 / P;
  o.logGradient.parameters(kElementE) = -e / (1 - e * e);
  o.logGradient.parameters(kElementI) = -kDegree * std::cos(i) / std::sin(i);
  return o;
}

Gradient Scaled(const Gradient& g, Extended factor) {
  return {g.parameters * factor, g.parallax * factor};
}

// With bFactor -1 this is the gradient of a difference or, for logarithms, of a quotient.
Gradient Sum(const Gradient& a, const Gradient& b, Extended bFactor = 1) {
  return {a.parameters + b.parameters * bFactor, a.parallax + b.parallax * bFactor};
}

}  // namespace

std::optional<MassValues> MassValuesOf(Extended P, Extended e, Extended a, Extended iDegrees,
                                       Extended K1, Extended K2, bool doubleLined,
                                       std::optional<Extended> parallax) {
  if (!doubleLined && !parallax) return std::nullopt;
  if (!doubleLined) K2 = 0;
  const Extended sinI = std::sin(iDegrees * kDegree);
  // Written as negated comparisons so that a NaN also ends here with no result.
  if (!(std::fabs(sinI) > 0) || !(K1 + K2 > 0) || !(P > 0) || !(a > 0)) return std::nullopt;
  auto orbitInAu = [&](Extended K) {
    return K * P * std::sqrt(1 - e * e) / (kTwoPi * kKilometresPerSecondInAuPerYear * sinI);
  };
  MassValues m;
  if (doubleLined) {
    m.semiMajorAxisAu = orbitInAu(K1 + K2);
    m.orbitalParallax = 1000 * a / m.semiMajorAxisAu;
  } else {
    m.semiMajorAxisAu = 1000 * a / *parallax;
  }
  const Extended au = m.semiMajorAxisAu;
  m.massSum = au * au * au / (P * P);
  // With a_AU = 2 and P = 2 the mass sum is 8 / 4 = 2. K1 = 10 and K2 = 30 give the secondary a
  // share of 0.25, hence masses of 1.5 for A and 0.5 for B: the faster component is the lighter
  // one.
  const Extended share = doubleLined ? K1 / (K1 + K2) : orbitInAu(K1) / au;
  m.massSecondary = m.massSum * share;
  m.massPrimary = m.massSum - m.massSecondary;
  return m;
}

std::optional<CombinedMasses> MassesOfFit(const FitResult& fit, bool doubleLined,
                                          const std::optional<Parallax>& parallax) {
  const FitVector v = ValuesOf(fit);
  if (!doubleLined && !parallax) return std::nullopt;
  const Extended P = v(kElementP);
  const Extended a = v(kElementA);
  const Extended K1 = v(kParameterK1);
  const Extended K2 = doubleLined ? v(kParameterK2) : 0;
  const Extended sinI = std::sin(v(kElementI) * kDegree);
  if (!(std::fabs(sinI) > 0) || !(K1 + K2 > 0) || !(P > 0) || !(a > 0)) return std::nullopt;

  CombinedMasses masses;
  // Every quantity is a product of powers: its gradient is its value times
  // that of its logarithm.
  Gradient logAu;
  Extended au = 0;
  Extended parallaxSigma = 0;
  if (doubleLined) {
    ProjectedOrbit o = OrbitInAu(v, K1 + K2);
    au = o.au;
    logAu = o.logGradient;
    // The logarithm of K1 + K2 has the same derivative in both amplitudes.
    logAu.parameters(kParameterK1) = 1 / (K1 + K2);
    logAu.parameters(kParameterK2) = 1 / (K1 + K2);
    // The orbital parallax is 1000 a / a_AU, so its logarithm takes the gradient of a_AU with the
    // sign turned, plus 1 / a for the angular size.
    Gradient logParallax = Scaled(logAu, -1);
    logParallax.parameters(kElementA) += 1 / a;
    const Extended plx = 1000 * a / au;
    masses.orbitalParallax = Propagated(plx, Scaled(logParallax, plx), fit, 0);
  } else {
    au = 1000 * a / parallax->value;
    logAu.parameters = FitVector::Zero(v.size());
    logAu.parameters(kElementA) = 1 / a;
    logAu.parallax = -1 / parallax->value;
    // A parallax given without an error counts as exact, and the sigmas then hold the fit's errors
    // alone.
    parallaxSigma = parallax->error.value_or(0);
  }
  masses.semiMajorAxisAu = Propagated(au, Scaled(logAu, au), fit, parallaxSigma);

  Gradient logSum = Scaled(logAu, 3);
  // From a_AU^3 / P^2. In a double-lined pair a_AU itself grows with P, so the net power of P is 3
  // - 2 = 1.
  logSum.parameters(kElementP) -= 2 / P;
  const Extended sum = au * au * au / (P * P);
  masses.massSum = Propagated(sum, Scaled(logSum, sum), fit, parallaxSigma);

  // The secondary's share of the mass: K1 / (K1 + K2), or a1 / a.
  Gradient logShare;
  Extended share = 0;
  if (doubleLined) {
    share = K1 / (K1 + K2);
    logShare.parameters = FitVector::Zero(v.size());
    // For K1 = 30 and K2 = 60 the share is 1/3 and this derivative is 1/30 - 1/90 = 1/45.
    logShare.parameters(kParameterK1) = 1 / K1 - 1 / (K1 + K2);
    logShare.parameters(kParameterK2) = -1 / (K1 + K2);
  } else {
    const ProjectedOrbit a1 = OrbitInAu(v, K1);
    share = a1.au / au;
    // The logarithm of a1 / a. The parallax stays in the gradient through a alone, since a1 comes
    // from the velocities.
    logShare = Sum(a1.logGradient, logAu, -1);
    logShare.parameters(kParameterK1) += 1 / K1;
  }
  const Gradient secondary = Scaled(Sum(logSum, logShare), sum * share);
  masses.massSecondary = Propagated(sum * share, secondary, fit, parallaxSigma);
  // The primary's gradient is that of the sum less that of the secondary, so errors common to both
  // partly cancel. Combining their two sigmas in quadrature would miss that correlation.
  masses.massPrimary =
      Propagated(sum - sum * share, Sum(Scaled(logSum, sum), secondary, -1), fit, parallaxSigma);
  return masses;
}
