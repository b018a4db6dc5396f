// The observation reader with thinning, as the run calls it: read, make the
// epochs relative, and thin a file of more than 499 lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_support.hpp"
#include "observations/observation_reader.hpp"

namespace {

ScratchDirectory scratch;

// A stop thrown by any call here passes through to StopsTheRun, so a half-prepared set never
// reaches CheckSet.
void Prepare(ObservationSet& set, const std::string& path) {
  ReadObservations(set, path);
  FUZZ_CHECK(set.obsCount >= 0 && set.obsCount <= kMaxObservationLines,
             "the reader counts at most the lines thinning can take");
  if (set.obsCount > 0) FinishObservationSet(set);
  // The count may exceed kMaxStored up to this point, so CheckSet's tighter limit holds only after
  // thinning. The thinned set is finished again because its measures are no longer those the first
  // call worked on.
  if (set.obsCount > kMaxStored) {
    ThinObservations(set, path);
    if (set.obsCount > 0) FinishObservationSet(set);
  }
}

// An accepted set holds no NaN or infinity, and no value beyond the bound of
// a measure.
void CheckSet(const ObservationSet& set) {
  FUZZ_CHECK(set.obsCount >= 0 && set.obsCount <= kMaxStored, "at most 499 observations");
  FUZZ_CHECK(std::isfinite(set.epochOrigin), "the epoch origin is finite");
  // With no measure or just one, the origin is only required to be finite.
  if (set.obsCount > 1)
    FUZZ_CHECK(std::fabs(set.epochOrigin) <= kLargestMeasureValue,
               "the mean epoch lies within the bound");
  for (long i = 1; i <= set.obsCount; ++i) {
    const Extended epoch = set.obsEpoch[i];
    // Epoch and mean each lie within the bound L, so their difference can reach 2L: an epoch of L
    // less a mean near -L.
    FUZZ_CHECK(std::isfinite(epoch) && std::fabs(epoch) <= 2 * kLargestMeasureValue,
               "an epoch relative to the mean is finite and bounded");
    FUZZ_CHECK(std::fabs(set.obsTheta[i]) <= kLargestMeasureValue, "theta within the bound");
    FUZZ_CHECK(std::fabs(set.obsRho[i]) <= kLargestMeasureValue, "rho within the bound");
    // The factor leaves room for rounding in the product. A rho of 0 gets no slack: both
    // components must then be exactly 0.
    const Extended bound = std::fabs(set.obsRho[i]) * (1 + 1e-15L);
    FUZZ_CHECK(std::isfinite(set.obsRhoSinTheta[i]) && std::fabs(set.obsRhoSinTheta[i]) <= bound,
               "rho sin theta is finite and at most rho");
    FUZZ_CHECK(std::isfinite(set.obsRhoCosTheta[i]) && std::fabs(set.obsRhoCosTheta[i]) <= bound,
               "rho cos theta is finite and at most rho");
    const std::string& ref = set.obsRef[i];
    bool printableUpperCase = ref.size() == 8;
    // Bytes from 128 up fail whether char is signed (negative, so not above 32) or unsigned (not
    // below 127).
    for (char c : ref)
      printableUpperCase = printableUpperCase && c > 32 && c < 127 && !(c >= 'a' && c <= 'z');
    FUZZ_CHECK(printableUpperCase, "a code of 8 printable ASCII characters without lower case");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scratch.Empty();
  const std::string path = scratch.File("input.txt");
  WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));
  // A new set for each input keeps measures of an earlier one out of the checks.
  auto set = std::make_unique<ObservationSet>();
  if (!StopsTheRun([&] { Prepare(*set, path); })) CheckSet(*set);
  return 0;
}
