// The posterior against the errors of the covariance where the likelihood
// is near-Gaussian: the bundled pair and the noisy synthetic one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "errors/element_errors.hpp"
#include "pair/finished_run.hpp"
#include "posterior/run_posterior.hpp"
#include "support/example_folders.hpp"
#include "support/files.hpp"

namespace {

// Runs the chain on each folder's finished run, starting from the same element errors that it is
// then compared with. No bound may be flagged, since a posterior cut off by a prior would no
// longer have the width that the covariance predicts.
TEST(PosteriorAgreement, HalfWidthsAndMediansAgreeWithTheErrorsOfWellDeterminedPairs) {
  for (const char* name : {"gj765.2", "synthetic-noisy"}) {
    TempDir dir;
    CopyExampleFolder(name, dir.path(), true);
    const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
    const ElementErrors errors = ComputeElementErrors(run);
    PosteriorOptions options;
    options.samples = 160000;
    options.burn = 500;
    options.threads = 2;
    const PosteriorResult posterior = PosteriorAt(*run.measures.set, errors, options);
    EXPECT_FALSE(posterior.poorlyConstrained) << name;
    EXPECT_TRUE(posterior.boundFlags.empty()) << name;
    for (int k = 0; k < kElementCount; ++k) {
      const QuantityPosterior& q = posterior.elements[k];
      const Extended sigma = errors.sigma[k];
      // For a Gaussian, the 16 and 84 % points lie one sigma either side of the median, so this
      // half-width should equal sigma. The limit below accepts 0.85 to 1.15 sigma.
      const Extended halfWidth = (q.p84 - q.p16) / 2;
      EXPECT_LT(std::fabs(halfWidth / sigma - 1), 0.15L)
          << name << " " << kElementNames[k] << ": half-width " << static_cast<double>(halfWidth)
          << ", sigma " << static_cast<double>(sigma);
      // The allowed shift scales with sigma, so one limit serves elements of different units.
      EXPECT_LT(std::fabs(q.median - errors.values[k]), 0.3L * sigma)
          << name << " " << kElementNames[k] << ": median " << static_cast<double>(q.median)
          << ", value " << static_cast<double>(errors.values[k]);
    }
  }
}

}  // namespace
