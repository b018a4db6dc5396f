#include "catalogue/catalogue_entry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/example_folders.hpp"
#include "support/files.hpp"
#include "support/run_stop.hpp"

namespace {

std::string Shown(const std::optional<CatalogueNumber>& n) {
  return n ? CatalogueNumberText(*n) : ".";
}

TEST(CatalogueEntry, ValuesRoundedToTheSignificanceOfTheirErrorsNeverCoarserThanTheirLeast) {
  const struct {
    Extended value;
    std::optional<Extended> error;
    int most;
    int least;
    const char* shownValue;
    const char* shownError;
  } kCases[] = {
      {11.967614209879263L, 0.0203L, 6, 3, "11.968", "0.020"},
      {11.967614209879263L, 0.00203L, 6, 3, "11.9676", "0.0020"},  // more for a smaller error
      {11.967614209879263L, 0.0996L, 6, 3, "11.968", "0.10"},  // 0.0996 rounds to 0.10
      {11.967614209879263L, 0.001L, 6, 3, "11.9676", "0.0010"},  // a power of ten
      {2005.040989826515L, 0.34L, 6, 3, "2005.041", "0.34"},
      {68.889186L, 23.4L, 4, 2, "68.89", "23."},
      {68.889186L, 234.0L, 4, 2, "68.89", "230."},  // the error to two digits, the value kept
      // BU 137: P, e and omega of a poorly determined orbit.
      {1076.4581L, 23884.0L, 6, 3, "1076.458", "24000."},
      {0.316936L, 3.0L, 6, 4, "0.3169", "3.0"},
      {60.3456L, 2376.4L, 4, 2, "60.35", "2400."},
      {0.188975648717184L, 1.2e-7L, 5, 4, "0.18898", "0.00000"},  // at most the field's
      {0.234428582478589L, std::nullopt, 6, 4, "0.2344", "."},
      {0.234428582478589L, 0.0L, 6, 4, "0.2344", "."},      // no error of 0
      {0.234428582478589L, INFINITY, 6, 4, "0.2344", "."},  // nor an infinite one
      {80.0901L, 0.95L, 4, 2, "80.09", "0.95"},
      {80.0951L, 0.96L, 4, 2, "80.10", "0.96"},  // half up at the last place
  };
  for (const auto& c : kCases) {
    const CatalogueElement e = RoundedToError(c.value, c.error, c.most, c.least);
    EXPECT_EQ(Shown(e.value), c.shownValue) << c.value;
    EXPECT_EQ(Shown(e.error), c.shownError) << c.value;
    // The value held is the one shown.
    EXPECT_EQ(e.value->value, std::stold(c.shownValue));
  }
}

TEST(CatalogueEntry, GradesOfTheCatalogue) {
  EXPECT_EQ(CatalogueGrade('A'), '2');
  EXPECT_EQ(CatalogueGrade('B'), '3');
  EXPECT_EQ(CatalogueGrade('C'), '4');
  EXPECT_EQ(CatalogueGrade(' '), ' ');
}

TEST(CatalogueEntry, TheLineOfAFinishedRunWithWhatPairTxtKnows) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  const PairFolder folder{dir.path()};
  const PairRun run = ReadFinishedRun(folder);
  PairInfo pair = ParsePairInfo("pair.txt",
                                "wds = 19464+3344\ndiscoverer = MLR 224\nhip = 96576\n"
                                "ra = 19 46 24.25\ndec = +33 44 00.0\nreference = Bal2007\n");
  ElementErrors errors;
  const Extended sigma[kElementCount] = {0.0203L, 0.0105L, 0.0041L, 0.00094L, 0.21L, 0.33L, 0.87L};
  for (int k = 0; k < kElementCount; ++k) errors.sigma[k] = sigma[k];
  errors.grade.grade = 'B';
  const CatalogueOrbit o = CatalogueOrbitOfRun(run, pair, errors, {"", true});
  const std::string line = FormatCatalogueLine(o);
  // Each value to the digits that reproduce the run's positions over two
  // centuries (more than its error's), the error to two digits.
  EXPECT_EQ(line,
            "194624.25+334400.0 19464+3344 MLR 224                      96576    .      .  "
            "     11.967614y   0.020      0.18898a  0.00094  80.0901   0.21   112.935     0.33"
            "    2005.04099 y   0.011    0.234429 0.0041    68.8892   0.87   2000 2006 3 n "
            "Bal2007");
  // Read back, field by field.
  const CatalogueOrbit back = ParseCatalogueLine(line, "written", 1);
  EXPECT_EQ(back.wds, "19464+3344");
  EXPECT_EQ(back.discoverer, "MLR 224");
  EXPECT_EQ(back.hip, 96576);
  const struct {
    const CatalogueElement& element;
    const char* value;
    const char* error;
  } kElements[] = {
      {back.period, "11.967614", "0.020"},      {back.axis, "0.18898", "0.00094"},
      {back.inclination, "80.0901", "0.21"},    {back.node, "112.935", "0.33"},
      {back.periastron, "2005.04099", "0.011"}, {back.eccentricity, "0.234429", "0.0041"},
      {back.omega, "68.8892", "0.87"},
  };
  for (const auto& e : kElements) {
    EXPECT_EQ(Shown(e.element.value), e.value);
    EXPECT_EQ(Shown(e.element.error), e.error);
  }
  EXPECT_EQ(back.equinox, 2000);
  EXPECT_EQ(back.lastObservation, 2006);
  EXPECT_EQ(back.grade, '3');
  EXPECT_TRUE(back.notes);
  EXPECT_EQ(back.reference, "Bal2007");
  // Without errors: the values to the same digits, no grade, the reference
  // as given.
  const CatalogueOrbit plain =
      CatalogueOrbitOfRun(run, PairInfo{}, std::nullopt, {"Abc2024", false});
  EXPECT_EQ(FormatCatalogueLine(plain).substr(81),
            "  11.967614y    .         0.18898a   .       80.0901    .     112.935      .      "
            "2005.04099 y    .       0.234429  .        68.8892    .     2000 2006     Abc2024");
  EXPECT_FALSE(plain.ads);
  EXPECT_TRUE(plain.position.empty());

  // A run whose report is missing cannot give a line.
  TempDir empty;
  CopyExampleFolder("gj765.2", empty.path(), false);
  const StopResult stop =
      StopOf([&] { CatalogueOrbitOfRun(ReadPairRun(PairFolder{empty.path()}), pair, errors, {}); });
  EXPECT_EQ(stop.status, 2);
}

}  // namespace
