#include "geometry/kepler.hpp"

#include <cmath>
#include <limits>

#include "numeric/constants.hpp"
#include "numeric/sine_cosine.hpp"
#include "platform/console.hpp"
#include "platform/work_counters.hpp"

namespace {

thread_local DeferredKeplerMessages* deferredMessages = nullptr;

}  // namespace

DeferredKeplerMessages::DeferredKeplerMessages() : outer_(deferredMessages) {
  deferredMessages = this;
}

DeferredKeplerMessages::~DeferredKeplerMessages() { deferredMessages = outer_; }

void NoteKeplerFailure() {
  if (deferredMessages != nullptr) {
    ++deferredMessages->count_;
  } else {
    ActiveConsole().WriteLine(kKeplerFailureMessage);
  }
}

void WriteKeplerMessages(long count) {
  for (long i = 0; i < count; ++i) NoteKeplerFailure();
}

namespace {

inline constexpr Extended kFirstPassWrap = 10 * kPi;
inline constexpr Extended kRetryWrap = 100 * kPi;

// x brought into [-bound, bound] by whole turns: while x > bound subtract
// 2 pi, then while x < -bound add 2 pi. A magnitude beyond the exact limit
// is first replaced by its exact remainder after division by 2 pi (below
// 2 pi in size), so that the loops make at most one step; a NaN or an
// infinity is returned as it is.
inline Extended ReduceByTurns(Extended x, Extended bound) {
  if (!(std::fabs(x) <= kExactTurnReductionLimit)) [[unlikely]] {
    if (!std::isfinite(x)) return x;
    x = std::fmod(x, kTwoPi);
  }
  while (x > bound) x -= kTwoPi;
  while (x < -bound) x += kTwoPi;
  return x;
}

inline Extended FiniteOrZero(Extended x) { return std::isfinite(x) ? x : 0; }

struct Pass {
  Extended anomaly;  // the last iterate
  long counter;
  long steps;
};

// One elliptic Newton pass for E - e sin E = m from E = start, iterates
// wrapped into [-wrap, wrap]. Failed when the counter ends above the limit.
inline Pass EllipticPass(Extended m, Extended e, Extended start, Extended wrap) {
  Extended iterate = start;
  Extended next;
  Extended previous;
  long k = 0;
  long steps = 0;
  do {
    ++k;
    ++steps;
    // The iterates stay within a few turns of zero (wrapped into the bounds),
    // where the x87 instruction gives both values at a fraction of the cost.
    const SineCosine sc = SineAndCosine(iterate);
    const Extended f = iterate - e * sc.sine - m;
    const Extended derivative = 1 - e * sc.cosine;
    if (derivative != 0) [[likely]] {
      next = iterate - f / derivative;
    } else {
      // e = 1 at E = 0: the iterate is a root when nothing is left over,
      // otherwise the Newton step is infinite.
      next = f == 0 ? iterate : std::numeric_limits<Extended>::infinity();
    }
    next = ReduceByTurns(next, wrap);
    previous = iterate;
    iterate = next;
    ++k;
    // Written so that a NaN counts as a blow-up too.
    if (!(std::fabs(next) <= kKeplerBlowUpLimit)) k = kKeplerFailureMarker;
  } while (!(std::fabs(previous - next) < kKeplerTolerance || k > kKeplerCounterLimit));
  return {next, k, steps};
}

// The message and the one retry after a failed first pass; kept out of
// line, off the path of every well-behaved call.
[[gnu::noinline]] KeplerSolution RetryElliptic(Extended m, Extended e, long firstSteps) {
  NoteKeplerFailure();
  const Pass retry = EllipticPass(m - kTwoPi, e, m, kRetryWrap);
  // A finite last iterate is returned converged or not; after a blow-up
  // the reduced M is the one finite anomaly at hand.
  const Extended anomaly = std::isfinite(retry.anomaly) ? retry.anomaly : FiniteOrZero(m);
  return {anomaly, retry.counter, firstSteps + retry.steps, true};
}

KeplerSolution SolveHyperbolicDetailed(Extended m, Extended e) {
  Extended h = m;
  long k = 0;
  Extended previous;
  do {
    previous = h;
    // The two exponentials of the written sinh and cosh, taken once.
    const Extended up = std::exp(h);
    const Extended down = std::exp(-h);
    const Extended sinh = 0.5L * (up - down);
    const Extended cosh = 0.5L * (up + down);
    h = h - (e * sinh - h - m) / (e * cosh - 1);
    ++k;
    // An overflowed cosh leaves inf / inf; nothing finite to go on from.
    if (!std::isfinite(h)) [[unlikely]]
      return {FiniteOrZero(m), k, k, false};
  } while (!(std::fabs(previous - h) < kHyperbolicTolerance || k > kKeplerCounterLimit));
  return {h, k, k, false};
}

// One Newton step of EllipticPass on a lane of SolveKeplerSeveral; true
// when the pass ends. Every operation is EllipticPass's, in its order.
struct Lane {
  Extended m;        // the reduced mean anomaly
  Extended iterate;
  Extended next;
  long k;
  long steps;
  long index;        // the anomaly being solved; -1 for an idle lane
};

[[gnu::always_inline]] inline bool LaneStep(Lane& lane, Extended e) {
  ++lane.k;
  ++lane.steps;
  const SineCosine sc = SineAndCosine(lane.iterate);
  const Extended f = lane.iterate - e * sc.sine - lane.m;
  const Extended derivative = 1 - e * sc.cosine;
  Extended next;
  if (derivative != 0) [[likely]] {
    next = lane.iterate - f / derivative;
  } else {
    next = f == 0 ? lane.iterate : std::numeric_limits<Extended>::infinity();
  }
  next = ReduceByTurns(next, kFirstPassWrap);
  const Extended previous = lane.iterate;
  lane.iterate = next;
  lane.next = next;
  ++lane.k;
  if (!(std::fabs(next) <= kKeplerBlowUpLimit)) lane.k = kKeplerFailureMarker;
  return std::fabs(previous - next) < kKeplerTolerance || lane.k > kKeplerCounterLimit;
}

inline void LaneStart(Lane& lane, const Extended* meanAnomalies, long index) {
  CountKeplerSolution();
  lane.m = ReduceByTurns(meanAnomalies[index], kPi);
  lane.iterate = lane.m;
  lane.k = 0;
  lane.steps = 0;
  lane.index = index;
}

// The anomaly of a lane whose pass has ended, as Solve returns it.
inline Extended LaneResult(const Lane& lane, Extended e) {
  if (lane.k <= kKeplerCounterLimit) [[likely]]
    return lane.next;
  return RetryElliptic(lane.m, e, lane.steps).anomaly;
}

inline KeplerSolution Solve(Extended meanAnomaly, Extended e) {
  CountKeplerSolution();
  const Extended m = ReduceByTurns(meanAnomaly, kPi);
  if (e > 1) return SolveHyperbolicDetailed(m, e);
  const Pass first = EllipticPass(m, e, m, kFirstPassWrap);
  if (first.counter <= kKeplerCounterLimit) [[likely]]
    return {first.anomaly, first.counter, first.steps, false};
  return RetryElliptic(m, e, first.steps);
}

}  // namespace

