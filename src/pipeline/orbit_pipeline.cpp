/*
 * Draws random trial orbits, refines the best few by search and leaves one final orbit with its
 * apparent motion. DrawTrialOrbits fills a table in single precision but returns its best trial in
 * extended precision; RunOrbitPipeline sorts that table and searches from its top rows. The
 * current orbit in the context is the shared workspace: each search starts from the elements
 * stored there and leaves its result there, so they are set before every search and read before
 * the next. The start time in the budget is shared too, and is moved forward before the final
 * search.
 */
#include "pipeline/orbit_pipeline.hpp"

#include <array>
#include <memory>
#include <string>

#include "geometry/kepler.hpp"
#include "geometry/motion_from_orbit.hpp"
#include "geometry/thiele_innes.hpp"
#include "motion/apparent_motion_rms.hpp"
#include "numeric/sorts.hpp"
#include "pipeline/period_sampler.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "platform/number_format.hpp"
#include "search/orbit_search.hpp"

namespace {

constexpr long kFewestObservations = 4;
constexpr Extended kInitialBest = 1e39L;

void SetRow(TrialTable& table, long k, Extended error, Extended e, Extended P, Extended T) {
  (*table.fitError)[k] = static_cast<float>(error);
  (*table.e)[k] = static_cast<float>(e);
  (*table.P)[k] = static_cast<float>(P);
  (*table.T)[k] = static_cast<float>(T);
}

void StoreCoefficients(CurrentOrbit& orbit, const ThieleInnesConstants& c) {
  orbit.orbSinCoefX = c.sinCoefX;
  orbit.orbCosCoefX = c.cosCoefX;
  orbit.orbSinCoefY = c.sinCoefY;
  orbit.orbCosCoefY = c.cosCoefY;
}

}  // namespace

RandomPhase DrawTrialOrbits(PipelineContext& c, TrialTable& table) {
  CurrentOrbit& orbit = c.orbit;
  // The draws in the order of the sequential phase. A rejected draw records
  // the P and T the current orbit holds: those of the last accepted draw
  // before it.
  struct Draw {
    // For a rejected draw, P and T are copies of what the orbit held, so they may predate this
    // pass when the first draws are all rejected.
    Extended e, P, T;
    bool fitted;
    ThieleInnesFit fit;
    long messages;
  };
  const auto draws = std::make_unique<std::array<Draw, kTrialCount>>();
  for (Draw& d : *draws) {
    d.e = c.random.Next();
    d.fitted = d.e < kTrialEccentricityBound;
    if (d.fitted) {
      d.P = SampleTrialPeriod(c.random);
      // Centres T on zero: with P = 8 and a variate of 0.25, T = 2 - 4 = -2.
      d.T = c.random.Next() * d.P - d.P * 0.5L;
      orbit.orbP = d.P;
      orbit.orbT = d.T;
    } else {
      d.P = orbit.orbP;
      d.T = orbit.orbT;
    }
    // Set for rejected draws too, while P and T keep their values.
    orbit.orbE = d.e;
  }
  // Each call writes only its own element of draws, so the fits need no lock. The generator and
  // the current orbit are not touched here, which keeps the result independent of thread timing.
  c.trials.pool().ForEach(kTrialCount, [&](long k, int) {
    Draw& d = (*draws)[static_cast<std::size_t>(k)];
    if (!d.fitted) return;
    DeferredKeplerMessages messages;
    d.fit = FitThieleInnes(c.observations, d.e, d.T, d.P);
    // Only the count is kept; the messages are written in the loop below, in draw order.
    d.messages = messages.count();
  });
  RandomPhase phase;
  Extended best = kInitialBest;
  for (long k = 1; k <= kTrialCount; ++k) {
    // The table counts from 1 and draws from 0, hence k - 1.
    const Draw& d = (*draws)[static_cast<std::size_t>(k - 1)];
    if (d.fitted) {
      WriteKeplerMessages(d.messages);
      StoreCoefficients(orbit, d.fit.coefficients);
      SetRow(table, k, d.fit.fitError, d.e, d.P, d.T);
      phase.anyFitted = true;
      // The strict comparison keeps the earlier of two equal errors, and a NaN error never wins.
      if (d.fit.fitError < best) {
        best = d.fit.fitError;
        phase.best = {d.e, d.P, d.T};
      }
    } else {
      SetRow(table, k, kRejectedTrialError, d.e, d.P, d.T);
    }
  }
  return phase;
}

