/*
 * Checks the reader and the writer of fixed-column catalogue lines against each other and against
 * a column table kept here on its own. Lines come from the sample catalogue in the source tree,
 * either as they stand or with a few columns overwritten. They are parsed into a CatalogueOrbit,
 * formatted again and often parsed a second time, so that a mistake shared by reader and writer
 * still shows against the table or the literal values. Refusals are tested through the status and
 * message of the stop they cause. The tests share no mutable state and can run in any order, but
 * several pick sample lines by index, so the order of the data file matters.
 */
#include "catalogue/catalogue_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/extended_expect.hpp"
#include "support/files.hpp"
#include "support/run_stop.hpp"

namespace {

// The file is read as raw bytes from the source tree, so line ends reach the callers as they are
// stored and the working directory of the test run plays no part.
std::string Orbits() { return ReadFileBytes(SourceDir() + "/tests/data/orb6/orbits.txt"); }

// The orbit lines of the file: those after its header block (8 lines).
std::vector<std::string> OrbitLines() {
  std::vector<std::string> lines;
  const std::string bytes = Orbits();
  std::size_t start = 0;
  // n is the 1-based number of the line that begins at start. A newline at the end of the file
  // leaves start equal to the size and ends the loop, so no empty last line is made.
  for (long n = 1; start < bytes.size(); ++n) {
    std::size_t end = bytes.find('\n', start);
    // A last line without a newline runs to the end of the bytes. start then becomes size + 1,
    // which also ends the loop.
    if (end == std::string::npos) end = bytes.size();
    if (n > 7 && end > start) lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The fields of a line as the catalogue's header names them, by columns
// (1-based, inclusive), taken from its ruler rather than from the reader.
struct FieldColumns {
  // The name only labels a failure. The columns count from 1 and include both ends, so P at 82 to
  // 92 is the 11 characters from index 81. V1 and V2 touch, as do the values and their unit flags;
  // the other fields have a blank column between them.
  const char* name;
  std::size_t first;
  std::size_t last;
};
// clang-format off
const FieldColumns kFields[] = {
    {"RA,Dec", 1, 18},     {"WDS", 20, 29},       {"DD", 31, 44},          {"ADS", 46, 50},
    {"HD", 52, 57},        {"HIP", 59, 64},       {"V1", 66, 72},          {"V2", 73, 79},
    {"P", 82, 92},         {"P unit", 93, 93},    {"P error", 95, 104},    {"a", 106, 114},
    {"a unit", 115, 115},  {"a error", 117, 124}, {"i", 126, 133},         {"i error", 135, 142},
    {"node", 144, 151},    {"node flag", 152, 152}, {"node error", 154, 161},
    {"T", 163, 174},       {"T unit", 175, 175},  {"T error", 177, 186},   {"e", 188, 195},
    {"e error", 197, 204}, {"omega", 206, 213},   {"omega error", 215, 222},
    {"EQNX", 224, 227},    {"LAST", 229, 232},    {"G", 234, 234},         {"N", 236, 236},
    {"REF", 238, 245},     {"PNG", 247, 264},
};
// clang-format on

std::string FieldText(const std::string& line, const FieldColumns& f) {
  // A line may end before the field starts, and substr would throw if its start lay beyond the
  // end, so such a field counts as empty. A line that ends inside the field gives the part that is
  // there.
  std::string text = line.size() >= f.first ? line.substr(f.first - 1, f.last - f.first + 1) : "";
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  // Blanks around the text are cut and those inside it kept. Two lines therefore compare equal
  // when a number sits elsewhere within its field, but not when it leaves the field.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The values are compared exactly, without a tolerance, because the same decimal text must give
// the same number. The decimals are compared too, since 24.0 and 24 are equal as values but are
// not written alike.
void ExpectSameNumber(const std::optional<CatalogueNumber>& want,
                      const std::optional<CatalogueNumber>& got, const std::string& what) {
  // A failed ASSERT leaves only this helper, not the calling test. That is enough to keep the
  // lines below from dereferencing a number that one side lacks, and the caller goes on to its
  // other fields.
  ASSERT_EQ(want.has_value(), got.has_value()) << what;
  if (!want) return;
  EXPECT_EQ(want->value, got->value) << what;
  EXPECT_EQ(want->decimals, got->decimals) << what;
}

void ExpectSameElement(const CatalogueElement& want, const CatalogueElement& got,
                       const std::string& what) {
  ExpectSameNumber(want.value, got.value, what);
  ExpectSameNumber(want.error, got.error, what + " error");
}

TEST(CatalogueLine, EveryLineOfTheCatalogueWrittenAgainHoldsTheSameFieldsInTheSameColumns) {
  const std::vector<std::string> lines = OrbitLines();
  // A fixed count keeps the loop from passing on an empty or shortened file, and makes the indexes
  // 0 to 4 used by the other tests valid.
  ASSERT_EQ(lines.size(), 14u);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // 8 + k is the line's number in the file, used here only for the name in the orbit's source
    // and in messages.
    const CatalogueOrbit orbit = ParseCatalogueLine(lines[k], "orbits.txt", 8 + long(k));
    const std::string written = FormatCatalogueLine(orbit);
    for (const FieldColumns& f : kFields)
      EXPECT_EQ(FieldText(lines[k], f), FieldText(written, f))
          << "line " << 8 + k << ", field " << f.name << "\n  read:    " << lines[k]
          << "\n  written: " << written;
    // Nothing outside the fields: the columns between them stay blank.
    std::string blanked = written;
    // Every column that belongs to a field is overwritten with a blank, so whatever is left must
    // stand in a gap such as column 19 or 45. The bound on the size is needed because a written
    // line may end before column 264.
    for (const FieldColumns& f : kFields)
      for (std::size_t c = f.first; c <= f.last && c <= blanked.size(); ++c) blanked[c - 1] = ' ';
    EXPECT_EQ(blanked.find_first_not_of(' '), std::string::npos) << written;

    // The comparison of texts above cannot tell whether the reader understands the writer's
    // layout, so the written line is parsed as well. The source is not compared, because the two
    // orbits were read under different names and line numbers.
    const CatalogueOrbit again = ParseCatalogueLine(written, "written", 1);
    EXPECT_EQ(again.position, orbit.position);
    EXPECT_EQ(again.wds, orbit.wds);
    EXPECT_EQ(again.discoverer, orbit.discoverer);
    EXPECT_EQ(again.ads, orbit.ads);
    EXPECT_EQ(again.hd, orbit.hd);
    EXPECT_EQ(again.hip, orbit.hip);
    ExpectSameNumber(orbit.magnitude1.value, again.magnitude1.value, "V1");
    ExpectSameNumber(orbit.magnitude2.value, again.magnitude2.value, "V2");
    ExpectSameElement(orbit.period, again.period, "P");
    ExpectSameElement(orbit.axis, again.axis, "a");
    ExpectSameElement(orbit.inclination, again.inclination, "i");
    ExpectSameElement(orbit.node, again.node, "node");
    ExpectSameElement(orbit.periastron, again.periastron, "T");
    ExpectSameElement(orbit.eccentricity, again.eccentricity, "e");
    ExpectSameElement(orbit.omega, again.omega, "omega");
    EXPECT_EQ(again.periodUnit, orbit.periodUnit);
    EXPECT_EQ(again.axisUnit, orbit.axisUnit);
    EXPECT_EQ(again.periastronUnit, orbit.periastronUnit);
    EXPECT_EQ(again.nodeQuadrantUnknown, orbit.nodeQuadrantUnknown);
    EXPECT_EQ(again.equinox, orbit.equinox);
    EXPECT_EQ(again.lastObservation, orbit.lastObservation);
    EXPECT_EQ(again.grade, orbit.grade);
    EXPECT_EQ(again.notes, orbit.notes);
    EXPECT_EQ(again.reference, orbit.reference);
    EXPECT_EQ(again.figureFile, orbit.figureFile);
  }
}

TEST(CatalogueLine, TheFieldsOfThreeLines) {
  const std::vector<std::string> lines = OrbitLines();
  // HLD 60: errors not given, a value without decimals, the equinox 2000.
  const CatalogueOrbit hld = ParseCatalogueLine(lines[0], "orbits.txt", 8);
  EXPECT_EQ(hld.source, "orbits.txt, line 8");
  EXPECT_EQ(hld.wds, "00014+3937");
  // The two blanks inside the designation are kept as they stand in the columns; only those around
  // it are cut.
  EXPECT_EQ(hld.discoverer, "HLD  60");
  EXPECT_EQ(hld.ads, 17178);
  EXPECT_EQ(hld.hd, 224873);
  EXPECT_EQ(hld.hip, 110);
  EXPECT_EQ(hld.magnitude1.value->value, 9.09L);
  EXPECT_EQ(hld.period.value->value, 227);
  EXPECT_EQ(hld.period.value->decimals, 0);
  EXPECT_FALSE(hld.period.error);
  EXPECT_EQ(hld.periodUnit, PeriodUnit::kYears);
  EXPECT_EQ(hld.equinox, 2000);
  EXPECT_EQ(hld.lastObservation, 1961);
  EXPECT_EQ(hld.grade, '4');
  EXPECT_TRUE(hld.notes);
  EXPECT_EQ(hld.reference, "Hei1963a");
  EXPECT_EQ(hld.figureFile, "wds00014+3937a.png");
  // 00h 01m 23.69s = 0.348708333... degrees; +39 36' 38.9" = 39.610805555...
  EXPECT_EQ(hld.position, "000123.69+393638.9");
  // A second of right ascension is 1/240 of a degree, so 83.69 / 240 = 0.3487083... The
  // declination is 39 + 36/60 + 38.9/3600. These values are computed from the parts, so they get a
  // tolerance where the plain fields are compared exactly.
  EXPECT_EXT_NEAR(0.348708333333333333L, *hld.raDegrees, 1e-15L);
  EXPECT_EXT_NEAR(39.610805555555555556L, *hld.decDegrees, 1e-15L);

  // MKT 11Aa,Ab: P in days, a in milliarcsec, T a Julian date, no equinox.
  const CatalogueOrbit mkt = ParseCatalogueLine(lines[2], "orbits.txt", 10);
  // The L suffix matters in an exact comparison: where long double is wider than double, 96.7015
  // and 96.7015L are different numbers.
  EXPECT_EQ(mkt.period.value->value, 96.7015L);
  EXPECT_EQ(mkt.period.value->decimals, 4);
  EXPECT_EQ(mkt.period.error->value, 0.0044L);
  EXPECT_EQ(mkt.periodUnit, PeriodUnit::kDays);
  EXPECT_EQ(mkt.axis.value->value, 24.0L);
  EXPECT_EQ(mkt.axis.value->decimals, 1);
  EXPECT_EQ(mkt.axisUnit, AxisUnit::kMilliarcsec);
  // The date is held as it is written, with no offset added to it; the unit beside it tells how to
  // read it.
  EXPECT_EQ(mkt.periastron.value->value, 47374.563L);
  EXPECT_EQ(mkt.periastronUnit, PeriastronUnit::kJulianDate);
  EXPECT_FALSE(mkt.equinox);
  EXPECT_FALSE(mkt.lastObservation);

  // LEI 1BC: no designations, the second magnitude not given, and an error
  // of a whose point stands one column right of the ruler's.
  const CatalogueOrbit lei = ParseCatalogueLine(lines[3], "orbits.txt", 11);
  EXPECT_FALSE(lei.ads);
  EXPECT_FALSE(lei.hd);
  EXPECT_FALSE(lei.hip);
  EXPECT_EQ(lei.magnitude1.value->value, 15.3L);
  EXPECT_FALSE(lei.magnitude2.value);
  EXPECT_EQ(lei.axis.error->value, 0.0007L);
  EXPECT_EQ(lei.axis.error->decimals, 4);
  EXPECT_EQ(lei.eccentricity.value->value, 0.034L);
  EXPECT_EQ(lei.omega.value->value, 240.33L);
}

// A line of the catalogue with its columns first ... changed to `text`.
std::string Edited(std::string line, std::size_t first, const std::string& text) {
  // Short lines are padded with blanks first, because replace throws when its start lies beyond
  // the end. As many characters are replaced as text holds, so the columns after it never move,
  // and blanks in text erase what stood there.
  if (line.size() < first - 1 + text.size()) line.resize(first - 1 + text.size(), ' ');
  return line.replace(first - 1, text.size(), text);
}

TEST(CatalogueLine, EveryUnitFlagAndTheUnknownQuadrantOfTheNode) {
  const std::string line = OrbitLines()[4];  // BU 395: P y, a a, T y
  const struct {
    std::size_t column;
    char flag;
  } kFlags[] = {{93, 'd'}, {93, 'c'}, {93, 'h'}, {115, 'm'}, {175, 'd'}, {152, '*'}};
  for (const auto& f : kFlags) {
    const std::string edited = Edited(line, f.column, std::string(1, f.flag));
    const CatalogueOrbit o = ParseCatalogueLine(edited, "edited", 1);
    // The casts work because the value of each unit enumerator is its flag character. Column 152
    // has no branch of its own and falls to the last one, so a new column in kFlags needs a branch
    // here or it would be tested as the node's flag.
    const char got = f.column == 93    ? static_cast<char>(o.periodUnit)
                     : f.column == 115 ? static_cast<char>(o.axisUnit)
                     : f.column == 175 ? static_cast<char>(o.periastronUnit)
                                       : (o.nodeQuadrantUnknown ? '*' : ' ');
    EXPECT_EQ(got, f.flag) << edited;
    // The whole line must come back, not just the flag, so changing one unit must not alter how
    // the other fields are written.
    EXPECT_EQ(FormatCatalogueLine(o), edited);
  }
}

TEST(CatalogueLine, WhatNoCatalogueLineHoldsStopsWithFileLineAndColumns) {
  const std::string line = OrbitLines()[4];  // BU 395
  // Each row breaks one rule, and the message is only a part of the full text. A blank put in
  // front moves the last digit of the position from column 18 to 19, while dropping the first
  // character moves the first digit of the WDS designation from 20 to 19. Both expect the message
  // about the gap, although the position is out of place as well, so the gaps have to be checked
  // before the fields.
  const struct {
    std::string line;
    const char* message;
  } kCases[] = {
      {" " + line, "column 19: expected a blank between two fields"},
      {line.substr(1), "column 19: expected a blank between two fields, found \"0\""},
      {Edited(line, 19, "x"), "column 19: expected a blank between two fields"},
      {Edited(line, 100, "\t"), "column 100: a tab; the catalogue's columns are filled"},
      {line + " x", "columns 265-266: text after the last field"},
      {Edited(line, 1, "250123.69"), "columns 1-18: a position is"},
      {Edited(line, 10, "+913638.9"), "columns 1-18: a position is"},
      {Edited(line, 20, "0001+43937"), "columns 20-29: a WDS designation is"},
      {Edited(line, 46, "  0 "), "columns 46-50: an ADS number is a positive whole number"},
      {Edited(line, 93, "x"), "column 93: the unit flag of P must be one of \"ydch\""},
      {Edited(line, 93, " "), "column 93: the unit flag of P must be one"},
      {Edited(line, 115, "A"), "column 115: the unit flag of a must be one of \"am\""},
      {Edited(line, 175, "m"), "column 175: the unit flag of T must be one of \"yd\""},
      {Edited(line, 152, "+"), "column 152: after the node stands \"*\""},
      {Edited(line, 82, "       0.  "), "columns 82-92: P must be above 0"},
      {Edited(line, 82, "    25.0.9 "), "columns 82-92: P is not a number: \"25.0.9\""},
      {Edited(line, 82, "    25 09  "), "P is not a number: \"25 09\""},
      {Edited(line, 82, "   -25.09  "), "P is not a number: \"-25.09\""},
      {Edited(line, 82, "    2e5    "), "P is not a number: \"2e5\""},
      {Edited(line, 126, " 180.1  "), "columns 126-133: i must lie in 0 ... 180 degrees"},
      {Edited(line, 144, " 360.5  "), "columns 144-151: the node must lie in 0 ... 360"},
      {Edited(line, 94, "x"), "column 94: expected a blank between two fields, found \"x\""},
      {Edited(line, 94, "7 "), "column 94: expected a blank between two fields, found \"7\""},
      {Edited(line, 51, "7"), "column 51: expected a blank between two fields"},
      {Edited(line, 46, " 5J2 "), "columns 46-50: an ADS number is a positive whole number"},
      {Edited(line, 52, " 34J43"), "columns 52-57: an HD number is a positive whole number"},
      {Edited(line, 106, "   -0.0 "), "columns 106-114: a must not be 0"},
      {Edited(line, 206, " 400.   "), "columns 206-213: omega must lie in 0 ... 360"},
      {Edited(line, 95, "   0.0x9  "), "columns 95-104: the error of P is not a number"},
      {Edited(line, 224, "200 "), "columns 224-227: the equinox is a year of 4 digits"},
      {Edited(line, 229, "0999"), "columns 229-232: the last observation is a year of 4"},
      {Edited(line, 234, "7"), "column 234: the grade is 1 ... 5, 8, 9 or blank"},
      {Edited(line, 236, "y"), "column 236: the notes flag is \"n\" or blank"},
  };
  // Blanks after the last column are no text.
  EXPECT_EQ(ParseCatalogueLine(line + "   \r", "cat.txt", 3).figureFile, "wds00373-2446b.png");
  for (const auto& c : kCases) {
    const StopResult stop = StopOf([&] { ParseCatalogueLine(c.line, "cat.txt", 3); });
    EXPECT_EQ(stop.status, 65) << c.line;
    // rfind with position 0 tests for a prefix: the message must begin with the name and the line
    // number 3 that were passed in, before it names any column.
    EXPECT_EQ(stop.message.rfind("Runtime error 65: data error: cat.txt, line 3, ", 0), 0u)
        << stop.message;
    EXPECT_NE(stop.message.find(c.message), std::string::npos)
        << "want: " << c.message << "\n  got: " << stop.message;
  }
}

// The published catalogue's ways, each in a line of BU 395 edited: what is
// read, and the line written again as the catalogue writes it.
TEST(CatalogueLine, ThePublishedCataloguesWaysReadByTheirColumns) {
  const std::string line = OrbitLines()[4];  // BU 395
  // Several rows use the blank column beside a field. The error 1349. starts in column 94, one
  // before its field; 451786.408 starts in 162, one before T; the J after 3443 stands in 58,
  // between HD and HIP. Column 94 is not free for everything, as the test above expects a lone 7
  // there, followed by a blank, to be refused.
  const struct {
    const char* what;
    std::string line;
    bool writtenAsRead;  // a "." is written as a blank
    bool (*check)(const CatalogueOrbit&);
  } kCases[] = {
      {"an error of P of four digits after its unit flag", Edited(line, 94, "1349.      "), true,
       [](const CatalogueOrbit& o) { return o.period.error->value == 1349; }},
      {"a T in days of six digits", Edited(line, 162, "451786.408   d"), true,
       [](const CatalogueOrbit& o) {
         return o.periastron.value->value == 451786.408L && o.periastron.value->decimals == 3 &&
                o.periastronUnit == PeriastronUnit::kJulianDate;
       }},
      {"an HD number with the letter of a component", Edited(line, 52, "  3443J"), true,
       [](const CatalogueOrbit& o) { return o.hd == 3443 && o.hdLetters == "J"; }},
      {"an HD number of six digits and a HIP number with letters", Edited(line, 52, "284419B 2941AB"),
       true,
       [](const CatalogueOrbit& o) {
         // Number and letters are held apart: 284419B fills columns 52 to 58, and 2941AB ends in
         // column 65, just past the HIP field.
         return o.hd == 284419 && o.hdLetters == "B" && o.hip == 2941 && o.hipLetters == "AB";
       }},
      {"a negative a", Edited(line, 106, " -0.667  "), true,
       [](const CatalogueOrbit& o) { return o.axis.value->value == -0.667L; }},
      {"e of 1 and above", Edited(line, 187, "16.36   "), true,
       [](const CatalogueOrbit& o) { return o.eccentricity.value->value == 16.36L; }},
      {"a magnitude of three digits before the point", Edited(line, 73, "111.13 "), true,
       [](const CatalogueOrbit& o) { return o.magnitude2.value->value == 111.13L; }},
      {"\".\" for the ADS, HD and HIP numbers", Edited(line, 46, "    .      .      ."), false,
       [](const CatalogueOrbit& o) { return !o.ads && !o.hd && !o.hip; }},
      {"\".\" for the designations, the equinox, the grade and the notes",
       Edited(Edited(Edited(line, 20, std::string(".") + std::string(10, ' ') + "." + std::string(13, ' ')), 224, "   .    . . ."), 238, ".       "), false,
       [](const CatalogueOrbit& o) {
         // An absent grade is the blank character and an absent text is an empty string, while the
         // years are optionals without a value.
         return o.wds.empty() && o.discoverer.empty() && !o.equinox && !o.lastObservation &&
                o.grade == ' ' && !o.notes && o.reference.empty();
       }},
      {"\".\" for a value and its unit flag", Edited(line, 82, "       .   .  "), false,
       [](const CatalogueOrbit& o) { return !o.period.value && o.period.error; }},
  };
  for (const auto& c : kCases) {
    const CatalogueOrbit o = ParseCatalogueLine(c.line, "edited", 1);
    EXPECT_TRUE(c.check(o)) << c.what << "\n" << c.line;
    const std::string written = FormatCatalogueLine(o);
    if (c.writtenAsRead) {
      EXPECT_EQ(written, c.line) << c.what;
    }
    // The same check runs on the line written again. This is what covers the rows with a ".",
    // whose text may change but whose meaning may not: a missing value must not come back as 0.
    const CatalogueOrbit again = ParseCatalogueLine(written, "written", 1);
    EXPECT_TRUE(c.check(again)) << c.what << "\n" << written;
  }
}

TEST(CatalogueLine, ATextOfLinesSkipsTheHeaderBlockAndBlankLines) {
  const std::vector<std::string> lines = OrbitLines();
  EXPECT_EQ(ParseCatalogueText(Orbits(), "orbits.txt").size(), 14u);
  // Bare lines with CR LF and CR ends, blank lines, a line cut after its
  // reference, and the line numbers of the file in the names.
  const std::string text = "\r\n" + lines[0] + "\r\n   \r" + lines[1].substr(0, 245) + "\n";
  const std::vector<CatalogueOrbit> orbits = ParseCatalogueText(text, "two.txt");
  ASSERT_EQ(orbits.size(), 2u);
  EXPECT_EQ(orbits[0].source, "two.txt, line 2");
  EXPECT_EQ(orbits[1].source, "two.txt, line 4");
  EXPECT_EQ(orbits[1].reference, "Sod1999");
  EXPECT_EQ(orbits[1].figureFile, "");

  // A text without a single orbit line is an error and not an empty result, so a wrong or empty
  // file cannot pass as a catalogue of no orbits.
  const StopResult none = StopOf([] { ParseCatalogueText("\n  \n", "empty.txt"); });
  EXPECT_EQ(none.status, 65);
  EXPECT_EQ(none.message,
            "Runtime error 65: data error: empty.txt holds no orbit line of the "
            "catalogue");
  // A header line in the middle is no orbit line once the header is past.
  const StopResult late =
      StopOf([&] { ParseCatalogueText(lines[0] + "\nSixth Catalog\n", "late.txt"); });
  EXPECT_NE(late.message.find("late.txt, line 2, columns 1-18"), std::string::npos) << late.message;
}

TEST(CatalogueLine, TheWriterRefusesWhatNoLineCanHold) {
  CatalogueOrbit o = ParseCatalogueLine(OrbitLines()[4], "orbits.txt", 12);
  // The widths in the messages for P and e are one more than in kFields, 12 for 11 columns and 9
  // for 8. So 0.5 with 9 decimals, 11 characters long, does not fit e. An HD number of six digits
  // fills its field and leaves only column 58 for a letter, so "AB" is one too many.
  const struct {
    const char* what;
    void (*edit)(CatalogueOrbit&);
    const char* message;
  } kCases[] = {
      {"a period too wide",
       [](CatalogueOrbit& c) {
         c.period.value = {123456789012.5L, 1};
       },
       "cannot hold P: 123456789012.5 is wider than its 12 columns"},
      {"too many decimals",
       [](CatalogueOrbit& c) {
         c.eccentricity.value = {0.5L, 9};
       },
       "cannot hold e: 0.500000000 is wider than its 9 columns"},
      {"a of 0",
       [](CatalogueOrbit& c) {
         c.axis.value = {0, 3};
       },
       "cannot hold a: 0.000 must not be 0"},
      {"a component of two letters after an HD number of six digits",
       [](CatalogueOrbit& c) {
         c.hd = 284419;
         c.hdLetters = "AB";
       },
       "cannot hold the HD number: 284419 with the component \"AB\" does not fit"},
      {"a negative error",
       [](CatalogueOrbit& c) {
         c.axis.error = {-0.1L, 1};
       },
       "cannot hold the error of a: -0.1 must not be negative"},
      {"a long reference", [](CatalogueOrbit& c) { c.reference = "Abc2000abc"; },
       "cannot hold the reference code"},
      {"a bad WDS", [](CatalogueOrbit& c) { c.wds = "12345"; }, "the WDS designation"},
      {"a grade 7", [](CatalogueOrbit& c) { c.grade = '7'; }, "cannot hold the grade"},
  };
  for (const auto& c : kCases) {
    // Each edit works on a fresh copy of a valid orbit, so the message can come only from the
    // field that row changed.
    CatalogueOrbit edited = o;
    c.edit(edited);
    const StopResult stop = StopOf([&] { FormatCatalogueLine(edited); });
    // An orbit that cannot be written stops with 201, while a line that cannot be read stops with
    // 65, so the status tells a bad value in the program from bad data in a file.
    EXPECT_EQ(stop.status, 201) << c.what;
    EXPECT_NE(stop.message.find(c.message), std::string::npos) << c.what << ": " << stop.message;
  }
}

TEST(CatalogueLine, PositionsRoundWithTheirCarries) {
  // The last row keeps the sign of a declination that rounds to zero: -0.00001 degrees is -0.036",
  // which is written as -000000.0. The third is a plain case: 296.6010416... degrees times 240 is
  // 71184.25 s, or 19h 46m 24.25s.
  const struct {
    Extended ra;
    Extended dec;
    const char* text;
  } kCases[] = {
      {0.348708333333333333L, 39.610805555555555556L, "000123.69+393638.9"},
      // 23h 59m 59.996s rounds to 24h, which is 0h; 89 59' 59.96" to 90.
      {359.9999833333L, 89.99998888889L, "000000.00+900000.0"},
      {296.601041666666666667L, -7.058333333333333333L, "194624.25-070330.0"},
      {0, -0.00001L, "000000.00-000000.0"},
  };
  for (const auto& c : kCases) {
    // Rounding the seconds after the split would turn 59.996 into 60.00, which is no valid field.
    // The carry has to run through minutes and hours, and right ascension wraps at 24h, while
    // declination may reach 90.
    const std::string text = CataloguePosition(c.ra, c.dec);
    EXPECT_EQ(text, c.text);
    // What is written reads back (as the first field of a line).
    EXPECT_EQ(ParseCatalogueLine(text, "p", 1).position, text);
  }
}

}  // namespace
