/*
 * Turns a finished run into a catalogue record whose numbers are already rounded to what its line
 * will show. CatalogueOrbitOfRun first stops on a run that is not complete, then copies the pair's
 * designations and passes each element with its sigma through RoundedToError. That function picks
 * the decimals of value and error separately, and RoundedNumber applies them. Without errors the
 * grade stays blank and the values keep their least decimals.
 */
#include "catalogue/catalogue_entry.hpp"

#include <algorithm>
#include <cmath>

#include "catalogue/reproducing_decimals.hpp"
#include "errors/element_digits.hpp"
#include "platform/text_reader.hpp"
#include "text/quoted_value.hpp"

namespace {

// x rounded half up at `decimals` places (below 0: tens, hundreds, ...), as
// the catalogue holds it.
CatalogueNumber RoundedNumber(Extended x, int decimals) {
  // Negative places round the number itself, but the stored count stops at 0: an error of 23884 at
  // -3 places becomes 24000 with 0 decimals.
  CatalogueNumber n{x, std::max(decimals, 0)};
  ParseDecimalReal(FixedAt(x, decimals), &n.value);
  return n;
}

}  // namespace

char CatalogueGrade(char orbitGrade) {
  switch (orbitGrade) {
    case 'A': return '2';
    case 'B': return '3';
    case 'C': return '4';
    default: return ' ';
  }
}

CatalogueElement RoundedToError(Extended value, std::optional<Extended> error, int mostDecimals,
                                int leastDecimals) {
  CatalogueElement element;
  const bool usable = error && std::isfinite(*error) && *error > 0;
  const int errorDecimals = usable ? std::min(DecimalsForTwoDigits(*error), mostDecimals) : 0;
  // The upper limit wins over leastDecimals, so a value that asks for more decimals than its field
  // shows is cut to mostDecimals. With an error of 0.0996, leastDecimals 3 and mostDecimals 6, the
  // error takes 2 decimals (0.10) and the value 3.
  const int decimals = std::clamp(usable ? std::max(errorDecimals, leastDecimals) : leastDecimals,
                                  0, mostDecimals);
  // The stored values are the rounded ones, so that every reader of the
  // record sees what the line shows.
  element.value = RoundedNumber(value, decimals);
  if (usable) element.error = RoundedNumber(*error, errorDecimals);
  return element;
}

CatalogueOrbit CatalogueOrbitOfRun(const PairRun& run, const PairInfo& pair,
                                   const std::optional<ElementErrors>& errors,
                                   const CatalogueEntryOptions& options) {
  // Has to come before run.report is dereferenced.
  StopUnlessComplete(run);
  const Report& report = *run.report;
  const ReportElements& el = report.elements;
  auto sigma = [&errors](ElementIndex k) -> std::optional<Extended> {
    if (!errors) return std::nullopt;
    return errors->sigma[k];
  };

  CatalogueOrbit o;
  if (pair.raDegrees && pair.decDegrees) {
    o.position = CataloguePosition(*pair.raDegrees, *pair.decDegrees);
    o.raDegrees = pair.raDegrees;
    o.decDegrees = pair.decDegrees;
  }
  o.wds = pair.wds.value_or("");
  o.discoverer = pair.discoverer.value_or("");
  o.ads = pair.ads;
  o.hd = pair.hd;
  o.hip = pair.hip;

  // At least the catalogue's digits and those that reproduce the run's
  // positions, more where the error is smaller.
  const std::array<int, kElementCount> reproducing = ReproducingDecimals(el);
  auto rounded = [&](ElementIndex k, int mostDecimals) {
    return RoundedToError(ElementVectorOf(el)[k], sigma(k), mostDecimals,
                          std::max(kElementLeastDecimals[k], reproducing[k]));
  };
  o.period = rounded(kElementP, 6);
  o.axis = rounded(kElementA, 5);
  o.inclination = rounded(kElementI, 4);
  o.node = rounded(kElementNode, 4);
  o.periastron = rounded(kElementT, 6);
  o.eccentricity = rounded(kElementE, 6);
  o.omega = rounded(kElementOmega, 4);

  o.equinox = kCatalogueEquinox;
  // The measures need not be in time order, so each epoch is compared; the floor below turns
  // 2015.97 into 2015.
  Extended latest = report.inUse.front().epoch;
  for (const ReportedMeasure& m : report.inUse) latest = std::max(latest, m.epoch);
  o.lastObservation = static_cast<long>(std::floor(latest));
  o.grade = errors ? CatalogueGrade(errors->grade.grade) : ' ';
  o.notes = options.notes;
  o.reference = !options.reference.empty() ? options.reference : pair.reference.value_or("");
  return o;
}
