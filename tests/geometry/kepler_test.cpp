#include "geometry/kepler.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "numeric/constants.hpp"
#include "numeric/sine_cosine.hpp"
#include "support/extended_expect.hpp"
#include "support/recording_console.hpp"

namespace {

using Quad = __float128;

// pi in 113 bits.
const Quad kQuadPi = acosq(Quad(-1));

const std::string kMessageLine = std::string(kKeplerFailureMessage) + "\n";

// |E - e sin E - M| in 113 bits, taken modulo whole turns of the true 2 pi
// (the solver works on M reduced by the extended 2 pi).
Extended EllipticResidual(Extended anomaly, Extended e, Extended meanAnomaly) {
  const Quad r = Quad(anomaly) - Quad(e) * sinq(Quad(anomaly)) - Quad(meanAnomaly);
  const Quad twoPi = 2 * kQuadPi;
  return static_cast<Extended>(fabsq(r - twoPi * roundq(r / twoPi)));
}

// 1.5 sinh H - H = M solved by Newton in 113 bits.
Quad QuadHyperbolicRoot(Quad m, Quad e) {
  Quad h = m;
  for (int i = 0; i < 100; ++i) h -= (e * sinhq(h) - h - m) / (e * coshq(h) - 1);
  return h;
}

TEST(SolveKepler, CircularOrbitReturnsTheReducedAnomalyInOneStep) {
  // e = 0: the first step leaves E = M, so the pass stops at once with the
  // counter at 2. The reductions 4 - 2 pi, -4 + 2 pi and 7 - 2 pi are exact
  // in extended arithmetic (Sterbenz: the operands lie within a factor 2);
  // +-pi stay as they are; 100 takes 16 subtractions.
  struct Case {
    Extended m;
    Extended wantExact;  // NaN: compare with the 113-bit value only
    Quad wantQuad;
  };
  const Quad pi = kQuadPi;
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  const Case cases[] = {
      {0.5L, 0.5L, Quad(0.5L)},
      {4.0L, 4.0L - kTwoPi, 4 - 2 * pi},
      {-4.0L, -4.0L + kTwoPi, -4 + 2 * pi},
      {7.0L, 7.0L - kTwoPi, 7 - 2 * pi},
      {kPi, kPi, pi},
      {-kPi, -kPi, -pi},
      {100.0L, nan, 100 - 32 * pi},
  };
  RecordingConsole console;
  ConsoleScope scope(console);
  for (const Case& c : cases) {
    const KeplerSolution s = SolveKeplerDetailed(c.m, 0);
    if (!std::isnan(c.wantExact)) {
      EXPECT_EQ(s.anomaly, c.wantExact) << Digits21(c.m);
    }
    // The extended 2 pi is off by 2.4e-19; 16 roundings add at most 16 ulp.
    EXPECT_EXT_NEAR(static_cast<Extended>(c.wantQuad), s.anomaly, 1e-17L) << Digits21(c.m);
    EXPECT_EQ(s.counter, 2);
    EXPECT_EQ(s.newtonSteps, 1);
    EXPECT_FALSE(s.retried);
    EXPECT_EQ(SolveKepler(c.m, 0), s.anomaly);
  }
  EXPECT_EQ(console.written, "");
}

// The first pass as the iteration is stated, with plain loops for the
// reductions and the solver's own sine and cosine. Empty when an iterate
// grows beyond 1e6, where those loops would take too long for a test (and
// beyond about 1.5e20 never end).
struct PlainResult {
  Extended anomaly;
  long counter;
  bool toleranceMet;  // the last step changed E by less than 1e-16
};
std::optional<PlainResult> PlainFirstPass(Extended m, Extended e) {
  while (m > kPi) m -= kTwoPi;
  while (m < -kPi) m += kTwoPi;
  Extended E = m;
  Extended next;
  Extended old;
  long k = 0;
  do {
    k = k + 1;
    const SineCosine sc = SineAndCosine(E);
    next = E - (E - e * sc.sine - m) / (1 - e * sc.cosine);
    if (!(std::fabs(next) <= 1e6L)) return std::nullopt;
    while (next > 10 * kPi) next -= kTwoPi;
    while (next < -10 * kPi) next += kTwoPi;
    old = E;
    E = next;
    k = k + 1;
    if (std::fabs(next) > 1e10L) k = 30001;
  } while (!(std::fabs(old - next) < 1e-16L || k > 10000));
  return PlainResult{next, k, std::fabs(old - next) < 1e-16L};
}

TEST(SolveKepler, AgreesBitForBitWithThePlainIteration) {
  // Moderate mean anomalies and iterates, where the plain loops are well
  // defined: the bounded reductions must change nothing. e = 1 with a small
  // M gives Newton steps of about 2/M (1 - cos M is about M^2/2), so the
  // wrap of the iterates runs hundreds to tens of thousands of times.
  const Extended eccentricities[] = {0, 0.2L, 0.5L, 0.8L, 0.95L, 0.99L, 0.999L, 1};
  long compared = 0;
  long beyondPlainReach = 0;
  auto check = [&](Extended m, Extended e) {
    const std::optional<PlainResult> plain = PlainFirstPass(m, e);
    if (!plain) {
      ++beyondPlainReach;
      return;
    }
    ASSERT_LE(plain->counter, kKeplerCounterLimit) << Digits21(m) << " " << Digits21(e);
    const KeplerSolution s = SolveKeplerDetailed(m, e);
    EXPECT_EQ(s.anomaly, plain->anomaly) << Digits21(m) << " " << Digits21(e);
    EXPECT_EQ(s.counter, plain->counter) << Digits21(m) << " " << Digits21(e);
    ++compared;
  };
  for (Extended e : eccentricities)
    for (int i = 0; i <= 270; ++i) check(-50 + i * 0.37L, e);
  for (Extended m : {1e-3L, -1e-3L, 1e-4L, 1e-5L, -1e-5L}) check(m, 1);
  // Only e = 1 can throw an iterate beyond 1e6 (after a step from near
  // E = 2 pi k); the small-M cases must all be compared.
  EXPECT_LE(beyondPlainReach, 3);
  EXPECT_EQ(compared + beyondPlainReach, 8 * 271 + 5);
}

TEST(SolveKepler, ResidualBelow1e15OverTheEllipticRange) {
  RecordingConsole console;
  ConsoleScope scope(console);
  Extended worst = 0;
  for (int ie = 0; ie <= 23; ++ie) {
    const Extended e = ie <= 19 ? ie * 0.05L : (ie == 20 ? 0.97L : ie == 21 ? 0.99L
                                                        : ie == 22 ? 0.995L : 0.999L);
    for (int im = -320; im <= 320; ++im) {
      const Extended m = im * 0.01L;  // [-3.2, 3.2]: both ends cross +-pi
      const Extended r = EllipticResidual(SolveKepler(m, e), e, m);
      EXPECT_LT(r, 1e-15L) << Digits21(m) << " " << Digits21(e);
      worst = std::max(worst, r);
    }
    // A few mean anomalies many turns away. Each subtraction of 2 pi
    // rounds at the size of M, up to 2^-64 |M|, and there are about
    // |M| / 2 pi of them; the extended 2 pi is off by 2.4e-19 per turn.
    for (Extended m : {-1234.5L, 77.7L, 40000.25L}) {
      const Extended r = EllipticResidual(SolveKepler(m, e), e, m);
      const Extended turns = std::fabs(m) / kTwoPi + 1;
      EXPECT_LT(r, 1e-15L + turns * (0x1p-64L * std::fabs(m) + 2.5e-19L))
          << Digits21(m) << " " << Digits21(e);
    }
  }
  EXPECT_EQ(console.written, "");
  EXPECT_LT(worst, 1e-15L);
}

TEST(SolveKepler, UnitEccentricityTakesTheEllipticBranch) {
  RecordingConsole console;
  ConsoleScope scope(console);
  // E - sin E = 1 (elliptic) has its root near 1.9346; the hyperbolic
  // sinh H - H = 1 has it near 1.9979.
  const Extended anomaly = SolveKepler(1, 1);
  EXPECT_LT(EllipticResidual(anomaly, 1, 1), 1e-18L);
  EXPECT_GT(std::fabs(HyperbolicSine(anomaly) - anomaly - 1), 0.1L);
  // M = 0: 1 - e cos E is 0 at the start, but so is the residual; E = 0 is
  // the root and is kept, in one step.
  const KeplerSolution atZero = SolveKeplerDetailed(0, 1);
  EXPECT_EQ(atZero.anomaly, 0);
  EXPECT_EQ(atZero.counter, 2);
  EXPECT_FALSE(atZero.retried);
  EXPECT_EQ(console.written, "");
}

TEST(SolveKepler, ZeroDerivativeWithAResidualFailsBothPasses) {
  // e = 1, M = 1e-12: cos(1e-12) = 1 - 5e-25 rounds to 1, so 1 - e cos E is 0
  // while E - sin E - M is about -1e-12; the Newton step is infinite (the
  // plain loop "while E' > 10 pi" would never end). The retry, for
  // M - 2 pi from the same start, meets the same zero: the reduced M comes
  // back.
  RecordingConsole console;
  ConsoleScope scope(console);
  const KeplerSolution s = SolveKeplerDetailed(1e-12L, 1);
  EXPECT_EQ(s.anomaly, 1e-12L);
  EXPECT_TRUE(s.retried);
  EXPECT_EQ(s.counter, kKeplerFailureMarker);
  EXPECT_EQ(s.newtonSteps, 2);
  EXPECT_EQ(console.written, kMessageLine);
  // cos M rounds to 1 while M^2 / 2 is below half the spacing under 1
  // (2^-65), that is for M below 2^-32 = 2.33e-10.
  console.written.clear();
  EXPECT_EQ(SolveKepler(2.3e-10L, 1), 2.3e-10L);
  EXPECT_EQ(console.written, kMessageLine);
  console.written.clear();
  const Extended above = SolveKepler(2.4e-10L, 1);
  EXPECT_LT(EllipticResidual(above, 1, 2.4e-10L), 1e-20L);
  EXPECT_EQ(console.written, "");
}

TEST(SolveKepler, HugeNewtonStepIsWrappedInBoundedTime) {
  // e = 1, M = 1e-9: 1 - cos M is about 5e-19 and the residual about -1e-9,
  // so the first step jumps to about 2e9, beyond the exact reduction limit
  // (the plain loop would subtract 2 pi some 3e8 times). M = 1e-6 jumps to
  // about 2e6. The iteration goes on from the wrapped iterate and converges
  // to the root near (6 M)^(1/3).
  RecordingConsole console;
  ConsoleScope scope(console);
  for (Extended m : {1e-9L, 1e-6L, -1e-6L}) {
    const KeplerSolution s = SolveKeplerDetailed(m, 1);
    EXPECT_FALSE(s.retried) << Digits21(m);
    EXPECT_LT(EllipticResidual(s.anomaly, 1, m), 1e-20L) << Digits21(m);
    EXPECT_EXT_REL_NEAR(std::cbrt(6 * m), s.anomaly, 1e-3L);
  }
  EXPECT_EQ(console.written, "");
}

TEST(SolveKepler, LargeMeanAnomalyIsReducedInBoundedTime) {
  // Beyond the exact limit M is reduced by one exact remainder. The
  // reference for 1e7 subtracts the extended 2 pi 1,591,549 times in 113
  // bits, so it carries the extended 2 pi's offset but no rounding worth
  // speaking of.
  Quad reference = Quad(1e7L);
  while (reference > Quad(kPi)) reference -= Quad(kTwoPi);
  EXPECT_EXT_NEAR(static_cast<Extended>(reference), SolveKepler(1e7L, 0), 4e-18L);
  EXPECT_EXT_NEAR(-static_cast<Extended>(reference), SolveKepler(-1e7L, 0), 4e-18L);
  // From about 1.5e20 up subtracting 2 pi no longer changes M at all.
  for (Extended m : {1e30L, -1e30L, 1e4000L}) {
    const Extended anomaly = SolveKepler(m, 0.3L);
    EXPECT_LE(std::fabs(anomaly), kPi + 0.3L) << Digits21(m);
    EXPECT_LT(EllipticResidual(anomaly, 0.3L, std::fmod(m, kTwoPi)), 1e-15L) << Digits21(m);
  }
}

TEST(SolveKepler, FailingCallWritesTheMessageOnceAndReturnsAFiniteAnomaly) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  const Extended inf = std::numeric_limits<Extended>::infinity();
  struct Case {
    const char* what;
    Extended m;
    Extended e;
    Extended want;  // NaN: the retry's own result, checked below
  };
  const Case cases[] = {
      // Outside the physical range, but trial orbits reach the solver before
      // they are rejected: with e = -1.5 Newton keeps cycling, and the first
      // pass runs out of its counter.
      {"cycling", kPi * -18039 / 20000, -1.5L, nan},
      {"zero derivative", 1e-12L, 1, 1e-12L},
      {"NaN mean anomaly", nan, 0.5L, 0},
      {"infinite mean anomaly", inf, 0.5L, 0},
      {"NaN eccentricity", 7, nan, 7.0L - kTwoPi},
  };
  for (const Case& c : cases) {
    RecordingConsole console;
    ConsoleScope scope(console);
    const KeplerSolution s = SolveKeplerDetailed(c.m, c.e);
    EXPECT_EQ(console.written, kMessageLine) << c.what;
    EXPECT_TRUE(s.retried) << c.what;
    EXPECT_TRUE(std::isfinite(s.anomaly)) << c.what;
    if (!std::isnan(c.want)) {
      EXPECT_EQ(s.anomaly, c.want) << c.what;
    }
    console.written.clear();
    EXPECT_EQ(SolveKepler(c.m, c.e), s.anomaly) << c.what;
    EXPECT_EQ(console.written, kMessageLine) << c.what;
  }
}