Extended SolveKepler(Extended meanAnomaly, Extended e) {
  return Solve(meanAnomaly, e).anomaly;
}

KeplerSolution SolveKeplerDetailed(Extended meanAnomaly, Extended e) {
  return Solve(meanAnomaly, e);
}

namespace {

// SolveKeplerSeveral, and with sineCosine also SineAndCosine of each anomaly
// (taken in the lane as its iteration ends, beside the steps of the others).
template <bool kWithSineCosine>
void SolveInLanes(const Extended* meanAnomalies, Extended* anomalies, Extended* sines,
                  Extended* cosines, long count, Extended e) {
  // Four Newton iterations side by side, each with its own counter and
  // exit: their sine-and-cosine instructions do not wait for one another,
  // so their latencies overlap. A lane whose pass ends takes the next
  // anomaly.
  constexpr int kLanes = 4;
  Lane lanes[kLanes];
  long next = 0;
  int busy = 0;
  for (Lane& lane : lanes) {
    if (next < count) {
      LaneStart(lane, meanAnomalies, next++);
      ++busy;
    } else {
      lane.index = -1;
    }
  }
  // One step of every busy lane per round, written out four times so that
  // the steps of the lanes stand side by side in the code.
  const auto advance = [&](Lane& lane) __attribute__((always_inline)) {
    if (lane.index < 0 || !LaneStep(lane, e)) return;
    const Extended anomaly = LaneResult(lane, e);
    anomalies[lane.index] = anomaly;
    if constexpr (kWithSineCosine) {
      const SineCosine sc = SineAndCosine(anomaly);
      sines[lane.index] = sc.sine;
      cosines[lane.index] = sc.cosine;
    }
    if (next < count) {
      LaneStart(lane, meanAnomalies, next++);
    } else {
      lane.index = -1;
      --busy;
    }
  };
  static_assert(kLanes == 4);
  while (busy > 0) {
    advance(lanes[0]);
    advance(lanes[1]);
    advance(lanes[2]);
    advance(lanes[3]);
  }
}

}  // namespace

void SolveKeplerSeveral(const Extended* meanAnomalies, Extended* anomalies, long count,
                        Extended e) {
  if (e > 1) {
    for (long i = 0; i < count; ++i) anomalies[i] = Solve(meanAnomalies[i], e).anomaly;
    return;
  }
  SolveInLanes<false>(meanAnomalies, anomalies, nullptr, nullptr, count, e);
}

void SolveKeplerSeveral(const Extended* meanAnomalies, Extended* anomalies, Extended* sines,
                        Extended* cosines, long count, Extended e) {
  if (e > 1) {
    for (long i = 0; i < count; ++i) {
      anomalies[i] = Solve(meanAnomalies[i], e).anomaly;
      const SineCosine sc = SineAndCosine(anomalies[i]);
      sines[i] = sc.sine;
      cosines[i] = sc.cosine;
    }
    return;
  }
  SolveInLanes<true>(meanAnomalies, anomalies, sines, cosines, count, e);
}

Extended SolveKeplerHyperbolic(Extended meanAnomaly, Extended e) {
  return SolveHyperbolicDetailed(meanAnomaly, e).anomaly;
}

Extended HyperbolicSine(Extended x) { return 0.5L * (std::exp(x) - std::exp(-x)); }

Extended HyperbolicCosine(Extended x) { return 0.5L * (std::exp(x) + std::exp(-x)); }
