/*
 * Gathers the start values of a fit from a finished run, from a pair's keys or from a catalogue
 * line, together with a text that names their origin. The start orbit and the published orbit of a
 * pair go through one lookup, which is told the prefix and whether the orbit must be there. A
 * catalogue orbit may count time differently and is then converted to the measures' years.
 */
#include "fit/fit_start.hpp"

#include "ephemeris/ephemeris_orbit.hpp"
#include "platform/run_error.hpp"

namespace {

// The seven values of `prefix`_NAME, or the missing names.
std::optional<FitStart> OrbitOfKeys(const PairInfo& pair,
                                    const std::map<std::string, Extended>& values,
                                    const std::string& prefix, bool required) {
  FitStart start;
  std::string missing;
  for (int k = 0; k < kElementCount; ++k) {
    // The map holds bare element names; the prefix only serves the messages.
    const auto found = values.find(kElementNames[k]);
    if (found == values.end()) {
      missing += (missing.empty() ? "" : ", ") + prefix + kElementNames[k];
    } else {
      start.elements[k] = found->second;
    }
  }
  for (const auto& [name, value] : values) {
    bool element = false;
    for (const char* e : kElementNames) element = element || name == e;
    if (!element) start.extraValues[name] = value;
  }
  if (missing.empty()) {
    start.source = pair.path;
    return start;
  }
  // A missing file is reported before missing keys, since it explains them.
  if (!pair.present && required)
    StopRun(RunErrorCode::kDataError,
            pair.path + " is missing, and --start pair takes the start elements from it");
  // Without any value an optional orbit is simply absent, but one given value makes the missing
  // elements an error.
  if (values.empty() && !required) return std::nullopt;
  StopRun(RunErrorCode::kDataError,
          pair.path + " gives no " + missing + (required ? ", which --start pair needs" : "") +
              " (" + prefix + "P, " + prefix + "T, " + prefix + "e, " + prefix + "a, " + prefix +
              "i, " + prefix + "Node and " + prefix + "omega go together)");
}

}  // namespace

FitStart StartOfRun(const PairRun& run) {
  // Must come before run.report is dereferenced.
  StopUnlessComplete(run);
  FitStart start;
  start.elements = ElementVectorOf(run.report->elements);
  start.source = run.folder.PathOf(kReportFileName);
  return start;
}

FitStart StartOfPair(const PairInfo& pair) {
  // With required true the lookup returns an orbit or stops the run, so there is a value to
  // dereference.
  return *OrbitOfKeys(pair, pair.startValues, "start_", true);
}

std::optional<FitStart> PublishedOrbitOfPair(const PairInfo& pair) {
  return OrbitOfKeys(pair, pair.publishedValues, "published_", false);
}

FitStart StartOfCatalogue(const CatalogueOrbit& orbit) {
  const EphemerisOrbit ephemeris = EphemerisOrbitOfCatalogue(orbit);
  FitStart start;
  start.elements = ElementVectorOf(ephemeris.elements);
  start.source = ephemeris.source;
  if (ephemeris.scale != EpochScale::kYears) {
    // The elements count another year than the measures: the map from the
    // measures' years to the elements' time is linear, t' = f(2000) +
    // (t - 2000) slope, so T and P go back through its inverse.
    const Extended origin = ElementEpoch(ephemeris.scale, 2000);
    const Extended slope = ElementEpoch(ephemeris.scale, 2001) - origin;
    // With a slope of 365 and T = origin + 730, T becomes 2002; a P of 730 becomes 2.
    start.elements[kElementT] = 2000 + (start.elements[kElementT] - origin) / slope;
    start.elements[kElementP] /= slope;
  }
  return start;
}

const char* StartKindName(StartKind kind) {
  switch (kind) {
    case StartKind::kRun:
      return "run";
    case StartKind::kPair:
      return "pair";
    case StartKind::kCatalogueLine:
      return "catalogue line";
  }
  return "";
}