TEST(SolveKepler, CounterGrowsByTwoAndEndsThePassAfter5001Steps) {
  // Two cases outside the physical range (trial orbits reach the solver
  // with such e before they are rejected) where Newton wanders for long:
  //  - e = -1.5: the first pass never meets the tolerance and stops when its
  //    counter reaches 2 x 5001 = 10002 > 10000;
  //  - e = -2.95: the first pass meets the tolerance in its 5001st step, the
  //    counter is 10002 all the same, and the pass counts as failed. (M lies
  //    just beyond the value at which E + 2.95 sin E - M has a double root
  //    near E = -4.37; the iterates linger there for thousands of steps, and
  //    how many depends on the last bits of every sine and cosine, so M was
  //    found by a scan for the solver's own.)
  // Both retries for M - 2 pi converge; their root, 2 pi below one for M,
  // solves the original equation up to a whole turn.
  struct Case {
    Extended m;
    Extended e;
    bool firstPassMetTolerance;
  };
  const Case cases[] = {
      {kPi * -18039 / 20000, -1.5L, false},
      {kPi * -506444116 / 1000000000, -2.95L, true},
  };
  for (const Case& c : cases) {
    const std::optional<PlainResult> plain = PlainFirstPass(c.m, c.e);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->counter, 10002);
    EXPECT_EQ(plain->toleranceMet, c.firstPassMetTolerance);

    RecordingConsole console;
    ConsoleScope scope(console);
    const KeplerSolution s = SolveKeplerDetailed(c.m, c.e);
    ASSERT_TRUE(s.retried) << Digits21(c.e);
    EXPECT_EQ(console.written, kMessageLine);
    EXPECT_EQ(s.counter % 2, 0);
    EXPECT_LE(s.counter, kKeplerCounterLimit);
    EXPECT_EQ(s.newtonSteps - s.counter / 2, 5001);
    EXPECT_LT(EllipticResidual(s.anomaly, c.e, c.m), 1e-15L);
  }
}

bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

// Anomalies solved side by side are those of single calls to the bit, with
// as many console lines, whatever the order the lanes finish in.
TEST(SolveKeplerSeveral, IsSolveKeplerOfEachAnomalyToTheBit) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  const Extended inf = std::numeric_limits<Extended>::infinity();
  std::uint32_t seed = 4711;
  const auto uniform = [&seed] {
    seed = seed * 134775813u + 1u;
    return static_cast<Extended>(seed) / 4294967296.0L;
  };
  std::vector<Extended> eccentricities = {0, 1e-9L, 0.1L, 0.5L, 0.9L, 0.99L, 0.999999L, 1,
                                          1.5L, 3, -0.2L, -1.5L};
  for (int i = 0; i < 20; ++i) eccentricities.push_back(uniform());
  RecordingConsole console;
  ConsoleScope scope(console);
  for (const Extended e : eccentricities) {
    for (const long count : {0L, 1L, 3L, 4L, 5L, 17L, 64L, 499L}) {
      std::vector<Extended> m(static_cast<std::size_t>(count));
      for (long i = 0; i < count; ++i) {
        const Extended u = uniform();
        // Mostly within a few turns, some far out, some at the edges.
        m[static_cast<std::size_t>(i)] = i % 7 == 3   ? 1e5L * (2 * u - 1)
                                         : i % 11 == 5 ? (i % 2 ? kPi : -kPi)
                                                       : 40 * (2 * u - 1);
      }
      if (count > 4) {
        m[1] = 1e-12L;  // with e = 1: the zero derivative, a retry
        m[2] = kPi * -18039 / 20000;  // with e = -1.5: the cycling pass
        m[4] = count > 17 ? nan : inf;
      }
      std::vector<Extended> got(static_cast<std::size_t>(count), -7);
      console.written.clear();
      SolveKeplerSeveral(m.data(), got.data(), count, e);
      const std::string severalLines = console.written;
      console.written.clear();
      for (long i = 0; i < count; ++i) {
        const Extended want = SolveKepler(m[static_cast<std::size_t>(i)], e);
        ASSERT_TRUE(SameBits(want, got[static_cast<std::size_t>(i)]))
            << "e " << Digits21(e) << " M " << Digits21(m[static_cast<std::size_t>(i)]);
      }
      EXPECT_EQ(severalLines, console.written) << Digits21(e);
    }
  }
}

