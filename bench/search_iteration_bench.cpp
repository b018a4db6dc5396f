// One iteration of the orbit search (iteration limit 0: the search stops
// after its first iteration), for 20 and 100 observations of a known orbit,
// started close enough to it that no random restart is needed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "geometry/ephemeris.hpp"
#include "geometry/thiele_innes.hpp"
#include "numeric/constants.hpp"
#include "platform/clock.hpp"
#include "search/orbit_search.hpp"

namespace {

void Observe(ObservationSet& set, long n) {
  const ThieleInnesConstants c = ThieleInnesFromCampbell(0.8L, 1.2L, 2.1L, 2.2L);
  set.obsCount = static_cast<std::int16_t>(n);
  for (long j = 1; j <= n; ++j) {
    const Extended t = -10 + 20.0L * (j - 1) / (n - 1);
    const SkyPosition s = PositionFromThieleInnes(t, 0.4L, 0.5L, 15, c);
    set.obsEpoch[j] = t;
    set.obsTheta[j] = s.theta;
    set.obsRho[j] = s.rho;
    set.obsRhoSinTheta[j] = s.rho * std::sin(s.theta * kPi / 180);
    set.obsRhoCosTheta[j] = s.rho * std::cos(s.theta * kPi / 180);
    set.obsWeight[j] = 1;
    set.obsExcluded[j] = 0;
  }
}

void BM_SearchIteration(benchmark::State& state) {
  auto set = std::make_unique<ObservationSet>();
  auto work = std::make_unique<WorkAreas>();
  Observe(*set, state.range(0));
  CurrentOrbit orbit;
  SearchState search;
  WorstObservation worst;
  RandomGenerator random;
  RunBudget budget{ClockNow(), 0};
  for (auto _ : state) {
    orbit.orbE = 0.41L;
    orbit.orbT = 0.55L;
    orbit.orbP = 15.2L;
    SearchContext context{*set, *work, orbit, search, worst, random, budget};
    SearchOrbit(context, false);
    benchmark::DoNotOptimize(orbit.orbE);
  }
  state.counters["restart_draws"] =
      benchmark::Counter(static_cast<double>(random.draws()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SearchIteration)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
