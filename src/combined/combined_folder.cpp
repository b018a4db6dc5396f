/*
 * Gathers what a combined orbit is fitted to and shapes it into the inputs of the fit.
 * ReadCombinedFolder reads the velocities, the measures, their sigmas and the pair's data, and
 * marks the measures too uncertain to use. CombinedInputsOf then adds the start orbit and fills in
 * K1, K2 and V0 from the velocities where the caller names none.
 */
#include "combined/combined_folder.hpp"

#include <algorithm>

#include "platform/run_error.hpp"

namespace {

// Half the range and the mean of a component's velocities, for a start
// that gives no K or V0.
struct VelocitySpread {
  Extended halfRange = 0;
  Extended mean = 0;
  long count = 0;
};

// Velocities of -10, 4 and 30 km/s give a half range of 20 and a mean of 8. A component without
// velocities keeps 0 throughout, and the count tells that case from a real 0.
VelocitySpread SpreadOf(const VelocityFile& file, VelocityComponent component) {
  VelocitySpread s;
  Extended low = 0;
  Extended high = 0;
  for (const VelocityMeasure& m : file.measures) {
    if (m.component != component) continue;
    // The first velocity of the component sets both ends. Starting from 0 instead would stretch
    // the range of velocities that all lie on one side of 0.
    low = s.count == 0 ? m.velocity : std::min(low, m.velocity);
    high = s.count == 0 ? m.velocity : std::max(high, m.velocity);
    s.mean += m.velocity;
    ++s.count;
  }
  if (s.count > 0) s.mean /= static_cast<Extended>(s.count);
  s.halfRange = (high - low) / 2;
  return s;
}

}  // namespace

CombinedFolder ReadCombinedFolder(const PairFolder& folder) {
  CombinedFolder data;
  auto velocities = ReadVelocityFile(folder);
  if (!velocities)
    StopRun(RunErrorCode::kFileNotFound,
            folder.PathOf(kVelocityFileName) + " is missing: a combined orbit needs velocities");
  data.velocities = std::move(*velocities);
  data.measures = ReadPairMeasures(folder);
  data.sigmas = ReadPositionSigmas(folder, data.measures);
  ObservationSet& set = *data.measures.set;
  for (std::size_t k = 0; k < data.sigmas.sigma.size(); ++k)
    if (data.sigmas.sigma[k] >= kLeftOutPositionSigma) {
      // Sigmas are indexed from 0 and measures from 1, hence k + 1.
      set.obsExcluded[static_cast<long>(k + 1)] = 1;
      ++data.leftOut;
    }
  data.pair = ReadPairInfo(folder);
  return data;
}

CombinedInputs CombinedInputsOf(const CombinedFolder& folder, const ElementVector& elements,
                                const std::map<std::string, Extended>& extra, Extended floor) {
  CombinedInputs in;
  // The positions and the velocities are passed as pointers into the folder, so the folder must
  // outlive the returned inputs.
  in.positions = folder.measures.set.get();
  in.positionSigma = folder.sigmas.sigma;
  in.positionWeighting = folder.sigmas.source;
  if (folder.leftOut > 0)
    in.positionWeighting += "; " + std::to_string(folder.leftOut) +
                            " measures of sigma >= 1 arcsec left out";
  in.velocities = &folder.velocities;
  in.parallax = folder.pair.parallax;
  in.rvFloor = floor;
  const VelocitySpread a = SpreadOf(folder.velocities, VelocityComponent::kPrimary);
  const VelocitySpread b = SpreadOf(folder.velocities, VelocityComponent::kSecondary);
  in.start.elements = elements;
  in.start.doubleLined = b.count > 0;
  // A value named by the caller wins, even when it is 0; the estimate serves only when the name is
  // absent.
  auto value = [&extra](const char* name, Extended otherwise) {
    const auto v = extra.find(name);
    return v == extra.end() ? otherwise : v->second;
  };
  in.start.K1 = value("K1", a.halfRange);
  in.start.K2 = value("K2", b.halfRange);
  // V_A and V_B about V0 in the ratio K1 : K2 (opposite sides).
  const Extended k = a.halfRange + b.halfRange;
  // A moves as V0 + K1 g and B as V0 - K2 g, so weighing each mean by the other's half range
  // cancels g. With half ranges 20 and 10 and means 15 and 0, V0 = (10 * 15 + 20 * 0) / 30 = 5. If
  // neither component varies, the plain mean of the two avoids a division by 0.
  const Extended v0 = b.count == 0 ? a.mean
                      : k > 0      ? (b.halfRange * a.mean + a.halfRange * b.mean) / k
                                   : (a.mean + b.mean) / 2;
  in.start.V0 = value("V0", v0);
  return in;
}