TEST(SolveKeplerHyperbolic, ReducedMeanAnomalyAndResidual) {
  RecordingConsole console;
  ConsoleScope scope(console);
  // e = 1.5, M = 10: reduced to 10 - 4 pi = -2.566 (both subtractions exact)
  // before the hyperbolic equation is solved.
  const Extended reduced = (10.0L - kTwoPi) - kTwoPi;
  const KeplerSolution s = SolveKeplerDetailed(10, 1.5L);
  EXPECT_EXT_NEAR(static_cast<Extended>(QuadHyperbolicRoot(Quad(reduced), Quad(1.5L))), s.anomaly,
                  1e-18L);
  EXPECT_EQ(SolveKeplerHyperbolic(reduced, 1.5L), s.anomaly);
  EXPECT_FALSE(s.retried);

  Extended worst = 0;
  for (Extended e : {1.0001L, 1.01L, 1.1L, 1.5L, 2.0L, 5.0L, 100.0L}) {
    for (int im = -31; im <= 31; ++im) {
      const Extended m = im * 0.1L;
      const Extended h = SolveKepler(m, e);
      const Quad want = QuadHyperbolicRoot(Quad(m), Quad(e));
      // Newton is quadratic: the last change below 1e-12 leaves an error
      // at the rounding level, relative to the size of e sinh H.
      const Extended r = static_cast<Extended>(
          fabsq(Quad(e) * sinhq(Quad(h)) - Quad(h) - Quad(m)));
      EXPECT_LT(r, 1e-17L * (1 + std::fabs(m))) << Digits21(m) << " " << Digits21(e);
      EXPECT_EXT_NEAR(static_cast<Extended>(want), h, 1e-15L);
      worst = std::max(worst, r);
    }
  }
  EXPECT_EQ(console.written, "");
}

