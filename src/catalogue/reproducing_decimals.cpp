#include "catalogue/reproducing_decimals.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pair/orbit_model.hpp"

namespace {

constexpr Extended kEpochStep = 0.25L;
// The step of the numerical derivative, relative to the element's size (or
// absolute for an element near 0), small against any rounding that matters
// and large against the positions' own rounding.
constexpr Extended kRelativeStep = 1e-7L;
constexpr int kMostDecimals = 12;

std::vector<SkyPosition> Positions(const ReportElements& elements) {
  const OrbitModel model = MakeOrbitModel(elements, elements.T);
  std::vector<SkyPosition> positions;
  for (Extended t = kReproducedFrom; t <= kReproducedTo + kEpochStep / 2; t += kEpochStep)
    positions.push_back(PositionAtEpoch(model, t));
  return positions;
}

}  // namespace

std::array<int, kElementCount> ReproducingDecimals(const ReportElements& elements) {
  const std::vector<SkyPosition> base = Positions(elements);
  const ElementVector values = ElementVectorOf(elements);
  std::array<int, kElementCount> decimals{};
  for (int k = 0; k < kElementCount; ++k) {
    ElementVector moved = values;
    const Extended step = kRelativeStep * std::max(std::fabs(values[k]), Extended{1});
    moved[k] += step;
    const std::vector<SkyPosition> shifted = Positions(ReportElementsOf(moved));
    // The largest change of theta and rho per unit of the element.
    Extended thetaRate = 0;
    Extended rhoRate = 0;
    for (std::size_t n = 0; n < base.size(); ++n) {
      const Extended dTheta = std::remainder(shifted[n].theta - base[n].theta, Extended{360});
      thetaRate = std::max(thetaRate, std::fabs(dTheta) / step);
      rhoRate = std::max(rhoRate, std::fabs(shifted[n].rho - base[n].rho) / step);
    }
    // Rounding moves the element by at most half a unit of its last place.
    Extended unit = HUGE_VALL;
    if (thetaRate > 0) unit = std::min(unit, 2 * kReproducedTheta / kElementCount / thetaRate);
    if (rhoRate > 0) unit = std::min(unit, 2 * kReproducedRho / kElementCount / rhoRate);
    decimals[k] =
        std::isfinite(unit) ? std::clamp(static_cast<int>(std::ceil(-std::log10(unit))), 0,
                                         kMostDecimals)
                            : 0;
  }
  return decimals;
}
