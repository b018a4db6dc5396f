#include "catalogue/catalogue_entry.hpp"

#include <algorithm>
#include <cmath>

#include "platform/number_format.hpp"
#include "platform/text_reader.hpp"

namespace {

// Significant digits of a number as written: its digits from the first one
// that is not 0.
int SignificantDigits(const std::string& text) {
  int count = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    if (count > 0 || c != '0') ++count;
  }
  return count;
}

// The decimals at which an error shows two significant digits, within
// [0, mostDecimals].
int DecimalsOfError(Extended error, int mostDecimals) {
  int decimals = std::clamp(1 - static_cast<int>(std::floor(std::log10(error))), 0, mostDecimals);
  // The estimate from the logarithm can be one off at a power of ten, and
  // rounding can carry into a third digit (0.0996 -> 0.100): settle it on
  // the digits themselves.
  for (int step = 0; step < 4; ++step) {
    const int digits = SignificantDigits(FormatFixed(error, 0, decimals));
    if (digits > 2 && decimals > 0) {
      --decimals;
    } else if (digits < 2 && decimals < mostDecimals) {
      ++decimals;
    } else {
      break;
    }
  }
  return decimals;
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
                                int decimalsWithoutError) {
  CatalogueElement element;
  const bool usable = error && std::isfinite(*error) && *error > 0;
  const int decimals = usable ? DecimalsOfError(*error, mostDecimals)
                              : std::clamp(decimalsWithoutError, 0, mostDecimals);
  // The stored value is the rounded one, so that every reader of the record
  // sees what the line shows.
  auto rounded = [decimals](Extended x) {
    CatalogueNumber n{x, decimals};
    ParseDecimalReal(FormatFixed(x, 0, decimals), &n.value);
    return n;
  };
  element.value = rounded(value);
  if (usable) element.error = rounded(*error);
  return element;
}

CatalogueOrbit CatalogueOrbitOfRun(const PairRun& run, const PairInfo& pair,
                                   const std::optional<ElementErrors>& errors,
                                   const CatalogueEntryOptions& options) {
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

  o.period = RoundedToError(el.P, sigma(kElementP), 6, 3);
  o.axis = RoundedToError(el.a, sigma(kElementA), 5, 4);
  o.inclination = RoundedToError(el.i, sigma(kElementI), 4, 1);
  o.node = RoundedToError(el.node, sigma(kElementNode), 4, 1);
  o.periastron = RoundedToError(el.T, sigma(kElementT), 6, 3);
  o.eccentricity = RoundedToError(el.e, sigma(kElementE), 6, 3);
  o.omega = RoundedToError(el.omega, sigma(kElementOmega), 4, 1);

  o.equinox = kCatalogueEquinox;
  Extended latest = report.inUse.front().epoch;
  for (const ReportedMeasure& m : report.inUse) latest = std::max(latest, m.epoch);
  o.lastObservation = static_cast<long>(std::floor(latest));
  o.grade = errors ? CatalogueGrade(errors->grade.grade) : ' ';
  o.notes = options.notes;
  o.reference = !options.reference.empty() ? options.reference : pair.reference.value_or("");
  return o;
}