TEST(SolveKeplerHyperbolic, BreakdownReturnsTheMeanAnomalySilently) {
  // e just above 1 with a small M: e cosh H - 1 is about 5e-11 at H = 1e-5,
  // the first step lands near 2e5, where the exponentials overflow and the
  // next step is inf / inf. An infinite e gives inf / inf at once.
  RecordingConsole console;
  ConsoleScope scope(console);
  const KeplerSolution s = SolveKeplerDetailed(1e-5L, 1 + 1e-15L);
  EXPECT_EQ(s.anomaly, 1e-5L);
  EXPECT_EQ(s.newtonSteps, 2);
  EXPECT_EQ(SolveKepler(1, std::numeric_limits<Extended>::infinity()), 1);
  EXPECT_EQ(SolveKepler(std::numeric_limits<Extended>::quiet_NaN(), 2), 0);
  EXPECT_EQ(console.written, "");
}

TEST(HyperbolicFunctions, AsWritten) {
  // 0.5 (exp(x) -+ exp(-x)) against the 113-bit functions; for |x| >= 0.5
  // the difference of the exponentials loses at most a bit or two.
  for (Extended x : {0.5L, 1.0L, -2.0L, 3.75L, 20.0L}) {
    EXPECT_EXT_REL_NEAR(static_cast<Extended>(sinhq(Quad(x))), HyperbolicSine(x), 5e-19L);
    EXPECT_EXT_REL_NEAR(static_cast<Extended>(coshq(Quad(x))), HyperbolicCosine(x), 5e-19L);
  }
  EXPECT_EQ(HyperbolicSine(0), 0);
  EXPECT_EQ(HyperbolicCosine(0), 1);
}

}  // namespace
