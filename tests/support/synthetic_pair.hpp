#pragma once

#include <string>
#include <vector>

#include "observations/observation_set.hpp"
#include "platform/extended.hpp"

// Measures of a pair made from known elements, for tests. Written apart from
// the program's own orbit code, from the textbook relations:
//   x = rho cos theta (north) = A X + F Y,   y = rho sin theta (east) = B X + G Y
//   A = a ( cos w cos N - sin w sin N cos i)   F = a (-sin w cos N - cos w sin N cos i)
//   B = a ( cos w sin N + sin w cos N cos i)   G = a (-sin w sin N + cos w cos N cos i)
//   X = cos E - e,  Y = sqrt(1 - e^2) sin E,  E - e sin E = 2 pi (t - T) / P
// with the usual inclination (below 90 degrees for a position angle that
// increases with time).
struct TextbookOrbit {
  Extended P;      // years
  Extended T;      // epoch of periastron, calendar year
  Extended e;
  Extended a;      // arcsec
  Extended i;      // degrees, usual convention
  Extended node;   // degrees
  Extended omega;  // degrees
};

struct Measure {
  Extended epoch;  // calendar year
  Extended theta;  // degrees, [0, 360)
  Extended rho;    // arcsec
};

// The exact position of the companion at each epoch.
std::vector<Measure> SyntheticMeasures(const TextbookOrbit& orbit,
                                       const std::vector<Extended>& epochs);

// The same with Gaussian noise of sigma arcsec in each rectangular coordinate,
// from a generator of the test's own with the given seed.
std::vector<Measure> NoisyMeasures(const TextbookOrbit& orbit, const std::vector<Extended>& epochs,
                                   Extended sigma, unsigned seed);

// n epochs spread evenly over [first, last].
std::vector<Extended> EvenEpochs(Extended first, Extended last, int n);

// The measures as the lines of an observation file, "epoch theta rho" with
// enough digits to give back the same extended values, lines ended by LF.
std::string AsObservationFile(const std::vector<Measure>& measures);

// The measures as an observation set, the way the reader leaves it: epochs
// relative to their mean, weights 1, nothing excluded.
void FillObservationSet(ObservationSet& set, const std::vector<Measure>& measures);
