// The posterior of a combined orbit (positions and rv.txt) on the imported
// GJ 765.2 files: against `combine`'s values and sigma, double- and
// single-lined; the velocity term against combine's residuals; the same
// samples on any number of threads; the outputs of K1, K2, V0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "combined/combined_folder.hpp"
#include "combined/combined_solution.hpp"
#include "imports/inp_import.hpp"
#include "platform/byte_file.hpp"
#include "platform/run_error.hpp"
#include "posterior/orbit_posterior.hpp"
#include "posterior/posterior_json.hpp"
#include "posterior/posterior_listing.hpp"
#include "posterior/run_posterior.hpp"
#include "posterior/velocity_likelihood.hpp"
#include "support/files.hpp"
#include "support/heap_counter.hpp"

namespace {

// GJ 765.2's .inp file imported into `dir`, read as `combine` reads it.
CombinedFolder ImportedGj765(const TempDir& dir) {
  // The import is written to disk and read back rather than handed over in memory, so the tests
  // start from what a folder really holds. The caller owns the TempDir and with it the files.
  const std::string name = "GL765_Balega2007.inp";
  const InpImport import =
      ImportInp(ParseInpFile(name, ReadFileBytes(SourceDir() + "/tests/data/combined/" + name)),
                name);
  WriteImportedPair(dir.path(), import.observations, PairInfoText(import.pair), false,
                    {{kClassTableName, import.classTable},
                     {kReferenceTableName, import.referenceTable},
                     {kVelocityFileName, import.velocities}});
  return ReadCombinedFolder(PairFolder{dir.path()});
}

// The inputs of `combine --start pair --absolute-sigma`.
CombinedInputs InputsFromPair(const CombinedFolder& folder) {
  // The start values come from the pair's own file, not from a fit. K1, K2 and V0 travel apart
  // from the elements, by name.
  ElementVector start{};
  for (int k = 0; k < kElementCount; ++k) start[k] = folder.pair.startValues.at(kElementNames[k]);
  std::map<std::string, Extended> extra;
  for (const char* name : {"K1", "K2", "V0"}) extra[name] = folder.pair.startValues.at(name);
  CombinedInputs inputs = CombinedInputsOf(folder, start, extra, 0);
  inputs.absoluteSigma = true;
  return inputs;
}

// The fixed seed makes each test repeatable. Only the thread count is a parameter, since it must
// not change the samples; tests that need fewer samples lower the numbers afterwards.
PosteriorOptions ShortChain(int threads) {
  PosteriorOptions options;
  options.samples = 32000;
  options.burn = 500;
  options.seed = 3;
  options.threads = threads;
  return options;
}

// One row of a comparison between the chain and combine. The posterior pointer owns nothing: it
// points into a PosteriorResult, which must outlive the row, and it is null when the chain has no
// such quantity.
struct Compared {
  const char* name;
  const QuantityPosterior* posterior;
  Extended value;
  Extended sigma;
};

// Medians within 0.3 sigma of combine's values, the 16-84 % half-widths
// within 20 % of its sigma. Of about 800 effective samples, the Monte Carlo
// error of a median is near 0.04 sigma and that of a half-width near 4 %.
void ExpectAgreement(const std::vector<Compared>& table) {
  for (const Compared& c : table) {
    // This ends only the helper, not the test that called it, and the remaining rows go unchecked.
    ASSERT_NE(c.posterior, nullptr) << c.name;
    const QuantityPosterior& q = *c.posterior;
    const Extended halfWidth = (q.p84 - q.p16) / 2;
    // With value 31.15 and sigma 0.31, the median may be off by 0.093 and the half-width may lie
    // between 0.248 and 0.372.
    EXPECT_LE(std::fabs(q.median - c.value), 0.3L * c.sigma)
        << c.name << ": median " << static_cast<double>(q.median) << ", combine "
        << static_cast<double>(c.value) << " ± " << static_cast<double>(c.sigma);
    EXPECT_LE(std::fabs(halfWidth / c.sigma - 1), 0.2L)
        << c.name << ": half-width " << static_cast<double>(halfWidth) << ", combine's sigma "
        << static_cast<double>(c.sigma);
  }
}

// Finds a quantity that exists only with velocities, by its column in a draw. The array starts at
// K1, so the column must be kSampleK1 or later, and r.combined must be set. A quantity that was
// not sampled gives null; otherwise the pointer is valid as long as r.
const QuantityPosterior* Velocity(const PosteriorResult& r, int column) {
  const auto& q = r.combined->quantities[static_cast<std::size_t>(column - kSampleK1)];
  return q ? &*q : nullptr;
}

// Pairs a chain column with the fit parameter of the same name. Columns below kElementCount are
// orbital elements; later ones go through Velocity. The name must be one of the fit's parameters,
// since the search result is used directly.
Compared Parameter(const PosteriorResult& r, const CombinedSolution& s, const char* name,
                   int column) {
  const QuantityPosterior* q =
      column < kElementCount ? &r.elements[static_cast<std::size_t>(column)] : Velocity(r, column);
  const auto p = std::find_if(s.fit.parameters.begin(), s.fit.parameters.end(),
                              [name](const FitParameter& f) { return f.name == name; });
  // The sigmas carry no names: they stand in the order of the parameters, so the position found by
  // name serves for both.
  const auto k = static_cast<std::size_t>(p - s.fit.parameters.begin());
  return {name, q, p->value, s.fit.sigma[k]};
}

TEST(PosteriorCombined, DoubleLinedAgreesWithCombine) {
  TempDir dir;
  const CombinedFolder folder = ImportedGj765(dir);
  const CombinedInputs inputs = InputsFromPair(folder);
  const CombinedSolution s = SolveCombined(inputs);
  // The table below dereferences these optionals, so the test must stop here if one is empty.
  ASSERT_TRUE(s.masses && s.masses->orbitalParallax);
  const PosteriorResult r = CombinedPosteriorAt(inputs, ShortChain(4));
  ASSERT_TRUE(r.combined && r.combined->doubleLined && r.mass);
  // 39 velocities of each component; the single-lined test keeps just one half.
  EXPECT_EQ(r.combined->velocities, 78);
  EXPECT_FALSE(r.priors.relativeWeights);
  const CombinedMasses& m = *s.masses;
  ExpectAgreement({Parameter(r, s, "P", kElementP),
                   Parameter(r, s, "e", kElementE),
                   Parameter(r, s, "a", kElementA),
                   Parameter(r, s, "i", kElementI),
                   Parameter(r, s, "Node", kElementNode),
                   Parameter(r, s, "omega", kElementOmega),
                   Parameter(r, s, "K1", kSampleK1),
                   Parameter(r, s, "K2", kSampleK2),
                   Parameter(r, s, "V0", kSampleV0),
                   {"parallax", Velocity(r, kSampleParallax), m.orbitalParallax->value,
                    m.orbitalParallax->sigma},
                   {"mass sum", &*r.mass, m.massSum.value, m.massSum.sigma},
                   {"mass of A", Velocity(r, kSampleMassPrimary), m.massPrimary.value,
                    m.massPrimary.sigma},
                   {"mass of B", Velocity(r, kSampleMassSecondary), m.massSecondary.value,
                    m.massSecondary.sigma}});
  // T within a period of the fit's: compared on the circle of the phase.
  const Extended P = FittedValue(s.fit, "P");
  // fmod keeps the sign, hence the absolute values below. With P = 10, a difference of 19.9 leaves
  // 9.9, and the shorter way round the circle is 0.1. Compared directly, a T one period away would
  // fail though it describes the same orbit.
  Extended dT = std::fmod(r.elements[kElementT].median - FittedValue(s.fit, "T"), P);
  dT = std::min(std::fabs(dT), P - std::fabs(dT));
  EXPECT_LE(dT, 0.3L * s.fit.sigma[kElementT]);
  EXPECT_TRUE(r.boundFlags.empty());
  EXPECT_FALSE(r.poorlyConstrained);
}

// With one component's velocities the orbit alone does not give the parallax or the separate
// masses, so a parallax is supplied from outside. Both sides must get the same one: combine from
// the pair, the chain as a prior.
TEST(PosteriorCombined, SingleLinedWithAParallaxAgreesWithCombine) {
  TempDir dir;
  CombinedFolder folder = ImportedGj765(dir);
  auto& measures = folder.velocities.measures;
  // The secondary's velocities must go before the inputs are built, because their absence is what
  // makes the inputs single-lined, even though a start value for K2 is still passed.
  measures.erase(std::remove_if(measures.begin(), measures.end(),
                                [](const VelocityMeasure& v) {
                                  return v.component == VelocityComponent::kSecondary;
                                }),
                 measures.end());
  folder.pair.parallax = Parallax{31.15L, 0.31L};
  const CombinedInputs inputs = InputsFromPair(folder);
  ASSERT_FALSE(inputs.start.doubleLined);
  const CombinedSolution s = SolveCombined(inputs);
  ASSERT_TRUE(s.masses);
  PosteriorOptions options = ShortChain(4);
  options.priors.parallax = GaussianPrior{31.15L, 0.31L};
  const PosteriorResult r = CombinedPosteriorAt(inputs, options);
  ASSERT_TRUE(r.combined && !r.combined->doubleLined);
  // A single-lined chain has no K2, and must say so with an empty quantity rather than a zero.
  EXPECT_EQ(Velocity(r, kSampleK2), nullptr);
  EXPECT_EQ(r.combined->velocities, 39);
  const CombinedMasses& m = *s.masses;
  ExpectAgreement({Parameter(r, s, "P", kElementP),
                   Parameter(r, s, "e", kElementE),
                   Parameter(r, s, "K1", kSampleK1),
                   Parameter(r, s, "V0", kSampleV0),
                   {"parallax", Velocity(r, kSampleParallax), 31.15L, 0.31L},
                   {"mass sum", &*r.mass, m.massSum.value, m.massSum.sigma},
                   {"mass of A", Velocity(r, kSampleMassPrimary), m.massPrimary.value,
                    m.massPrimary.sigma},
                   {"mass of B", Velocity(r, kSampleMassSecondary), m.massSecondary.value,
                    m.massSecondary.sigma}});
}

TEST(PosteriorCombined, PositionsWithoutTablesWeighByRelativeWeights) {
  TempDir dir;
  CombinedFolder folder = ImportedGj765(dir);
  // No sigma of the tables: the run's relative weights, s a parameter.
  folder.sigmas.sigma.clear();
  CombinedInputs inputs = InputsFromPair(folder);
  // InputsFromPair turns absolute sigmas on, so this has to come after it.
  inputs.absoluteSigma = false;
  ASSERT_TRUE(inputs.positionSigma.empty());
  const CombinedSolution s = SolveCombined(inputs);
  PosteriorOptions options = ShortChain(4);
  options.samples = 16000;
  const PosteriorResult r = CombinedPosteriorAt(inputs, options);
  EXPECT_TRUE(r.priors.relativeWeights);
  EXPECT_NE(PosteriorListing(r).find("error of unit weight"), std::string::npos);
  // The velocities fix K1, K2 and V0 whatever the positions' weights.
  for (const auto& [name, column] :
       {std::pair{"K1", kSampleK1}, std::pair{"K2", kSampleK2}, std::pair{"V0", kSampleV0}}) {
    const Compared c = Parameter(r, s, name, column);
    // Only the medians are compared here, not the widths.
    EXPECT_LE(std::fabs(c.posterior->median - c.value), 0.3L * c.sigma) << name;
  }
}

// Evaluates the velocity term at combine's own solution, where the two must agree to rounding,
// unlike the sampled comparisons above. Then checks the full density at that point and just
// outside the priors.
TEST(PosteriorCombined, VelocityTermIsCombinesChiSquare) {
  TempDir dir;
  const CombinedFolder folder = ImportedGj765(dir);
  CombinedInputs inputs = InputsFromPair(folder);
  for (const Extended floor : {0.0L, 0.4L}) {
    // The same floor goes to the fit and to the likelihood terms below; with different floors the
    // two sums could not match.
    inputs.rvFloor = floor;
    const CombinedSolution s = SolveCombined(inputs);
    // Adds up the data types whose names begin with "rv_", leaving out the chi-square of the
    // positions.
    Extended chi2 = 0;
    for (const FitDataChi2& t : s.fit.chi2PerType)
      if (t.name.rfind("rv_", 0) == 0) chi2 += t.chi2;
    const FitVector v = FittedValues(s.fit);
    ElementVector elements{};
    for (int k = 0; k < kElementCount; ++k) elements[k] = v(k);
    const Extended t0 = inputs.positions->epochOrigin;
    // The fitted vector holds the elements first, then K1, K2 and, at index 9, V0.
    const ModelPoint point{RecordOfParameters(ParametersOfElements(elements, t0)),
                           v(kParameterK1), v(kParameterK2), v(9)};
    const VelocityLikelihood term(folder.velocities, t0, floor, true);
    EXPECT_EQ(term.Velocities(), 78);
    Extended logL = 0;
    // The count covers only the call inside the lambda; the term was built before it, so what its
    // construction allocates does not matter.
    EXPECT_EQ(HeapAllocationsOf([&] { logL = term.LogLikelihood(point); }), 0u);
    // The term is exactly minus half the chi-square, with no normalising constant added, for
    // either floor. The tolerance is relative: a billionth of the chi-square.
    EXPECT_NEAR(static_cast<double>(logL), static_cast<double>(-chi2 / 2),
                1e-9 * static_cast<double>(chi2))
        << "floor " << static_cast<double>(floor);
    // The whole density, positions and velocities, allocates nothing either.
    PosteriorPriors priors;
    priors.velocities = VelocityPriors{};
    OrbitPosterior posterior(priors);
    posterior.AddTerm(std::make_shared<MeasuresLikelihood>(*inputs.positions,
                                                           inputs.positionSigma));
    posterior.AddTerm(std::make_shared<VelocityLikelihood>(folder.velocities, t0, floor, true));
    // Seven elements plus K1, K2 and V0.
    ASSERT_EQ(posterior.Dimension(), 10);
    ParameterVector u = ParametersOfElements(elements, t0);
    // The places come from the layout, so the test does not depend on how the parameters are
    // ordered.
    u[posterior.Layout().K1] = point.K1;
    u[posterior.Layout().K2] = point.K2;
    u[posterior.Layout().V0] = point.V0;
    Extended density = 0;
    EXPECT_EQ(HeapAllocationsOf([&] { density = posterior.LogDensityAt(u); }), 0u);
    EXPECT_TRUE(std::isfinite(density));
    // K1 below 0 and V0 beyond its bound lie outside the priors.
    ParameterVector negative = u;
    negative[posterior.Layout().K1] = -0.1L;
    EXPECT_FALSE(std::isfinite(posterior.LogDensityAt(negative)));
    ParameterVector fast = u;
    // The bound is 1000 km/s, so this lies only just beyond it.
    fast[posterior.Layout().V0] = 1000.5L;
    EXPECT_FALSE(std::isfinite(posterior.LogDensityAt(fast)));
  }
  // B's velocities for a single-lined model stop the run.
  EXPECT_THROW(VelocityLikelihood(folder.velocities, 0, 0, false), RunStop);
}

TEST(PosteriorCombined, SameSeedSameSamplesOnOneAndFourThreads) {
  TempDir dir;
  const CombinedFolder folder = ImportedGj765(dir);
  const CombinedInputs inputs = InputsFromPair(folder);
  PosteriorOptions one = ShortChain(1);
  one.samples = 3200;
  one.burn = 100;
  // A copy, so that the two runs differ in nothing but the thread count.
  PosteriorOptions four = one;
  four.threads = 4;
  const PosteriorResult a = CombinedPosteriorAt(inputs, one);
  const PosteriorResult b = CombinedPosteriorAt(inputs, four);
  ASSERT_EQ(a.draws.size(), 3200u);
  EXPECT_EQ(b.threads, 4);
  // Exact equality, not closeness: a sample may not depend on which thread computed it or in what
  // order.
  EXPECT_TRUE(a.draws == b.draws);
  EXPECT_EQ(a.combined->quantities[0]->median, b.combined->quantities[0]->median);
  // The velocity columns are filled and differ between samples.
  EXPECT_NE(a.draws.front()[kSampleK2], a.draws.back()[kSampleK2]);
  EXPECT_GT(a.draws.back()[kSampleMassSecondary], 0);
}

TEST(PosteriorCombined, OutputsNameK1K2V0TheirPriorsAndTheMasses) {
  TempDir dir;
  const CombinedFolder folder = ImportedGj765(dir);
  PosteriorOptions options = ShortChain(2);
  // A short chain is enough, since this test looks at the form of the outputs and not at their
  // accuracy.
  options.samples = 3200;
  options.burn = 100;
  const PosteriorResult r = CombinedPosteriorAt(InputsFromPair(folder), options);
  const PosteriorJsonDocument j = PosteriorJson(r);
  for (const char* key : {"K1", "K2", "V0", "parallax", "mass_primary", "mass_secondary"}) {
    ASSERT_TRUE(j.at("elements").contains(key)) << key;
    EXPECT_TRUE(j.at("elements").at(key).at("median").is_number()) << key;
    EXPECT_TRUE(j.at("chain").at("autocorrelation_time").contains(key)) << key;
  }
  EXPECT_EQ(j.at("velocities").at("velocities"), 78);
  EXPECT_EQ(j.at("priors").at("semi_amplitude_max"), 1000.0);
  EXPECT_EQ(j.at("priors").at("systemic_max"), 1000.0);
  // The saved form reads back with the same quantities.
  const PosteriorResult back = PosteriorOfSavedJson(SavedPosteriorJson(r, 10));
  ASSERT_TRUE(back.combined);
  EXPECT_DOUBLE_EQ(static_cast<double>(back.combined->quantities[1]->median),
                   static_cast<double>(r.combined->quantities[1]->median));
  EXPECT_EQ(back.draws[1][kSampleV0], r.draws[10][kSampleV0]);
  const std::string text = PosteriorListing(r);
  for (const char* line :
       {"K1, K2 uniform in [0, 1000] km/s", "V0     uniform in [-1000, 1000] km/s",
        "double-lined: 78 velocities of rv.txt", "mass_secondary", "\nparallax "})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // Positions by absolute sigma: no error of unit weight among the priors.
  EXPECT_EQ(text.find("error of unit weight"), std::string::npos);
}

}  // namespace
