// Cost of the steps that make up a run: the Thiele-Innes fit of one trial
// orbit, the fit measure of a trial, one iteration of the orbit search (with
// and without a random restart) and the random phase of a pass (2000
// trials). The pairs are made with the program's own ephemeris from a known
// orbit, with a small scatter from the program's generator, so that a
// benchmark times the same work on every build.
#include <benchmark/benchmark.h>

#include <memory>

#include "geometry/ephemeris.hpp"
#include "geometry/thiele_innes.hpp"
#include "numeric/constants.hpp"
#include "numeric/random.hpp"
#include "pipeline/orbit_pipeline.hpp"
#include "search/orbit_search.hpp"
#include "search/trial_rms.hpp"

namespace {

// The orbit of the pairs: P 15 yr, e 0.4, T 2 yr after the epoch origin,
// a 0.8", a moderately inclined orientation.
constexpr Extended kP = 15;
constexpr Extended kE = 0.4L;
constexpr Extended kT = 2;
constexpr Extended kScatter = 0.003L;  // arcsec, at most, in each coordinate

ThieleInnesConstants Coefficients() {
  return ThieleInnesFromCampbell(0.8L, 70 * kPi / 180, 120 * kPi / 180, 125 * kPi / 180);
}

// n observations spread evenly over 20 years around the epoch origin.
std::unique_ptr<ObservationSet> MakePair(long n) {
  auto set = std::make_unique<ObservationSet>();
  RandomGenerator random;
  const ThieleInnesConstants c = Coefficients();
  set->obsCount = static_cast<std::int16_t>(n);
  for (long j = 1; j <= n; ++j) {
    const Extended t = -10 + 20 * static_cast<Extended>(j - 1) / static_cast<Extended>(n - 1);
    const OrbitPlanePoint p = OrbitPlaneCoordinates(t, kE, kT, kP);
    const Extended north = c.cosCoefX * p.X + c.cosCoefY * p.Y + kScatter * (2 * random.Next() - 1);
    const Extended east = c.sinCoefX * p.X + c.sinCoefY * p.Y + kScatter * (2 * random.Next() - 1);
    // rho and theta of (east, north): the point X = 1, Y = 0 with the
    // coefficients east and north.
    const SkyPosition s = SkyPositionOf({1, 0}, {east, north, 0, 0});
    set->obsEpoch[j] = t;
    set->obsRho[j] = s.rho;
    set->obsTheta[j] = s.theta;
    set->obsRhoSinTheta[j] = east;
    set->obsRhoCosTheta[j] = north;
    set->obsRef[j] = kObservationFileRef;
    set->obsWeight[j] = 1;
    set->obsExcluded[j] = 0;
  }
  return set;
}

void BM_FitThieleInnes(benchmark::State& state) {
  const auto set = MakePair(state.range(0));
  const auto work = std::make_unique<WorkAreas>();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        FitThieleInnes(*set, kE + 0.01L, kT, kP).fitError);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FitThieleInnes)->ArgName("n")->Arg(20)->Arg(100)->Arg(499);

void BM_OrbitTrialRms(benchmark::State& state) {
  const auto set = MakePair(state.range(0));
  const auto work = std::make_unique<WorkAreas>();
  const auto scratch = std::make_unique<TrialOrbit>();
  for (auto _ : state)
    benchmark::DoNotOptimize(OrbitTrialRms(*set, *scratch, kE + 0.01L, kT, kP));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OrbitTrialRms)->ArgName("n")->Arg(20)->Arg(100)->Arg(499);

// Everything one orbit search reads and changes, for a pair of n.
struct SearchFixture {
  explicit SearchFixture(long n) : set(MakePair(n)), work(std::make_unique<WorkAreas>()) {
    budget.iterationLimit = 0;  // the search stops after its first iteration
  }
  SearchContext Context() { return {*set, *work, orbit, state, worst, random, budget, *trials}; }
  std::unique_ptr<ObservationSet> set;
  std::unique_ptr<WorkAreas> work;
  CurrentOrbit orbit;
  SearchState state;
  WorstObservation worst;
  RandomGenerator random;
  RunBudget budget;
  ThreadPool pool{ThreadsForRun()};
  std::unique_ptr<TrialEvaluator> trials = std::make_unique<TrialEvaluator>(pool);
};

// One search call of one iteration from a start near the orbit: 1 + 2k
// fits and their rows, the normal equations and the few trials of the step
// factor.
void BM_SearchIteration(benchmark::State& state) {
  SearchFixture f(state.range(0));
  for (auto _ : state) {
    f.orbit.orbE = kE + 0.01L;
    f.orbit.orbT = kT - 0.05L;
    f.orbit.orbP = kP + 0.1L;
    SearchContext context = f.Context();
    SearchOrbit(context, false);
    benchmark::DoNotOptimize(f.state.searchRms);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SearchIteration)->ArgName("n")->Arg(20)->Arg(100);

// One iteration from e = 0.995, where every trial is rejected: the step
// factor falls below its limit and a random restart makes its 751 tries.
void BM_SearchIterationWithRestart(benchmark::State& state) {
  SearchFixture f(state.range(0));
  for (auto _ : state) {
    f.orbit.orbE = 0.995L;
    f.orbit.orbT = kT;
    f.orbit.orbP = kP;
    SearchContext context = f.Context();
    SearchOrbit(context, false);
    benchmark::DoNotOptimize(f.state.searchRms);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SearchIterationWithRestart)->ArgName("n")->Arg(20)->Unit(benchmark::kMillisecond);

// The random phase of a pass: 2000 draws and the fits of those with
// e < 0.99.
void BM_RandomPhase(benchmark::State& state) {
  SearchFixture f(state.range(0));
  ApparentMotion motion;
  CampbellElements finalOrbit;
  TrialTable table;
  for (auto _ : state) {
    PipelineContext context{*f.set,  *f.work,  f.orbit, f.state,    f.worst,
                            f.random, f.budget, motion,  finalOrbit, *f.trials};
    benchmark::DoNotOptimize(DrawTrialOrbits(context, table).best.P);
  }
  state.SetItemsProcessed(state.iterations() * kTrialCount);
}
BENCHMARK(BM_RandomPhase)->ArgName("n")->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
