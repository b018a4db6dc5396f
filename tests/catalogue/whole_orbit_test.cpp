/*
 * Checks how catalogue lines are told to be whole orbits or not, and how the others are reported.
 * Both tests start from copies of one orbit line and spoil them: the first compares the wording
 * WholeOrbitProblem returns for each gap, the second passes three lines to SplitWholeOrbits and
 * reads the message of the skipped one. The sample has to be whole to begin with, or both tests
 * fail.
 */
#include "catalogue/whole_orbit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.hpp"

namespace {

CatalogueOrbit WholeOrbitLine() {
  // BU 395 of the catalogue's extract: a whole orbit.
  const std::vector<CatalogueOrbit> lines =
      ParseCatalogueText(ReadFileBytes(SourceDir() + "/tests/data/orb6/orbits.txt"), "orbits.txt");
  // The fifth orbit parsed, chosen by position: an orbit inserted before it in the data file would
  // change the sample, and at() throws if there are fewer than five.
  return lines.at(4);
}

TEST(WholeOrbit, WhatALineLacksNamedInTheOrderOfTheCatalogue) {
  const struct {
    const char* what;
    void (*edit)(CatalogueOrbit&);
    const char* problem;  // nullptr: a whole orbit
  } kCases[] = {
      {"all seven", [](CatalogueOrbit&) {}, nullptr},
      {"no T", [](CatalogueOrbit& o) { o.periastron.value.reset(); }, "no T"},
      {"no P, a",
       [](CatalogueOrbit& o) {
         o.period.value.reset();
         o.axis.value.reset();
       },
       "no P, a"},
      {"e of 1", [](CatalogueOrbit& o) { o.eccentricity.value = {1, 1}; }, "e = 1.0, no ellipse"},
      {"a rectilinear solution",
       [](CatalogueOrbit& o) {
         o.period.value.reset();
         o.omega.value.reset();
         // The second number is the count of decimals shown: {16.36, 2} appears as 16.36 and {1,
         // 1} above as 1.0. The value is there, so e is not listed as lacking but follows after
         // the semicolon.
         o.eccentricity.value = {16.36L, 2};
       },
       "no P, omega; e = 16.36, no ellipse"},
      {"only a and i",
       [](CatalogueOrbit& o) {
         for (CatalogueElement* e : {&o.period, &o.node, &o.periastron, &o.eccentricity, &o.omega})
           e->value.reset();
       },
       "no P, node, T, e, omega"},
      // Errors are no part of a whole orbit; a negative a (astrometric) is one.
      {"no errors", [](CatalogueOrbit& o) { o.period.error.reset(); }, nullptr},
      {"a negative a", [](CatalogueOrbit& o) { o.axis.value = {-4.52L, 2}; }, nullptr},
  };
  for (const auto& c : kCases) {
    CatalogueOrbit o = WholeOrbitLine();
    c.edit(o);
    const std::optional<std::string> problem = WholeOrbitProblem(o);
    if (!c.problem) {
      EXPECT_FALSE(problem) << c.what << ": " << *problem;
    } else {
      ASSERT_TRUE(problem) << c.what;
      EXPECT_EQ(*problem, c.problem);
    }
  }
}

TEST(WholeOrbit, TheLinesWithoutAWholeOrbitSplitOffAndNamed) {
  std::vector<CatalogueOrbit> lines = {WholeOrbitLine(), WholeOrbitLine(), WholeOrbitLine()};
  lines[1].periastron.value.reset();
  lines[1].source = "cat.txt, line 9";
  lines[1].lineNumber = 9;
  lines[2].lineNumber = 10;
  const CatalogueOrbitsRead read = SplitWholeOrbits(lines);
  ASSERT_EQ(read.whole.size(), 2u);
  // Entry 1 of the whole orbits is lines[2], so the order is kept and the gap closed.
  EXPECT_EQ(read.whole[1].lineNumber, 10);
  ASSERT_EQ(read.skipped.size(), 1u);
  EXPECT_EQ(SkippedLineMessage(read.skipped[0]),
            "cat.txt, line 9, 00373-2446 BU  395: no whole orbit (no T); skipped");
  // A line that names no pair is named by its place alone.
  SkippedCatalogueLine bare = read.skipped[0];
  bare.designation.clear();
  EXPECT_EQ(SkippedLineMessage(bare), "cat.txt, line 9: no whole orbit (no T); skipped");
}

}  // namespace
