// The published catalogue's lines, as a cross-section of 154 shows them:
// each whole orbit read and its ephemeris compared with the catalogue's own,
// each other line named with what it lacks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue_line.hpp"
#include "catalogue/whole_orbit.hpp"
#include "ephemeris/ephemeris_orbit.hpp"
#include "ephemeris/ephemeris_table.hpp"
#include "support/files.hpp"

namespace {

std::string SampleFile(const std::string& name) {
  return SourceDir() + "/tests/data/orb6-sample/" + name;
}

std::string Collapsed(const std::string& text) {
  std::istringstream words(text);
  std::string word;
  std::string out;
  while (words >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

// A line of the catalogue's ephemerides: the pair, the orbit's reference,
// theta and rho as printed at 2005 ... 2009 (empty for "incomplete
// elements").
struct PublishedEphemeris {
  std::string wds;
  std::string name;  // blanks collapsed
  std::string reference;
  std::vector<std::string> theta;
  std::vector<std::string> rho;
  bool used = false;
};

std::vector<PublishedEphemeris> ReadPublishedEphemerides() {
  std::istringstream text(ReadFileBytes(SampleFile("catalogue-sample-ephemerides.txt")));
  std::vector<PublishedEphemeris> lines;
  std::string line;
  while (std::getline(text, line)) {
    // Lines of orbits start with a WDS designation, "00057+4549".
    if (line.size() < 60 || (line[5] != '+' && line[5] != '-') ||
        line.find_first_not_of("0123456789", 0) != 5)
      continue;
    PublishedEphemeris e;
    e.wds = line.substr(0, 10);
    e.name = Collapsed(line.substr(12, 14));
    e.reference = Collapsed(line.substr(36, 9));
    std::istringstream values(line.substr(45));
    for (int k = 0; k < 5; ++k) {
      std::string theta;
      std::string rho;
      values >> theta >> rho;
      if (theta == ".") break;
      e.theta.push_back(theta);
      e.rho.push_back(rho);
    }
    lines.push_back(e);
  }
  return lines;
}

// Whether `printed` (with `decimals` decimals) is `exact` rounded, allowing
// one unit where the exact value lies within 1e-3 of a rounding edge; angles
// compared around the circle.
bool Reproduces(const std::string& printed, Extended exact, int decimals, bool angle) {
  const Extended unit = std::pow(Extended{10}, -decimals);
  Extended value = std::stold(printed);
  Extended difference = value - exact;
  if (angle) difference = std::remainder(difference, Extended{360});
  const Extended edge = std::fabs(std::fmod(std::fabs(exact) / unit, Extended{1}) - 0.5L) * unit;
  return std::fabs(difference) <= unit / 2 + 1e-12L ||
         (edge < 1e-3L && std::fabs(difference) <= 1.5L * unit);
}

const std::vector<Extended> kEpochs = {2005, 2006, 2007, 2008, 2009};

// The lines with no whole orbit, and what each lacks.
const std::map<long, std::string> kSkipped = {
    {10, "no T"},
    {11, "no T"},
    {12, "no T"},
    {13, "no T"},
    {17, "no P, a; e = 16.36, no ellipse"},
    {40, "no P, node, T, e, omega"},
    {44, "no P, a; e = 48.1, no ellipse"},
    {46, "no P, a; e = 1.0, no ellipse"},
};

// Orbits of short period (or at periastron at one epoch) whose published
// theta differs from the one of their printed elements by more than the
// rounding at one or more epochs, every other value agreeing: the
// catalogue's own computation of the time from T, not the reading, is what
// differs. The largest difference seen is 1.13 degrees (iot Peg, P = 10.2
// days, where that is 0.03 days).
const std::set<long> kFastOrbits = {28, 31, 35, 88, 102, 103, 129, 150};
constexpr Extended kFastOrbitThetaBound = 1.2L;

TEST(CatalogueSample, EveryLineReadEveryWholeOrbitKeptTheOthersNamedWithWhatTheyLack) {
  const std::vector<CatalogueOrbit> lines =
      ReadCatalogueFile(SampleFile("catalogue-sample.txt"));
  ASSERT_EQ(lines.size(), 154u);
  const CatalogueOrbitsRead read = SplitWholeOrbits(lines);
  EXPECT_EQ(read.whole.size(), 146u);
  ASSERT_EQ(read.skipped.size(), kSkipped.size());
  for (const SkippedCatalogueLine& s : read.skipped) {
    ASSERT_EQ(kSkipped.count(s.lineNumber), 1u) << s.source;
    EXPECT_EQ(s.problem, kSkipped.at(s.lineNumber)) << s.source;
    EXPECT_FALSE(s.designation.empty());
  }
  // The published catalogue's ways, each read as its columns hold it.
  std::map<long, const CatalogueOrbit*> byLine;
  for (const CatalogueOrbit& o : lines) byLine[o.lineNumber] = &o;
  EXPECT_FALSE(byLine.at(15)->ads);                       // "." for the ADS number
  EXPECT_EQ(byLine.at(26)->period.error->value, 1349);   // after the unit flag "d"
  EXPECT_EQ(byLine.at(31)->periastron.value->value, 451786.408L);  // six digits
  EXPECT_EQ(byLine.at(32)->hd, 10361);
  EXPECT_EQ(byLine.at(32)->hdLetters, "J");
  EXPECT_EQ(byLine.at(57)->hd, 284419);
  EXPECT_EQ(byLine.at(57)->hipLetters, "B");
  EXPECT_EQ(byLine.at(41)->axis.value->value, -4.52L);  // astrometric, negative
  // Every line can be written again (numbers that run into the next
  // field's blank column too) and reads back to the same elements.
  for (const CatalogueOrbit& o : lines) {
    const std::string written = FormatCatalogueLine(o);
    const CatalogueOrbit again = ParseCatalogueLine(written, "written", 1);
    EXPECT_EQ(FormatCatalogueLine(again), written) << o.source;
    for (auto element : {&CatalogueOrbit::period, &CatalogueOrbit::axis,
                         &CatalogueOrbit::inclination, &CatalogueOrbit::node,
                         &CatalogueOrbit::periastron, &CatalogueOrbit::eccentricity,
                         &CatalogueOrbit::omega}) {
      for (auto part : {&CatalogueElement::value, &CatalogueElement::error}) {
        const std::optional<CatalogueNumber>& before = (o.*element).*part;
        const std::optional<CatalogueNumber>& after = (again.*element).*part;
        ASSERT_EQ(before.has_value(), after.has_value()) << o.source;
        if (before) {
          EXPECT_EQ(CatalogueNumberText(*before), CatalogueNumberText(*after));
        }
      }
    }
    EXPECT_EQ(again.hd, o.hd);
    EXPECT_EQ(again.hdLetters, o.hdLetters);
    EXPECT_EQ(again.hipLetters, o.hipLetters);
  }
}

TEST(CatalogueSample, EveryWholeOrbitReproducesTheCataloguesEphemeris) {
  std::vector<PublishedEphemeris> published = ReadPublishedEphemerides();
  ASSERT_EQ(published.size(), 146u);
  const CatalogueOrbitsRead read =
      SplitWholeOrbits(ReadCatalogueFile(SampleFile("catalogue-sample.txt")));
  std::size_t reproduced = 0;
  std::size_t fast = 0;
  std::size_t withoutEphemeris = 0;
  std::size_t otherEquinox = 0;
  for (const CatalogueOrbit& line : read.whole) {
    EphemerisOrbit orbit = EphemerisOrbitOfCatalogue(line);
    // The catalogue's ephemerides take the node of a line of equinox 1900
    // or 1950 as referred to 2000.
    if (orbit.equinox != kStandardEquinox) {
      ++otherEquinox;
      orbit.equinox = kStandardEquinox;
    }
    const Ephemeris ephemeris = ComputeEphemeris(orbit, kEpochs, {});
    bool candidate = false;
    PublishedEphemeris* match = nullptr;
    PublishedEphemeris* nearest = nullptr;
    Extended nearestTheta = HUGE_VALL;
    for (PublishedEphemeris& p : published) {
      if (p.used || p.theta.empty() || p.wds != line.wds ||
          p.name != Collapsed(line.discoverer) || p.reference != line.reference)
        continue;
      candidate = true;
      bool all = true;
      Extended worstTheta = 0;
      for (std::size_t k = 0; k < kEpochs.size(); ++k) {
        const EphemerisRow& row = ephemeris.rows[k];
        all = all && Reproduces(p.theta[k], row.theta, 1, true) &&
              Reproduces(p.rho[k], row.rho, 3, false);
        worstTheta = std::max(
            worstTheta, std::fabs(std::remainder(std::stold(p.theta[k]) - row.theta, 360.0L)));
      }
      if (all) {
        match = &p;
        break;
      }
      if (worstTheta < nearestTheta) {
        nearestTheta = worstTheta;
        nearest = &p;
      }
    }
    if (!candidate) {
      ++withoutEphemeris;
      continue;
    }
    if (match) {
      match->used = true;
      ++reproduced;
      EXPECT_EQ(kFastOrbits.count(line.lineNumber), 0u) << line.source << " now agrees";
      continue;
    }
    ASSERT_EQ(kFastOrbits.count(line.lineNumber), 1u) << line.source << ", " << line.discoverer
                                                      << ": the catalogue's values are not met";
    ASSERT_TRUE(nearest);
    nearest->used = true;
    ++fast;
    EXPECT_LT(nearestTheta, kFastOrbitThetaBound) << line.source;
    for (std::size_t k = 0; k < kEpochs.size(); ++k)
      EXPECT_TRUE(Reproduces(nearest->rho[k], ephemeris.rows[k].rho, 3, false))
          << line.source << " at " << kEpochs[k];
  }
  EXPECT_EQ(reproduced, 120u);
  EXPECT_EQ(fast, kFastOrbits.size());
  EXPECT_EQ(withoutEphemeris, 18u);
  EXPECT_EQ(otherEquinox, 4u);
  // The published lines left belong to orbits of the same pairs and
  // references that the sample leaves out.
  std::size_t unused = 0;
  for (const PublishedEphemeris& p : published) {
    if (p.used || p.theta.empty()) continue;
    ++unused;
    bool samePair = false;
    for (const CatalogueOrbit& line : read.whole)
      samePair = samePair || (p.wds == line.wds && p.reference == line.reference);
    EXPECT_TRUE(samePair) << p.wds << " " << p.name << " " << p.reference;
  }
  EXPECT_EQ(unused, 10u);
  // The catalogue marks the skipped lines' orbits "incomplete elements".
  std::size_t incomplete = 0;
  for (const PublishedEphemeris& p : published) incomplete += p.theta.empty();
  EXPECT_EQ(incomplete, kSkipped.size());
}

}  // namespace
