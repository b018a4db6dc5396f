// Weights that act: a pair of mixed measures (old micrometer measures of
// 0.1 arcsec, recent speckle measures of 0.005 arcsec) imported from a table
// with a sigma column, run by orbit, lands on the weighted least-squares
// solution of its measures in use, which is not the unweighted one, and
// its errors are smaller than those of the same measures unweighted.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <string>
#include <vector>

#include "errors/element_errors.hpp"
#include "pair/finished_run.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/synthetic_pair.hpp"

namespace {

constexpr TextbookOrbit kMixedOrbit{60, 1990, 0.45L, 1.2L, 55, 120, 70};
constexpr Extended kMicrometerSigma = 0.1L;
constexpr Extended kSpeckleSigma = 0.005L;

// The measures as a CSV table with a sigma and a reference column.
std::string MixedTable() {
  std::string table = "epoch,theta,rho,sigma,reference\n";
  auto add = [&table](const std::vector<Measure>& measures, const char* sigma, const char* ref) {
    const std::string lines = AsObservationFile(measures);
    std::size_t start = 0;
    while (start < lines.size()) {
      const std::size_t end = lines.find('\n', start);
      std::string line = lines.substr(start, end - start);
      for (char& c : line)
        if (c == ' ') c = ',';
      table += line + "," + sigma + "," + ref + "\n";
      start = end + 1;
    }
  };
  add(NoisyMeasures(kMixedOrbit, EvenEpochs(1880, 1990, 120), kMicrometerSigma, 11), "0.1",
      "Mic");
  add(NoisyMeasures(kMixedOrbit, EvenEpochs(1985, 2020, 30), kSpeckleSigma, 12), "0.005", "Spk");
  return table;
}

using Vector7 = Eigen::Matrix<Extended, 7, 1>;
using Residuals = Eigen::Matrix<Extended, Eigen::Dynamic, 1>;

TextbookOrbit OrbitOf(const Vector7& p) { return {p[0], p[1], p[2], p[3], p[4], p[5], p[6]}; }

Vector7 VectorOf(const ReportElements& e) {
  Vector7 p;
  p << e.P, e.T, e.e, e.a, e.i, e.node, e.omega;
  return p;
}

// The residuals of the measures in use as the run's fit measure weighs
// them: each (drho, rho_obs dtheta) times k w, k the reciprocal of the mean
// weight in use; positions from the textbook relations, not from the
// program's orbit code.
Residuals WeightedResidualsOf(const ObservationSet& set, const Vector7& p) {
  std::vector<Extended> epochs;
  Extended weightSum = 0;
  long n = 0;
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    epochs.push_back(set.obsEpoch[i] + set.epochOrigin);
    weightSum += set.obsWeight[i];
    ++n;
  }
  const std::vector<Measure> model = SyntheticMeasures(OrbitOf(p), epochs);
  Residuals r(2 * n);
  long m = 0;
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    const Extended kw = n / weightSum * set.obsWeight[i];
    Extended dTheta = std::fmod(set.obsTheta[i] - model[m].theta, 360.0L);
    if (dTheta > 180) dTheta -= 360;
    if (dTheta < -180) dTheta += 360;
    r[2 * m] = kw * (set.obsRho[i] - model[m].rho);
    r[2 * m + 1] = kw * dTheta * 3.14159265358979323846264338327950288L * set.obsRho[i] / 180;
    ++m;
  }
  return r;
}

// A damped Gauss-Newton fit of the weighted residuals from `start`, with
// central differences for the derivatives.
Vector7 WeightedFit(const ObservationSet& set, Vector7 p) {
  Extended damping = 1e-3L;
  Residuals r = WeightedResidualsOf(set, p);
  for (int iteration = 0; iteration < 60; ++iteration) {
    const Vector7 steps = (Vector7() << 1e-7L * p[0], 1e-7L * p[0], 1e-7L, 1e-7L * p[3], 1e-5L,
                           1e-5L, 1e-5L)
                              .finished();
    Eigen::Matrix<Extended, Eigen::Dynamic, 7> J(r.size(), 7);
    for (int k = 0; k < 7; ++k) {
      Vector7 up = p, down = p;
      up[k] += steps[k];
      down[k] -= steps[k];
      J.col(k) = (WeightedResidualsOf(set, up) - WeightedResidualsOf(set, down)) / (2 * steps[k]);
    }
    const Eigen::Matrix<Extended, 7, 7> normal = J.transpose() * J;
    const Vector7 gradient = J.transpose() * r;
    bool lowered = false;
    while (!lowered && damping < 1e10L) {
      Eigen::Matrix<Extended, 7, 7> damped = normal;
      for (int k = 0; k < 7; ++k) damped(k, k) *= 1 + damping;
      const Vector7 trial = p - damped.ldlt().solve(gradient);
      const Residuals rt = WeightedResidualsOf(set, trial);
      if (trial[2] >= 0 && trial[2] < 1 && rt.squaredNorm() < r.squaredNorm()) {
        const bool done = r.squaredNorm() - rt.squaredNorm() < 1e-14L * r.squaredNorm();
        p = trial;
        r = rt;
        lowered = true;
        damping /= 10;
        if (done) return p;
      } else {
        damping *= 10;
      }
    }
    if (!lowered) return p;
  }
  return p;
}

