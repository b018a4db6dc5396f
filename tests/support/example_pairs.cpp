/*
 * Defines the synthetic pairs and turns each into measures, an observation file and a readme.
 * MakePairs states the orbit, epochs, noise, seed, gross errors and tables of each pair;
 * ExampleMeasures computes the positions from them, and ExampleInput formats those. ExampleReadme
 * reads the same fields, so its text follows a changed definition, except for the free-text
 * description, which must be kept in step by hand.
 */
#include "support/example_pairs.hpp"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Sets only what every pair has. Noise, seed, outliers and tables keep the defaults of ExamplePair
// until the caller assigns them.
ExamplePair Pair(std::string name, std::string description, TextbookOrbit orbit,
                 std::vector<Extended> epochs) {
  ExamplePair p;
  p.name = std::move(name);
  p.description = std::move(description);
  p.orbit = orbit;
  p.epochs = std::move(epochs);
  return p;
}

std::vector<ExamplePair> MakePairs() {
  std::vector<ExamplePair> pairs;
  // The epochs span 12.75 years, one and a half revolutions of 8.5 years.
  pairs.push_back(Pair("synthetic-exact",
                       "24 exact measures of an orbit whose position angle increases "
                       "(i < 90 degrees)",
                       {8.5L, 2001.3L, 0.45L, 0.35L, 48, 35, 120}, EvenEpochs(1995, 2007.75L, 24)));
  pairs.push_back(Pair("synthetic-retrograde",
                       "24 exact measures of an eccentric orbit whose position angle decreases "
                       "(i > 90 degrees)",
                       {26, 1994.2L, 0.72L, 1.2L, 128, 150, 300}, EvenEpochs(1995, 2034, 24)));

  // Orbit and epochs are those of synthetic-exact, so the two pairs differ only by the noise and
  // the gross errors.
  ExamplePair outliers = Pair("synthetic-outliers",
                              "24 measures with 5 mas of noise, two of them gross errors",
                              {8.5L, 2001.3L, 0.45L, 0.35L, 48, 35, 120},
                              EvenEpochs(1995, 2007.75L, 24));
  outliers.noise = 0.005L;
  outliers.seed = 11;
  // Each entry is a zero-based index, an addition to rho and an addition to theta in degrees: the
  // seventh measure gets 0.3 more in rho, the eighteenth is turned by 25 degrees. Indices must
  // stay below the number of epochs, as ExampleMeasures does not check them.
  outliers.outliers = {{6, 0.3L, 0}, {17, 0, 25}};
  pairs.push_back(outliers);

  ExamplePair weights = Pair("synthetic-weights",
                             "20 measures with 3 mas of noise, weighted from the error tables",
                             {15, 1995.5L, 0.4L, 0.8L, 55, 120, 70}, EvenEpochs(1990, 2010, 20));
  weights.noise = 0.003L;
  weights.seed = 5;
  weights.classTable =
      "allmal  1   0  0.0  0.010\n"
      "allmal  2   0  0.0  0.003\n"
      "--------   20  0.0  0.004\n";
  weights.referenceTable = "--------  2\n";
  pairs.push_back(weights);

  // The 30 years from 1985 to 2015 are three quarters of the period of 40.
  ExamplePair noisy = Pair("synthetic-noisy",
                           "30 measures with 4 mas of noise of a long, eccentric orbit, "
                           "three quarters of it covered",
                           {40, 2008.6L, 0.62L, 0.95L, 72, 65, 215}, EvenEpochs(1985, 2015, 30));
  noisy.noise = 0.004L;
  noisy.seed = 23;
  pairs.push_back(noisy);

  // More lines than the observation arrays hold: the reader thins them to
  // 168 representatives, one per group of 3 consecutive lines.
  ExamplePair thinned = Pair("synthetic-thinned",
                             "504 measures with 6 mas of noise, thinned by the reader to 168",
                             {6.2L, 2003.1L, 0.3L, 0.25L, 35, 160, 40},
                             EvenEpochs(1996, 2014, 504));
  thinned.noise = 0.006L;
  thinned.seed = 3;
  pairs.push_back(thinned);
  return pairs;
}

}  // namespace

