// Short arcs, where the covariance of the best fit says little: a synthetic
// pair covering 15 % of its period and BU 137 as imported from the data
// service's file. Their posteriors are wide in the period, finite and
// reproducible, and say that the orbit is poorly constrained.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "errors/element_errors.hpp"
#include "pair/finished_run.hpp"
#include "posterior/posterior_listing.hpp"
#include "posterior/run_posterior.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/tools/synthetic_fit.hpp"

namespace {

void ExpectFinite(const PosteriorResult& r, const std::string& what) {
  for (int k = 0; k < kElementCount; ++k) {
    const QuantityPosterior& q = r.elements[k];
    for (Extended x : {q.median, q.p16, q.p84, q.p2_5, q.p97_5, q.maximumPosterior})
      EXPECT_TRUE(std::isfinite(x)) << what << " " << kElementNames[k];
    EXPECT_LE(q.p2_5, q.p16) << what;
    EXPECT_LE(q.p16, q.median) << what;
    EXPECT_LE(q.median, q.p84) << what;
    EXPECT_LE(q.p84, q.p97_5) << what;
    EXPECT_TRUE(std::isfinite(q.autocorrelationTime)) << what;
  }
  for (const PosteriorSample& s : r.draws)
    for (double x : s) ASSERT_TRUE(std::isfinite(x)) << what;
  EXPECT_TRUE(std::isfinite(r.acceptance) && r.acceptance > 0) << what;
  EXPECT_EQ(PosteriorListing(r).find("nan"), std::string::npos) << what;
}

bool Within95(const QuantityPosterior& q, Extended x) { return q.p2_5 <= x && x <= q.p97_5; }

TEST(PosteriorShortArc, SyntheticArcOfFifteenPercentOfThePeriod) {
  const TextbookOrbit orbit{100, 2030, 0.5L, 1.2L, 50, 120, 60};
  const auto set = SetOfMeasures(NoisyMeasures(orbit, EvenEpochs(2000, 2015, 20), 0.02L, 3));
  const ElementErrors errors = ElementErrorsAt(*set, ReportElementsOf(ElementsOfOrbit(orbit)));
  PosteriorOptions options;
  options.samples = 96000;
  options.burn = 2000;
  options.threads = 2;
  const PosteriorResult r = PosteriorAt(*set, errors, options);
  ExpectFinite(r, "synthetic arc");
  const ElementVector truth = ElementsOfOrbit(orbit);
  for (int k = 0; k < kElementCount; ++k)
    EXPECT_TRUE(Within95(r.elements[k], truth[k]))
        << kElementNames[k] << " " << static_cast<double>(r.elements[k].p2_5) << " … "
        << static_cast<double>(r.elements[k].p97_5) << ", true " << static_cast<double>(truth[k]);
  const QuantityPosterior& p = r.elements[kElementP];
  EXPECT_GT((p.p97_5 - p.p2_5) / p.median, 0.5L);
  EXPECT_TRUE(r.poorlyConstrained) << PosteriorListing(r);
  EXPECT_NE(PosteriorListing(r).find("the orbit is poorly constrained"), std::string::npos);
  const PosteriorResult again = PosteriorAt(*set, errors, options);
  EXPECT_TRUE(again.draws == r.draws);
}

TEST(PosteriorShortArc, ImportedBu137) {
  TempDir dir;
  // Every measure of the same weight, as the published orbit's comparison
  // below takes them.
  const ProgramResult import = RunOrbitTools(
      {"import", "wds", SourceDir() + "/tests/data/wds/wds18540+3723-excerpt.txt", "-o", "bu137",
       "--no-weights"},
      dir.path());
  ASSERT_EQ(import.exitStatus, 0) << import.err;
  const ProgramResult orbit = RunOrbit(dir.File("bu137"));
  ASSERT_EQ(orbit.exitStatus, 0) << orbit.err;
  const PairRun run = ReadFinishedRun(PairFolder{dir.File("bu137")});
  PosteriorOptions options;
  options.samples = 128000;
  options.burn = 2000;
  options.threads = 2;
  const PosteriorResult r = PosteriorOfRun(run, options);
  ExpectFinite(r, "BU 137");
  SCOPED_TRACE(PosteriorListing(r));
  // The published orbit (Izm2019, from all 140 measures of the full file):
  // its period, node and omega lie in the 95 % intervals of the 20 measures
  // in use here. Its T, e, a and i do not: on these 20 measures its sum of
  // squares is 2.6 times the best fit's, ln L lower by 19, so the excerpt
  // itself rules it out.
  EXPECT_TRUE(Within95(r.elements[kElementP], 1135.7351L));
  EXPECT_TRUE(Within95(r.elements[kElementNode], 177.051L));
  EXPECT_TRUE(Within95(r.elements[kElementOmega], 69.393L));
  const QuantityPosterior& p = r.elements[kElementP];
  EXPECT_GT((p.p97_5 - p.p2_5) / p.median, 0.5L);
  EXPECT_TRUE(r.poorlyConstrained);
  const std::string listing = PosteriorListing(r);
  EXPECT_NE(listing.find("the orbit is poorly constrained"), std::string::npos);
  // The chain is far short of 50 autocorrelation times, and says so.
  ASSERT_TRUE(r.lengthen.has_value());
  EXPECT_NE(listing.find("the chain is too short"), std::string::npos);
  const PosteriorResult again = PosteriorOfRun(run, options);
  EXPECT_TRUE(again.draws == r.draws);
}

}  // namespace
