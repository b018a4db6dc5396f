#pragma once

// Measures of known orbits for the tests of the element errors, and the
// least-squares minimum of the report's RMS for them.

#include <memory>
#include <vector>

#include "errors/element_errors.hpp"
#include "errors/orbit_refit.hpp"
#include "observations/observation_set.hpp"
#include "support/synthetic_pair.hpp"

// The observation set of measures as the reader leaves it (weights 1).
inline std::unique_ptr<ObservationSet> SetOfMeasures(const std::vector<Measure>& measures) {
  auto set = std::make_unique<ObservationSet>();
  FillObservationSet(*set, measures);
  return set;
}

// The elements of a textbook orbit in the report's order (the report's
// usual inclination, node and omega are the textbook's).
inline ElementVector ElementsOfOrbit(const TextbookOrbit& o) {
  return {o.P, o.T, o.e, o.a, o.i, o.node, o.omega};
}

// A start well away from an orbit: P 3 % longer, T 0.4 yr later, e 0.08
// more, a 10 % less, i 6 deg more, Node 5 deg less, omega 12 deg more.
inline ElementVector FarStartOf(const TextbookOrbit& orbit) {
  ElementVector far = ElementsOfOrbit(orbit);
  far[kElementP] *= 1.03L;
  far[kElementT] += 0.4L;
  far[kElementE] += 0.08L;
  far[kElementA] *= 0.9L;
  far[kElementI] += 6;
  far[kElementNode] -= 5;
  far[kElementOmega] += 12;
  return far;
}

// The minimum of the fit reached from the generating orbit, as a report
// would print it; fails the test when the refinement does not converge.
inline ReportElements MinimumOfFit(const ObservationSet& set, const TextbookOrbit& orbit) {
  const RefitResult fit = RefitElements(set, ElementsOfOrbit(orbit));
  EXPECT_TRUE(fit.converged) << "the refit from the generating orbit did not converge";
  return ReportElementsOf(fit.elements);
}