const std::vector<ExamplePair>& ExamplePairs() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<ExamplePair> pairs = MakePairs();
  return pairs;
}

// Kept out of ExamplePairs(), so code that walks that list does not meet its 24950 measures. They
// come to 50 for each of the 499 representatives.
ExamplePair LargestThinnedPair() {
  // The long, eccentric orbit of synthetic-noisy, three quarters covered.
  ExamplePair p = Pair("largest-thinned",
                       "24950 measures with 4 mas of noise of a long, eccentric orbit, thinned "
                       "by the reader to 499",
                       {40, 2008.6L, 0.62L, 0.95L, 72, 65, 215}, EvenEpochs(1985, 2015, 24950));
  p.noise = 0.004L;
  p.seed = 17;
  return p;
}

std::vector<Measure> ExampleMeasures(const ExamplePair& pair) {
  // Zero noise selects the exact generator, and the seed then has no effect.
  std::vector<Measure> m = pair.noise > 0
                               ? NoisyMeasures(pair.orbit, pair.epochs, pair.noise, pair.seed)
                               : SyntheticMeasures(pair.orbit, pair.epochs);
  for (const ExamplePair::Outlier& o : pair.outliers) {
    m[o.index].rho += o.dRho;
    // Brings a sum past the full circle back: 350 + 25 = 375 becomes 15. fmod keeps the sign, so a
    // negative sum would stay negative.
    m[o.index].theta = std::fmod(m[o.index].theta + o.dTheta, 360.0L);
  }
  return m;
}

std::string ExampleInput(const ExamplePair& pair) { return AsObservationFile(ExampleMeasures(pair)); }

std::string ExampleReadme(const ExamplePair& pair) {
  const TextbookOrbit& o = pair.orbit;
  char buffer[512];
  std::string text = "# " + pair.name + ": " + pair.description + "\n\n";
  text +=
      "A synthetic pair, made by the test suite's generator (tests/support/synthetic_pair.cpp,\n"
      "written from the textbook Thiele-Innes relations, apart from the program's own orbit code;\n"
      "`make_examples` in the test build writes this folder again).\n\n"
      "| element | value |\n|---|---|\n";
  // The L in the formats requires long double arguments; another type for these fields would make
  // the call undefined. Each piece is copied to `text` before the buffer is used again.
  std::snprintf(buffer, sizeof buffer,
                "| P | %.10Lg yr |\n| T | %.10Lg |\n| e | %.10Lg |\n| a | %.10Lg\" |\n"
                "| i | %.10Lg deg (usual form) |\n| node | %.10Lg deg |\n| omega | %.10Lg deg |\n\n",
                o.P, o.T, o.e, o.a, o.i, o.node, o.omega);
  text += buffer;
  // front() and back() need at least one epoch.
  std::snprintf(buffer, sizeof buffer, "%zu measures, evenly spread from %.6Lg to %.6Lg; ",
                pair.epochs.size(), pair.epochs.front(), pair.epochs.back());
  text += buffer;
  if (pair.noise > 0) {
    std::snprintf(buffer, sizeof buffer,
                  "Gaussian noise of %.4Lg arcsec in each rectangular coordinate (seed %u).\n",
                  pair.noise, pair.seed);
    text += buffer;
  } else {
    text += "exact positions, written with 21 significant digits.\n";
  }
  for (const ExamplePair::Outlier& b : pair.outliers) {
    // Readers count from 1, so index 6 is printed as measure 7. The plus flag shows the sign of
    // both shifts, including one that is zero.
    std::snprintf(buffer, sizeof buffer,
                  "Measure %d (epoch %.6Lg) is a gross error: %+.4Lg arcsec, %+.4Lg deg.\n",
                  b.index + 1, pair.epochs[static_cast<std::size_t>(b.index)], b.dRho, b.dTheta);
    text += buffer;
  }
  if (!pair.classTable.empty())
    text += "vesa3.res and ref10.res rate the measures' reference code \"--------\".\n";
  return text;
}