struct FolderRun {
  PairRun run;
  ElementErrors errors;
};

FolderRun ImportAndRun(const TempDir& dir, const std::string& folder,
                       const std::vector<std::string>& options) {
  std::vector<std::string> args = {"import", "table", "mixed.csv", "-o", folder};
  args.insert(args.end(), options.begin(), options.end());
  const ProgramResult imported = RunOrbitTools(args, dir.path());
  EXPECT_EQ(imported.exitStatus, 0) << imported.err;
  const ProgramResult run = RunOrbit(dir.File(folder));
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  PairRun finished = ReadFinishedRun(PairFolder{dir.File(folder)});
  ElementErrors errors = ComputeElementErrors(finished);
  return {std::move(finished), std::move(errors)};
}

TEST(WeightedImport, MixedMeasuresLandOnTheWeightedSolution) {
  const TempDir dir;
  WriteFileBytes(dir.File("mixed.csv"), MixedTable());
  const FolderRun weighted = ImportAndRun(dir, "weighted", {});
  const FolderRun unweighted = ImportAndRun(dir, "unweighted", {"--no-weights"});
  ASSERT_TRUE(FileExists(dir.File("weighted/vesa3.res")));
  ASSERT_FALSE(FileExists(dir.File("unweighted/vesa3.res")));

  // The two sigmas are the weight tables' own; the cap at the tenth largest
  // weight leaves the 30 speckle measures theirs, 400 times a micrometer's.
  const ObservationSet& set = *weighted.run.measures.set;
  ASSERT_EQ(set.obsCount, 150);
  EXPECT_NEAR(static_cast<double>(set.obsWeight[150] / set.obsWeight[1]), 400.0, 1e-9);
  ASSERT_TRUE(weighted.errors.weights && weighted.errors.weights->absoluteSigmas);
  EXPECT_NEAR(static_cast<double>(weighted.errors.weights->lowestSigma), 0.005, 1e-12);

  // The textbook model gives back the run's RMS at the run's orbit: the
  // independent fit measures what the run minimised.
  const Vector7 reported = VectorOf(weighted.run.report->elements);
  const Residuals atReported = WeightedResidualsOf(set, reported);
  const Extended rms = std::sqrt(atReported.squaredNorm() / atReported.size());
  EXPECT_NEAR(static_cast<double>(rms / *weighted.run.report->rms), 1.0, 1e-6);

  // Started at the run's orbit, the weighted fit moves by well under half a
  // sigma in every element: the run is at the weighted minimum.
  const Vector7 refitted = WeightedFit(set, reported);
  for (int k = 0; k < 7; ++k)
    EXPECT_LT(std::fabs(refitted[k] - reported[k]), 0.1L * weighted.errors.sigma[k])
        << kElementNames[k] << ": " << static_cast<double>(reported[k]) << " -> "
        << static_cast<double>(refitted[k]) << ", sigma "
        << static_cast<double>(weighted.errors.sigma[k]);

  // The unweighted orbit is no weighted minimum: the weighted fit started
  // there moves by more than a weighted sigma in some element.
  const Vector7 fromUnweighted =
      WeightedFit(set, VectorOf(unweighted.run.report->elements));
  Extended largestMove = 0;
  for (int k = 0; k < 7; ++k)
    largestMove = std::max(largestMove, std::fabs(fromUnweighted[k] -
                                                  VectorOf(unweighted.run.report->elements)[k]) /
                                            weighted.errors.sigma[k]);
  EXPECT_GT(largestMove, 1) << "in weighted sigmas";

  // The errors of most elements are about half those of the same measures
  // unweighted, or smaller.
  int smaller = 0;
  for (int k = 0; k < 7; ++k) {
    const Extended ratio = weighted.errors.sigma[k] / unweighted.errors.sigma[k];
    std::printf("%-5s weighted %.6Lg +- %.3Lg   unweighted %.6Lg +- %.3Lg   ratio %.3Lg\n",
                kElementNames[k], reported[k], weighted.errors.sigma[k],
                VectorOf(unweighted.run.report->elements)[k], unweighted.errors.sigma[k], ratio);
    if (ratio < 0.7L) ++smaller;
  }
  EXPECT_GE(smaller, 4);
}

}  // namespace