void RunOrbitPipeline(PipelineContext& c, bool secondPass) {
  ObservationSet& set = c.observations;
  CurrentOrbit& orbit = c.orbit;
  SearchState& search = c.search;
  Console& console = ActiveConsole();
  console.ClearScreen();
  TrialTable table;
  // With too few observations the screen is already cleared, but exclusions, orbit and motion stay
  // as they were.
  if (set.obsCount < kFewestObservations) return;
  if (!secondPass)
    for (long j = 1; j <= set.obsCount; ++j) set.obsExcluded[j] = 0;
  search.varyE = true;
  search.varyT = true;
  search.varyP = true;

  Extended elapsed = MinutesSince(c.budget.runStartTime);
  std::string line = "tkmjd=";
  AppendFixed(line, elapsed, 10, 5);
  console.WriteLine(line);
  console.Flush();

  const RandomPhase phase = DrawTrialOrbits(c, table);
  Trial bestTrial = phase.best;
  SortTrials(*table.fitError, *table.e, *table.P, *table.T, kTrialCount);
  // Without a fitted trial, phase.best still holds its zeros, including a zero period, so a table
  // row replaces it.
  if (!phase.anyFitted) bestTrial = {(*table.e)[1], (*table.P)[1], (*table.T)[1]};

  // Refinement of the best candidates, from the rounded values of the table.
  Extended best = kInitialBest;
  long k = 0;
  // Time is checked between candidates only, so a search under way is not cut short here. If the
  // limit has already passed, k stays 0 and the final search starts from the random phase's best
  // trial.
  while (k < kCandidateLimit && elapsed < kPassTimeLimitMinutes) {
    ++k;
    orbit.orbE = (*table.e)[k];
    orbit.orbP = (*table.P)[k];
    orbit.orbT = (*table.T)[k];
    // Numbers the candidates 1 to 10 in the first pass and 11 to 20 in the second; the final
    // search gets -k, such as -10 after ten candidates.
    search.testCount = static_cast<std::int16_t>(secondPass ? kCandidateLimit + k : k);
    SearchContext context{set, c.work, orbit, search, c.worst, c.random, c.budget, c.trials};
    SearchOrbit(context, false);
    elapsed = MinutesSince(c.budget.runStartTime);
    if (search.searchRms < best) {
      best = search.searchRms;
      bestTrial = {orbit.orbE, orbit.orbP, orbit.orbT};
    }
  }

  // Final search, with a time budget of its own.
  c.budget.runStartTime = ClockNow();
  // The orbit still holds the result of the last candidate, which need not be the best one.
  orbit.orbP = bestTrial.P;
  orbit.orbE = bestTrial.e;
  orbit.orbT = bestTrial.T;
  search.testCount = static_cast<std::int16_t>(-k);
  SearchContext context{set, c.work, orbit, search, c.worst, c.random, c.budget, c.trials};
  SearchOrbit(context, !secondPass);

  // The search may have moved e, T and P, so the coefficients are fitted again to match the final
  // elements before the conversion.
  const ThieleInnesFit fit =
      FitThieleInnes(set, orbit.orbE, orbit.orbT, orbit.orbP);
  StoreCoefficients(orbit, fit.coefficients);
  const OrbitOrientation o = ThieleInnesToCampbell(fit.coefficients);
  orbit.orbA = o.a;
  orbit.orbIncl = o.incl;
  orbit.orbNode = o.node;
  orbit.orbOmega = o.omega;
  c.finalOrbit = {orbit.orbE,    orbit.orbT,    orbit.orbP,    orbit.orbA,
                  orbit.orbIncl, orbit.orbNode, orbit.orbOmega};
  c.motion = ApparentMotionFromOrbit(c.finalOrbit, 0, c.motion.parallax);
  // Needs the motion assigned just above, since the sign is chosen by comparing that motion with
  // the observations.
  c.motion.radialVelocity = ChooseRadialVelocitySign(c.motion, set);
}
