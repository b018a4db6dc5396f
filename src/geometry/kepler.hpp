#pragma once

#include <string_view>

#include "numeric/sine_cosine.hpp"
#include "platform/extended.hpp"

// Limits of the Newton iterations for Kepler's equation.
inline constexpr Extended kKeplerTolerance = 1e-16L;      // on the change of E
inline constexpr Extended kHyperbolicTolerance = 1e-12L;  // on the change of H
inline constexpr long kKeplerCounterLimit = 10000;        // 2 counts per elliptic step
inline constexpr long kKeplerFailureMarker = 30001;       // counter after a blow-up
inline constexpr Extended kKeplerBlowUpLimit = 1e10L;
// Magnitude up to which reductions by whole turns are made by repeated
// subtraction of 2 pi (at most about 160,000 steps); beyond it by one exact
// remainder.
inline constexpr Extended kExactTurnReductionLimit = 1e6L;

// Console line of an elliptic call whose first pass failed.
inline constexpr std::string_view kKeplerFailureMessage = "Uravnenie keplera ne reshaetsa2";

// While an object of this type lives on a thread, the failure lines of the
// Kepler solver (kKeplerFailureMessage) that this thread would write are
// counted instead, so that a solution made on a thread of the pool writes
// nothing to the console, and the thread that takes its result writes them
// (WriteKeplerMessages) in the program's order. Scopes nest: the inner one
// counts.
class DeferredKeplerMessages {
 public:
  DeferredKeplerMessages();
  ~DeferredKeplerMessages();
  DeferredKeplerMessages(const DeferredKeplerMessages&) = delete;
  DeferredKeplerMessages& operator=(const DeferredKeplerMessages&) = delete;
  // Lines counted so far.
  long count() const { return count_; }

 private:
  friend void NoteKeplerFailure();
  long count_ = 0;
  DeferredKeplerMessages* outer_;
};

// One failure line: written to the console, or counted in the scope of this
// thread if there is one.
void NoteKeplerFailure();

// NoteKeplerFailure `count` times.
void WriteKeplerMessages(long count);

// Eccentric (e <= 1) or hyperbolic (e > 1) anomaly for a mean anomaly.
//   meanAnomaly  radians, any size; reduced into [-pi, pi] by whole turns
//   e            eccentricity, >= 0
// Returns the anomaly in radians, always finite.
// Notes:
//  1. M is reduced as "while M > pi subtract 2 pi, then while M < -pi add
//     2 pi"; pi and -pi stay as they are. The elliptic iterates are wrapped
//     the same way into [-10 pi, 10 pi] (first pass) or [-100 pi, 100 pi]
//     (retry). A magnitude above kExactTurnReductionLimit is first replaced
//     by its exact remainder after division by 2 pi, so the reduction ends
//     in bounded time (from about 1.5e20 up the subtraction alone would
//     never end, for an infinity never at all). Below the limit the results
//     are those of the repeated subtraction bit for bit; above it they
//     differ only by that subtraction's rounding and by where the next
//     Newton step starts, not in accuracy. Each subtraction rounds at the
//     size of M: M = 4e4 comes out up to 1e-12 off a whole number of turns.
//  2. Elliptic branch (e = 1 included, and a negative e of a trial orbit
//     not yet rejected): Newton from E = M; the counter grows by 2 per step
//     and a pass whose counter passes 10000 has failed, even if its last
//     step met the tolerance 1e-16. A NaN or infinite iterate is a blow-up
//     (counter 30001, failed pass); since every finite iterate is wrapped
//     into the bounds, that is the only blow-up there is.
//  3. Where 1 - e cos E is 0 (e = 1 with E = 0) and E - e sin E - M is 0 as
//     well, E solves the equation and is kept (e = 1, M = 0 gives 0 in one
//     step); with a residual left, the step is infinite: a blow-up. With
//     e = 1 that happens for every 0 < |M| < about 2.3e-10, whose cosine
//     rounds to 1: the message, and M back.
//  4. A failed first pass writes kKeplerFailureMessage once (or counts it
//     in the thread's DeferredKeplerMessages) and retries for
//     M - 2 pi from E = M with the wider bounds; the retry's last iterate is
//     returned, converged or not. If the retry blew up as well, the reduced
//     M is returned (0 for a NaN or infinite M), so no NaN reaches a
//     position.
//  5. e > 1: SolveKeplerHyperbolic with the reduced M, silently.
//  6. sin E and cos E of every Newton step come from SineAndCosine (the x87
//     instruction within 4 pi, where the wrapped iterates nearly always lie).
Extended SolveKepler(Extended meanAnomaly, Extended e);

// SolveKepler for several mean anomalies of one eccentricity.
//   meanAnomalies  radians, count of them
//   anomalies      returned: anomalies[i] = SolveKepler(meanAnomalies[i], e),
//                  to the bit, the console line included
//   count          >= 0
//   e              eccentricity, as for SolveKepler
// Notes: for e <= 1 four Newton iterations run interleaved, each with its
// own counter and exit, so that the latencies of their sine-and-cosine
// instructions overlap (about a quarter less time per solution); a lane
// whose iteration ends takes the next anomaly. For e > 1 the hyperbolic
// solutions are made one after the other.
void SolveKeplerSeveral(const Extended* meanAnomalies, Extended* anomalies, long count,
                        Extended e);

// The same, and sines[i], cosines[i] = SineAndCosine(anomalies[i]) (taken in
// the lane as its iteration ends, so that it too overlaps the steps of the
// other lanes), for the orbit-plane coordinates of an elliptic orbit.
void SolveKeplerSeveral(const Extended* meanAnomalies, Extended* anomalies, Extended* sines,
                        Extended* cosines, long count, Extended e);

// Hyperbolic anomaly for a mean anomaly.
//   meanAnomaly  radians, as reduced by SolveKepler
//   e            eccentricity, > 1
// Returns H with e sinh H - H = M, always finite.
// Notes:
//  1. Newton from H = M with the written sinh and cosh; stops when the
//     change is below 1e-12 or after 10001 steps, and then returns the last
//     iterate whether converged or not. No message.
//  2. The derivative e cosh H - 1 is at least e - 1 > 0 for every finite H,
//     so it does not vanish (were it 0, the step would be infinite and end
//     the iteration as follows). A NaN or infinite iterate (cosh overflows beyond
//     |H| of about 11356, as after a near-zero derivative for e just above 1;
//     or e itself infinite) ends the iteration and returns meanAnomaly (0
//     when that is NaN or infinite).
Extended SolveKeplerHyperbolic(Extended meanAnomaly, Extended e);

// sinh x written out as 0.5 (exp(x) - exp(-x)).
Extended HyperbolicSine(Extended x);
// cosh x written out as 0.5 (exp(x) + exp(-x)).
Extended HyperbolicCosine(Extended x);

// The anomaly of SolveKepler with the bookkeeping of its iterations.
struct KeplerSolution {
  Extended anomaly;  // what SolveKepler returns
  long counter;      // final counter of the pass that gave the anomaly
                     // (hyperbolic branch: 1 per step)
  long newtonSteps;  // Newton steps of all passes together
  bool retried;      // the first elliptic pass failed (message written)
};

// SolveKepler with its bookkeeping, for tests and benchmarks; the same
// anomaly, the same console line.
KeplerSolution SolveKeplerDetailed(Extended meanAnomaly, Extended e);
