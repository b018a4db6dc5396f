// The errors of the elements against what they claim: over many noisy
// realisations of one orbit, each fitted and given its errors, the true
// elements lie within one sigma as often as a normal distribution says,
// and the fitted elements scatter as much as sigma says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "errors/element_errors.hpp"
#include "support/tools/synthetic_fit.hpp"

namespace {

TEST(ErrorCoverage, TrueElementsWithinOneSigmaAsOftenAsANormalDistributionSays) {
  const TextbookOrbit orbit{12, 2003, 0.4L, 0.6L, 55, 70, 110};
  const std::vector<Extended> epochs = EvenEpochs(1994, 2013, 30);
  const ElementVector truth = ElementsOfOrbit(orbit);
  constexpr int kRealisations = 200;
  constexpr Extended kNoise = 0.004L;  // arcsec in each coordinate

  std::array<int, kElementCount> within{};
  std::array<std::vector<Extended>, kElementCount> fitted;
  std::array<std::vector<Extended>, kElementCount> sigmas;
  for (int r = 0; r < kRealisations; ++r) {
    const auto set = SetOfMeasures(NoisyMeasures(orbit, epochs, kNoise, 1000 + r));
    const ReportElements minimum = MinimumOfFit(*set, orbit);
    const ElementErrors e = ElementErrorsAt(*set, minimum);
    for (int k = 0; k < kElementCount; ++k) {
      within[k] += std::fabs(e.values[k] - truth[k]) <= e.sigma[k] ? 1 : 0;
      fitted[k].push_back(e.values[k]);
      sigmas[k].push_back(e.sigma[k]);
    }
  }
  for (int k = 0; k < kElementCount; ++k) {
    // 68.3 % expected; the binomial standard error of 200 is 3.3 %.
    const Extended share = within[k] / Extended(kRealisations);
    EXPECT_GE(share, 0.62L) << "element " << k;
    EXPECT_LE(share, 0.75L) << "element " << k;

    Extended mean = 0;
    for (Extended x : fitted[k]) mean += x;
    mean /= kRealisations;
    Extended squares = 0;
    for (Extended x : fitted[k]) squares += (x - mean) * (x - mean);
    const Extended scatter = std::sqrt(squares / (kRealisations - 1));
    std::vector<Extended>& s = sigmas[k];
    std::nth_element(s.begin(), s.begin() + kRealisations / 2, s.end());
    const Extended median = s[kRealisations / 2];
    EXPECT_LT(std::fabs(scatter / median - 1), 0.2L)
        << "element " << k << ": scatter " << static_cast<double>(scatter) << ", median sigma "
        << static_cast<double>(median);
  }
}

}  // namespace
