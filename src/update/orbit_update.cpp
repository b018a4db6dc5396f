/*
 * Compares a published orbit with the one fitted from it: residuals against the old elements, a
 * local fit starting there, residuals against the new elements, then the change of each parameter
 * and the warnings drawn from those changes. UpdateOrbit runs these steps in order, and
 * UpdateFlags comes last because it reads the finished list of changes. The element constants
 * index both the element vector and the list of changes, so the fit has to keep its parameters in
 * that order.
 */
#include "update/orbit_update.hpp"

#include <cmath>

#include "fit/orbit_fit_model.hpp"
#include "pair/orbit_model.hpp"
#include "platform/number_format.hpp"

namespace {

// An angle difference into (-180, 180].
Extended ReducedDegrees(Extended d) { return d - 360 * std::ceil(d / 360 - 0.5L); }

std::string Shown(Extended x) { return FormatTrimmedFixed(x, 4); }

}  // namespace

std::vector<std::string> UpdateFlags(const std::vector<ElementChange>& changes, FitStop stop) {
  std::vector<std::string> flags;
  if (stop != FitStop::kConverged) flags.push_back("the fit " + FitStopText(stop));
  const ElementChange& e = changes[kElementE];
  if (!e.fixed) {
    // The margin is the larger of the fixed bound and the sigma. With sigma 0.02, e = 0.015 is
    // flagged at 0; with an infinite sigma the margin falls back to 0.001, as otherwise every
    // eccentricity would be flagged.
    const Extended margin =
        std::max(kEccentricityBoundMargin, std::isfinite(e.sigma) ? e.sigma : 0);
    if (e.after < margin)
      flags.push_back("e = " + Shown(e.after) + " is at its bound 0 (within " + Shown(margin) +
                      "): the orbit is circular within its errors; consider --fix e=0,omega=0");
    if (1 - e.after < margin)
      flags.push_back("e = " + Shown(e.after) + " is at its bound 1 (within " + Shown(margin) +
                      ")");
  }
  const ElementChange& i = changes[kElementI];
  // The product is negative only when the two values lie on opposite sides of 90: 85 to 97 gives
  // -5 * 7 = -35. A value of exactly 90 gives 0 and no flag.
  if ((i.before - 90) * (i.after - 90) < 0)
    flags.push_back("i crosses 90 deg (" + Shown(i.before) + " -> " + Shown(i.after) +
                    "): the sense of the motion on the sky is reversed");
  for (int k : {kElementNode, kElementOmega}) {
    const ElementChange& c = changes[static_cast<std::size_t>(k)];
    // The change is already reduced, so 10 to 200 arrives as -170, which is 10 from half a turn
    // and is flagged. A change of exactly 150 is not, since the comparison is strict.
    if (std::fabs(std::fabs(c.change) - 180) < kHalfTurnTolerance)
      flags.push_back(c.name + " jumps by " + Shown(c.change) + " deg, about half a turn (" +
                      Shown(c.before) + " -> " + Shown(c.after) + ")");
  }
  for (const ElementChange& c : changes)
    if (c.changeInSigma && std::fabs(*c.changeInSigma) > kLargeChangeInSigma)
      flags.push_back(c.name + " changes by " + FormatTrimmedFixed(*c.changeInSigma, 1) +
                      " sigma (" + Shown(c.before) + " -> " + Shown(c.after) + ")");
  return flags;
}

OrbitResiduals ResidualsOfOrbit(const ObservationSet& set, const ElementVector& elements) {
  OrbitResiduals result;
  result.residuals =
      ComputeResiduals(MakeOrbitModel(ReportElementsOf(elements), set.epochOrigin), set);
  Extended sum = 0;
  // Excluded measures keep their residuals in the result but do not enter the rms. One measure in
  // use with dRho 0.003 and arc 0.004 gives 0.005.
  for (const MeasureResidual& m : result.residuals.measures)
    if (m.inUse) sum += m.residual.dRho * m.residual.dRho + m.residual.arc * m.residual.arc;
  const long n = result.residuals.inUseCount;
  result.rms = n > 0 ? std::sqrt(sum / static_cast<Extended>(n)) : 0;
  return result;
}

OrbitUpdate UpdateOrbit(const ObservationSet& set, const std::vector<Extended>& sigma,
                        const FitStart& published, const std::vector<FixedValue>& fixed,
                        const FitOptions& options) {
  OrbitUpdate u;
  u.published = published;
  // Taken before any fixed values are applied, so these residuals belong to the orbit as
  // published.
  u.before = ResidualsOfOrbit(set, published.elements);
  FitModel model = OrbitFitModel(published.elements);
  model.data.push_back(PositionData(set, sigma));
  ApplyFixedValues(model, fixed);
  u.fit = FitLocal(model, options);
  u.after = ResidualsOfOrbit(set, FittedElements(u.fit));
  for (std::size_t k = 0; k < u.fit.parameters.size(); ++k) {
    const FitParameter& p = u.fit.parameters[k];
    ElementChange c;
    c.name = p.name;
    c.unit = p.unit;
    // The elements are compared with the published values even when --fix holds them elsewhere.
    // Parameters beyond the elements have no published value, so the fit's start stands in.
    c.before =
        k < kElementCount ? published.elements[k] : u.fit.start(static_cast<Eigen::Index>(k));
    c.after = p.value;
    c.change = c.after - c.before;
    if (k == kElementNode || k == kElementOmega) c.change = ReducedDegrees(c.change);
    c.fixed = p.fixed;
    c.sigma = u.fit.sigma[k];
    // The test for a finite, positive sigma prevents a division by zero and a misleading change of
    // 0 sigma for an undetermined parameter.
    if (!p.fixed && std::isfinite(c.sigma) && c.sigma > 0) c.changeInSigma = c.change / c.sigma;
    u.changes.push_back(c);
  }
  u.flags = UpdateFlags(u.changes, u.fit.stop);
  return u;
}
