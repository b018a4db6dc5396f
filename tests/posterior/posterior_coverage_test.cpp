// The posterior's intervals against the truth: over 100 noisy realisations
// of one synthetic orbit, the true elements lie in the 68 % interval about
// 68 % of the time and in the 95 % interval about 95 % of the time. A
// statistical check over many realisations: in the release build only (the
// sanitizer builds skip it).
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "errors/element_errors.hpp"
#include "posterior/run_posterior.hpp"
#include "support/tools/synthetic_fit.hpp"

namespace {

TEST(PosteriorCoverage, TrueElementsInTheIntervalsAsOftenAsTheyClaim) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a statistical check of many realisations: release build only";
#endif
  const TextbookOrbit orbit{12, 2003, 0.4L, 0.6L, 55, 70, 110};
  const std::vector<Extended> epochs = EvenEpochs(1994, 2013, 30);
  const ElementVector truth = ElementsOfOrbit(orbit);
  constexpr int kRealisations = 100;
  constexpr Extended kNoise = 0.004L;  // arcsec in each coordinate
  std::array<int, kElementCount> in68{};
  std::array<int, kElementCount> in95{};
  for (int r = 0; r < kRealisations; ++r) {
    const auto set = SetOfMeasures(NoisyMeasures(orbit, epochs, kNoise, 1000 + r));
    const ElementErrors errors = ElementErrorsAt(*set, MinimumOfFit(*set, orbit));
    PosteriorOptions options;
    options.samples = 32000;
    options.burn = 300;
    options.seed = static_cast<std::uint64_t>(r);
    options.threads = 2;
    const PosteriorResult p = PosteriorAt(*set, errors, options);
    for (int k = 0; k < kElementCount; ++k) {
      const QuantityPosterior& q = p.elements[k];
      in68[k] += q.p16 <= truth[k] && truth[k] <= q.p84 ? 1 : 0;
      in95[k] += q.p2_5 <= truth[k] && truth[k] <= q.p97_5 ? 1 : 0;
    }
  }
  for (int k = 0; k < kElementCount; ++k) {
    // Binomial standard errors of 100: 4.7 % at 68 %, 2.2 % at 95 %.
    EXPECT_GE(in68[k], 58) << kElementNames[k];
    EXPECT_LE(in68[k], 78) << kElementNames[k];
    EXPECT_GE(in95[k], 90) << kElementNames[k];
    EXPECT_LE(in95[k], 99) << kElementNames[k];
    std::printf("coverage %-5s 68 %%: %3d  95 %%: %3d\n", kElementNames[k], in68[k], in95[k]);
  }
}

}  // namespace
