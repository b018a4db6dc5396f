/*
 * Decides whether a catalogue line gives all seven elements with an eccentricity below 1, and
 * sorts a file's lines by the answer. WholeOrbitProblem gives the reason as a phrase,
 * SplitWholeOrbits stores it with the line's source and designation, and SkippedLineMessage joins
 * these into a message.
 */
#include "catalogue/whole_orbit.hpp"

#include "platform/number_format.hpp"

std::optional<std::string> WholeOrbitProblem(const CatalogueOrbit& o) {
  const struct {
    const char* name;
    const CatalogueElement* element;
  } kElements[] = {{"P", &o.period},        {"a", &o.axis},
                   {"i", &o.inclination},   {"node", &o.node},
                   {"T", &o.periastron},    {"e", &o.eccentricity},
                   {"omega", &o.omega}};
  std::string missing;
  for (const auto& k : kElements) {
    if (k.element->value) continue;
    missing += missing.empty() ? "no " : ", ";
    missing += k.name;
  }
  // e = 1 and above: the catalogue's place for a rectilinear solution and
  // the like, whose other fields hold no Keplerian elements.
  std::string shape;
  // A missing e is already listed above, so the shape is judged only when a value is there.
  if (o.eccentricity.value && o.eccentricity.value->value >= 1)
    shape = "e = " + CatalogueNumberText(*o.eccentricity.value) + ", no ellipse";
  if (missing.empty() && shape.empty()) return std::nullopt;
  if (missing.empty()) return shape;
  return shape.empty() ? missing : missing + "; " + shape;
}

std::string SkippedLineMessage(const SkippedCatalogueLine& line) {
  return line.source + (line.designation.empty() ? "" : ", " + line.designation) +
         ": no whole orbit (" + line.problem + "); skipped";
}

CatalogueOrbitsRead SplitWholeOrbits(std::vector<CatalogueOrbit> orbits) {
  CatalogueOrbitsRead read;
  for (CatalogueOrbit& orbit : orbits) {
    if (std::optional<std::string> problem = WholeOrbitProblem(orbit)) {
      std::string designation = orbit.wds;
      // The blank goes in only between two parts, so a line without a wds starts with its
      // discoverer.
      if (!orbit.discoverer.empty())
        designation += (designation.empty() ? "" : " ") + orbit.discoverer;
      read.skipped.push_back({orbit.source, orbit.lineNumber, designation, *problem});
    } else {
      // The vector is this function's own, so a whole orbit can be moved out of it once
      // WholeOrbitProblem has read it.
      read.whole.push_back(std::move(orbit));
    }
  }
  return read;
}
