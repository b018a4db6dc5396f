/*
 * Makes test measures from orbital elements: Kepler's equation gives the place in the orbit, four
 * constants project it on the sky, and the result becomes an angle and a distance. Noise is added
 * to those exact measures, and the outcome can be written as text or loaded into an
 * ObservationSet.
 */
#include "support/synthetic_pair.hpp"

#include <cmath>
#include <cstdio>
#include <random>
#include <utility>

namespace {

const Extended kPiHere = 3.14159265358979323846264338327950288L;

// Solves Kepler's equation by Newton steps, at most 200. fmod keeps the sign, so epochs before
// periastron give a negative m.
Extended EccentricAnomaly(Extended meanAnomaly, Extended e) {
  Extended m = std::fmod(meanAnomaly, 2 * kPiHere);
  // For large e the slope 1 - e cos E is near 0 around E = 0, where a step could overshoot far; at
  // pi it is 1 + e.
  Extended E = e < 0.8L ? m : kPiHere;
  for (int k = 0; k < 200; ++k) {
    const Extended step = (E - e * std::sin(E) - m) / (1 - e * std::cos(E));
    E -= step;
    if (std::fabs(step) < 1e-19L) break;
  }
  return E;
}

}  // namespace

std::vector<Measure> SyntheticMeasures(const TextbookOrbit& o, const std::vector<Extended>& epochs) {
  const Extended d = kPiHere / 180;
  const Extended cw = std::cos(o.omega * d), sw = std::sin(o.omega * d);
  const Extended cn = std::cos(o.node * d), sn = std::sin(o.node * d);
  const Extended ci = std::cos(o.i * d);
  const Extended A = o.a * (cw * cn - sw * sn * ci);
  const Extended B = o.a * (cw * sn + sw * cn * ci);
  const Extended F = o.a * (-sw * cn - cw * sn * ci);
  const Extended G = o.a * (-sw * sn + cw * cn * ci);
  std::vector<Measure> out;
  for (Extended t : epochs) {
    const Extended E = EccentricAnomaly(2 * kPiHere * (t - o.T) / o.P, o.e);
    const Extended X = std::cos(E) - o.e;
    const Extended Y = std::sqrt(1 - o.e * o.e) * std::sin(E);
    const Extended north = A * X + F * Y;
    const Extended east = B * X + G * Y;
    Extended theta = std::atan2(east, north) / d;
    // atan2 returns -180 to 180 degrees, so -90 becomes 270.
    if (theta < 0) theta += 360;
    out.push_back({t, theta, std::hypot(east, north)});
  }
  return out;
}

std::vector<Measure> NoisyMeasures(const TextbookOrbit& orbit, const std::vector<Extended>& epochs,
                                   Extended sigma, unsigned seed) {
  std::vector<Measure> out = SyntheticMeasures(orbit, epochs);
  // Box-Muller on the 32-bit Mersenne twister, both fully specified, so the
  // same seed gives the same measures with every standard library.
  std::mt19937 generator(seed);
  const auto uniform = [&generator] {
    // The half keeps the result above 0, even for a draw of 0, so the logarithm below stays
    // finite.
    return (static_cast<Extended>(generator()) + 0.5L) / 4294967296.0L;
  };
  const auto normalPair = [&] {
    // The radius takes the first draw and the angle the second; swapping them would change the
    // measures of every seed.
    const Extended r = std::sqrt(-2 * std::log(uniform()));
    const Extended phi = 2 * kPiHere * uniform();
    return std::pair<Extended, Extended>{r * std::cos(phi), r * std::sin(phi)};
  };
  const Extended d = kPiHere / 180;
  for (Measure& m : out) {
    const auto [n1, n2] = normalPair();
    const Extended north = m.rho * std::cos(m.theta * d) + sigma * n1;
    const Extended east = m.rho * std::sin(m.theta * d) + sigma * n2;
    Extended theta = std::atan2(east, north) / d;
    if (theta < 0) theta += 360;
    m.theta = theta;
    m.rho = std::hypot(east, north);
  }
  return out;
}

std::vector<Extended> EvenEpochs(Extended first, Extended last, int n) {
  std::vector<Extended> epochs;
  // n must be at least 2, as n - 1 divides. From 1900 to 2000 with n = 5 the step is 25.
  for (int k = 0; k < n; ++k) epochs.push_back(first + (last - first) * k / (n - 1));
  return epochs;
}

std::string AsObservationFile(const std::vector<Measure>& measures) {
  std::string text;
  char line[128];
  for (const Measure& m : measures) {
    std::snprintf(line, sizeof line, "%.21Lg %.21Lg %.21Lg\n", m.epoch, m.theta, m.rho);
    text += line;
  }
  return text;
}

void FillObservationSet(ObservationSet& set, const std::vector<Measure>& measures) {
  // The count is 16 bits wide, so at most 32767 measures fit; there must be at least one for the
  // mean.
  set.obsCount = static_cast<std::int16_t>(measures.size());
  Extended sum = 0;
  for (const Measure& m : measures) sum += m.epoch;
  set.epochOrigin = sum / static_cast<Extended>(measures.size());
  long j = 0;
  for (const Measure& m : measures) {
    ++j;
    // Slots are filled from index 1. Epochs 1990, 2000 and 2010 have origin 2000 and are stored as
    // -10, 0 and 10.
    set.obsEpoch[j] = m.epoch - set.epochOrigin;
    set.obsTheta[j] = m.theta;
    set.obsRho[j] = m.rho;
    set.obsRhoSinTheta[j] = m.rho * std::sin(m.theta * kPiHere / 180);
    set.obsRhoCosTheta[j] = m.rho * std::cos(m.theta * kPiHere / 180);
    set.obsRef[j] = kObservationFileRef;
    set.obsWeight[j] = 1;
    set.obsExcluded[j] = 0;
  }
}
