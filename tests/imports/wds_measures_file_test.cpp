// The measures file of the double-star data service: the excerpt of
// tests/data/wds read by its columns, the measures an import takes from it
// under each selection, and the files it refuses.
#include "imports/wds_measures_file.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/run_error.hpp"
#include "support/files.hpp"
#include "support/run_stop.hpp"

namespace {

// Feeds one excerpt of a measures file, whole or altered in memory, to ParseWdsMeasuresFile and
// its result to ImportWdsMeasures with a selection. The altered copies come from EditedExcerpt,
// which splits the text, lets a callback change the lines and joins them again. Bad input is
// expected to end in a stop with status 65 and a message that names the place, which StopOf hands
// back for comparison. Line numbers, column offsets and counts are written into the tests, so a
// change to the excerpt's lines has to be followed through all of them.
std::string Excerpt() {
  return ReadFileBytes(SourceDir() + "/tests/data/wds/wds18540+3723-excerpt.txt");
}

// Keeps empty lines, so that a line's index plus 1 is its number in the file. A newline at the
// very end adds no further line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // The minimum turns npos into the text's end for a last line without a newline. With npos
    // itself, end + 1 would wrap to 0 and the loop would start over for ever.
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// Ends each line with a newline, the last one too, so a text that lacked the final newline gains
// it.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The excerpt with its lines changed by `edit` (line numbers from 1).
std::string EditedExcerpt(const std::function<void(std::vector<std::string>&)>& edit) {
  std::vector<std::string> lines = SplitLines(Excerpt());
  edit(lines);
  return JoinLines(lines);
}

// The measure lines of the excerpt are its lines 12 ... 37.
constexpr std::size_t kFirstMeasureLine = 12;
// Inclusive, which gives 37 - 12 + 1 = 26 measure lines. Used as an insert position, 37 is the
// index just after the last measure.
constexpr std::size_t kLastMeasureLine = 37;

// A field of every measure line replaced: columns [begin, end) from 0.
void EditField(std::vector<std::string>& lines, std::size_t begin, std::size_t end,
               const std::function<std::string(const std::string&)>& change) {
  for (std::size_t k = kFirstMeasureLine; k <= kLastMeasureLine; ++k) {
    std::string& line = lines[k - 1];
    // Needs a line that reaches `begin`, since substr throws beyond the end. A line that stops
    // inside the range gives a shorter field, which the padding below brings to full width.
    std::string field = change(line.substr(begin, end - begin));
    // Pads on the left to the old width so that the columns behind the field stay where they are:
    // 7 characters for a 10-column field get 3 blanks. The inner minimum keeps the unsigned
    // difference from wrapping when the field is too long, in which case nothing is added and the
    // rest of the line moves right.
    field.insert(0, end - begin - std::min(end - begin, field.size()), ' ');
    line.replace(begin, end - begin, field);
  }
}

// "1.529" -> "1529", "1.58300" -> "1583.00": the same separation in
// milliarcseconds, starting in the same column.
std::string InMilliarcseconds(const std::string& field) {
  // The field must hold something: an all-blank one gives npos here, and substr then throws.
  const std::size_t first = field.find_first_not_of(' ');
  const std::string value = field.substr(first, field.find_last_not_of(' ') - first + 1);
  // A lone "." marks a missing value and has to stay. Split at its point it would become "000" and
  // then "0", a separation nobody measured.
  if (value == ".") return field;
  const std::size_t point = value.find('.');
  const std::string whole = value.substr(0, point), fraction = value.substr(point + 1);
  // Moves the point three places to the right. "1.55" has two decimals and is filled up with one
  // zero to "1550"; "1.58300" has five, so the last two stay behind a new point.
  std::string mas = fraction.size() <= 3 ? whole + fraction + std::string(3 - fraction.size(), '0')
                                         : whole + fraction.substr(0, 3) + "." + fraction.substr(3);
  while (mas.size() > 1 && mas[0] == '0') mas.erase(0, 1);
  // The loop above takes off leading zeros, "0.005" having become "0005" and then "5". The blanks
  // put back here keep the number in its old starting column.
  std::string shifted = std::string(first, ' ') + mas;
  // Brings the text to the field's exact width, with blanks on the right or by cutting, so that
  // EditField adds no padding on the left and the starting column holds.
  shifted.resize(field.size(), ' ');
  return shifted;
}

TEST(WdsMeasuresFile, ReadsTheExcerptByItsColumns) {
  const WdsMeasuresFile file = ParseWdsMeasuresFile("excerpt.txt", Excerpt());
  EXPECT_EQ(file.wds.value(), "18540+3723");
  // ASSERT rather than EXPECT, because pairs[0] is read next and must not be touched when the list
  // is empty.
  ASSERT_EQ(file.pairs.size(), 1u);
  const WdsSummaryLine& s = file.pairs[0].summary;
  EXPECT_EQ(s.line, 11);
  EXPECT_EQ(s.designation, "BU  137AB");
  EXPECT_EQ(s.discoverer, "BU  137");
  EXPECT_EQ(s.components, "AB");
  EXPECT_EQ(s.measureCount.value(), 140);
  // Separations are compared as text: the reader hands on the digits as they are written, and
  // turning them into numbers is left to the import.
  EXPECT_EQ(s.firstRho, "1.5");
  EXPECT_EQ(s.lastRho, "1.6");
  EXPECT_EQ(s.ra.value(), "18 53 57.56");
  EXPECT_EQ(s.dec.value(), "+37 22 49.7");

  const std::vector<WdsMeasureLine>& m = file.pairs[0].measures;
  ASSERT_EQ(m.size(), 26u);
  const struct {
    std::size_t index;
    long line;
    const char* epoch;
    const char* theta;
    const char* rho;
    const char* flags;  // FlagsOf
    const char* reference;
    const char* technique;
  } kLines[] = {
      {0, 12, "1873.44", "140.", "1.5", ":", "Bu_1873d", "Ma"},
      {3, 15, "1880.44", "127.8", "1.10", "V", "Bu_1883", "Ma"},
      {6, 18, "1919.66", "139.3", "", "", "Lv_1930", "Ma"},
      {10, 22, "1991.525", "157.5", "1.55", ":P", "WSI1997", "Su"},
      // The reader's check of itself that the file's README suggests.
      {11, 23, "1991.61", "157.5", "1.529", "", "TYC2000a", "Ht"},
      {12, 24, "1991.61", "", "", "", "TYC2000a", "Ht"},
      {15, 27, "1997.4716", "160.5", "1.556", "", "Msn2026", "Sc"},
      {18, 30, "2015.5", "164.062", "1.58300", "", "Mug2020", "Hg"},
      {23, 35, "2020.609", "202.6", "1.074", "q", "Lst2021", "S"},
      {25, 37, "2024.477", "166.5", "1.599", "P", "FSU2025", "C"},
  };
  for (const auto& c : kLines) {
    SCOPED_TRACE(c.line);
    const WdsMeasureLine& line = m[c.index];
    EXPECT_EQ(line.line, c.line);
    EXPECT_EQ(line.epoch, c.epoch);
    // An empty theta or rho in the table means that the line has no such value. The reader keeps
    // the line all the same; it is the import that skips it.
    EXPECT_EQ(line.theta, c.theta);
    EXPECT_EQ(line.rho, c.rho);
    EXPECT_EQ(FlagsOf(line), c.flags);
    EXPECT_EQ(line.reference, c.reference);
    EXPECT_EQ(line.technique, c.technique);
  }
  // Where each flag stands.
  EXPECT_EQ(m[0].thetaFlag, ':');
  EXPECT_EQ(m[0].rhoFlag, ':');
  EXPECT_EQ(m[10].rhoAfterFlag, 'P');
  EXPECT_EQ(m[10].flags, "P");
  EXPECT_EQ(m[23].thetaFlag, 'q');

  ASSERT_EQ(file.orbits.size(), 1u);
  const PublishedOrbit& orbit = file.orbits[0];
  // The orbit's own line is 45. Its errors stand on the "+/-" line below it, 46, and the reader
  // joins both into one orbit.
  EXPECT_EQ(orbit.line, 45);
  EXPECT_EQ(orbit.designation, "BU  137AB");
  EXPECT_EQ(orbit.grade, "5");
  EXPECT_EQ(orbit.reference, "Izm2019");
  // Value, unit letter and error for P, a, i, Node, T, e and omega in this order, with an empty
  // unit where none is written. Texts keep what a number would lose, such as the last zero of
  // "2080.5960".
  const char* kWanted[][3] = {{"1135.7351", "y", "534.7085"}, {"3.6143", "a", "1.77418"},
                              {"76.953", "", "8.455"},        {"177.051", "", "6.145"},
                              {"2080.5960", "y", "24.2257"},  {"0.77425", "", "0.20302"},
                              {"69.393", "", "20.210"}};
  for (std::size_t k = 0; k < kPublishedElementCount; ++k) {
    SCOPED_TRACE(kPublishedElementNames[k]);
    EXPECT_EQ(orbit.elements[k].value, kWanted[k][0]);
    EXPECT_EQ(orbit.elements[k].unit, kWanted[k][1]);
    EXPECT_EQ(orbit.elements[k].error, kWanted[k][2]);
  }
}

// The summary line's position is taken only as a place on the sky: hours
// below 24, minutes and seconds below 60, the declination within +-90 (a
// pole itself included), so that pair.txt never holds one its reader refuses.
TEST(WdsMeasuresFile, ThePositionOfTheSummaryLineIsAPlaceOnTheSky) {
  // The two poles are the outermost positions taken. The refused ones lie just past a limit: 30
  // arcseconds beyond the pole, 60 as a count of seconds, hour 24, and a declination without its
  // sign.
  const struct {
    const char* position;
    const char* dec;  // nullptr: no position taken
  } kCases[] = {
      {"185357.56+900000.0", "+90 00 00.0"}, {"185357.56-900000.0", "-90 00 00.0"},
      {"185357.56+900030.0", nullptr},       {"185357.56+895960.0", nullptr},
      {"245357.56+372249.7", nullptr},       {"185357.56 372249.7", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.position);
    std::string bytes = Excerpt();
    // The old and new positions are both 18 characters long, so the columns behind them do not
    // move. If the excerpt no longer held this position, find would give npos and replace would
    // throw.
    bytes.replace(bytes.find("185357.56+372249.7"), 18, c.position);
    // An impossible position does not stop the reader; the summary line is still delivered, only
    // without its coordinates.
    const WdsSummaryLine s = ParseWdsMeasuresFile("excerpt.txt", bytes).pairs.at(0).summary;
    EXPECT_EQ(s.dec.has_value(), c.dec != nullptr);
    // Right ascension and declination are taken together or not at all: a declination of +90 00
    // 30.0 also empties an otherwise good right ascension.
    EXPECT_EQ(s.ra.has_value(), c.dec != nullptr);
    if (c.dec) {
      EXPECT_EQ(*s.dec, c.dec);
    }
  }
}

TEST(WdsMeasuresFile, ImportsTheMeasuresWithAPositionInTheFilesOrder) {
  // A default WdsSelection filters nothing by technique or flag, and with a single pair in the
  // file no components need be named. The only lines left out are those that lack a value.
  const WdsImport import =
      ImportWdsMeasures(ParseWdsMeasuresFile("excerpt.txt", Excerpt()), WdsSelection{});
  const MeasureImport& m = import.measures;
  EXPECT_EQ(m.source, "excerpt.txt");
  EXPECT_EQ(m.linesRead, 26);
  ASSERT_EQ(m.used.size(), 22u);
  ASSERT_EQ(m.skipped.size(), 4u);
  const std::pair<long, SkipReason> kSkipped[] = {{18, SkipReason::kNoRho},
                                                  {19, SkipReason::kNoRho},
                                                  {24, SkipReason::kNoPosition},
                                                  {33, SkipReason::kNoPosition}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(m.skipped[k].line, kSkipped[k].first);
    EXPECT_EQ(m.skipped[k].reason, kSkipped[k].second) << m.skipped[k].line;
  }
  // The numbers as written; the "q" line is among them, with its flag.
  EXPECT_EQ(m.used.front().epoch, "1873.44");
  EXPECT_EQ(m.used.front().theta, "140.");
  EXPECT_EQ(m.used.front().flags, ":");
  EXPECT_EQ(m.used[15].rho, "1.58300");
  // An exact comparison with a long double literal. Where long double is wider than double, a
  // value read by way of double would differ in the last digits and fail here.
  EXPECT_EQ(m.used[15].rhoValue, 1.583L);
  EXPECT_EQ(m.used[19].line, 35);
  EXPECT_EQ(m.used[19].theta, "202.6");
  EXPECT_EQ(m.used[19].flags, "q");
  EXPECT_EQ(m.used[19].technique, "S");
  // Strictly rising line numbers show both that the order is the file's and that no line was taken
  // twice.
  for (std::size_t k = 1; k < m.used.size(); ++k) EXPECT_LT(m.used[k - 1].line, m.used[k].line);
  EXPECT_EQ(import.summary.ra.value(), "18 53 57.56");
  EXPECT_EQ(import.orbits.size(), 1u);
}

TEST(WdsMeasuresFile, SelectsByTechniqueAndFlag) {
  const struct {
    const char* what;
    // In order: the pair's components, the techniques asked for, the techniques excluded, the
    // flags excluded, and whether a wide pair is accepted. An empty entry sets no limit.
    WdsSelection selection;
    std::size_t used;
    long skippedLine;  // a line skipped for the selection, with its reason
    SkipReason reason;
    const char* detail;
  } kCases[] = {
      {"q dropped", {"", {}, {}, "q", false}, 21, 35, SkipReason::kFlagExcluded, "q"},
      {"uncertain values dropped",
       {"", {}, {}, ":", false},
       18,
       12,
       SkipReason::kFlagExcluded,
       ":"},
      {"P after rho or among the flags",
       {"", {}, {}, "P", false},
       17,
       37,
       SkipReason::kFlagExcluded,
       "P"},
      {"speckle of every kind",
       {"", {"S*"}, {}, "", false},
       9,
       12,
       SkipReason::kTechniqueNotAsked,
       "Ma"},
      {"plain S only", {"", {"S"}, {}, "", false}, 5, 22, SkipReason::kTechniqueNotAsked, "Su"},
      {"two codes", {"", {"Hg", "Ht"}, {}, "", false}, 3, 31, SkipReason::kTechniqueNotAsked, "S"},
      {"no micrometer", {"", {}, {"M*"}, "", false}, 14, 13, SkipReason::kTechniqueExcluded, "Ma"},
      {"speckle without the q line",
       {"", {"S*"}, {}, "q", false},
       8,
       35,
       SkipReason::kFlagExcluded,
       "q"},
  };
  // Parsed once for all cases: the import gets a const file, so one selection cannot affect the
  // next.
  const WdsMeasuresFile file = ParseWdsMeasuresFile("excerpt.txt", Excerpt());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const MeasureImport m = ImportWdsMeasures(file, c.selection).measures;
    EXPECT_EQ(m.used.size(), c.used);
    // Each measure line ends up either used or skipped with a reason, so the two lists together
    // must account for all 26.
    EXPECT_EQ(m.used.size() + m.skipped.size(), 26u);
    // Without this flag a case would pass unnoticed when its line is not skipped at all, since the
    // loop would then compare nothing.
    bool found = false;
    for (const SkippedMeasure& s : m.skipped) {
      if (s.line != c.skippedLine) continue;
      found = true;
      EXPECT_EQ(s.reason, c.reason);
      EXPECT_EQ(s.detail, c.detail);
    }
    EXPECT_TRUE(found);
    // A line without a position is skipped for that, whatever the selection.
    for (const SkippedMeasure& s : m.skipped) {
      if (s.line == 18) {
        EXPECT_EQ(s.reason, SkipReason::kNoRho);
      }
      if (s.line == 24) {
        EXPECT_EQ(s.reason, SkipReason::kNoPosition);
      }
    }
  }
}

TEST(WdsMeasuresFile, ChoosesAPairOfSeveral) {
  // The excerpt's pair again as AC, a few measures apart, after the first.
  const std::string twoPairs = EditedExcerpt([](std::vector<std::string>& lines) {
    std::string summary = lines[10];
    // Five characters for five, so that the later columns of the copied summary line stay in
    // place.
    summary.replace(7, 5, "AC   ");
    std::vector<std::string> block = {summary, lines[11], lines[12], lines[13], lines[14]};
    lines.insert(lines.begin() + kLastMeasureLine, block.begin(), block.end());
  });
  const WdsMeasuresFile file = ParseWdsMeasuresFile("two.txt", twoPairs);
  ASSERT_EQ(file.pairs.size(), 2u);
  const WdsImport ac = ImportWdsMeasures(file, {"AC", {}, {}, "", false});
  EXPECT_EQ(ac.summary.components, "AC");
  EXPECT_EQ(ac.measures.used.size(), 4u);
  EXPECT_EQ(ac.measures.used.front().line, 39);
  EXPECT_TRUE(ac.orbits.empty());  // the orbit is AB's
  EXPECT_EQ(ImportWdsMeasures(file, {"AB", {}, {}, "", false}).orbits.size(), 1u);
  // Empty components are enough for a file of one pair, but with two the import stops and lists
  // the choices rather than taking the first.
  for (const auto& [components, message] :
       {std::pair{"",
                  "two.txt holds the measures of 2 pairs (\"BU  137AB\", \"BU  137AC\"); "
                  "choose one by its components (--components)"},
        std::pair{"BC", "two.txt holds no pair with the components \"BC\""}}) {
    const StopResult stop =
        StopOf([&] { ImportWdsMeasures(file, {components, {}, {}, "", false}); });
    EXPECT_EQ(stop.status, 65) << components;
    EXPECT_NE(stop.message.find(message), std::string::npos) << stop.message;
  }
}

TEST(WdsMeasuresFile, AWidePairIsTakenWhenSaidSo) {
  // Every separation 25 times as large, the summary line's too.
  const std::string wide = EditedExcerpt([](std::vector<std::string>& lines) {
    // Both separations of the summary line in one go, 1.5 * 25 = 37.5 and 1.6 * 25 = 40.0, in the
    // same 11 columns.
    lines[10].replace(36, 11, " 37.5  40.0");
    EditField(lines, 35, 45, [](const std::string& field) {
      // Fields without "1." hold no separation and stay as they are, so the count of used measures
      // remains 22. The new text fills all 10 columns of the field.
      return field.find("1.") == std::string::npos ? field : "     40.00";
    });
  });
  const WdsMeasuresFile file = ParseWdsMeasuresFile("wide.txt", wide);
  // Parsing has already succeeded above, so it is the import that stops: every separation is 40,
  // over the 20 arcsec limit. The last field of the selection, set to true below, lifts this
  // check.
  EXPECT_THROW(ImportWdsMeasures(file, WdsSelection{}), RunStop);
  EXPECT_EQ(ImportWdsMeasures(file, {"", {}, {}, "", true}).measures.used.size(), 22u);
}

TEST(WdsMeasuresFile, StopsOnAFileWhoseColumnsAreNotTheLayouts) {
  const std::string kLayout =
      "the columns are not where a measures file of the data service has them";
  // Each case damages one thing and gives the start of the message expected for it. Messages count
  // columns from 1 and the edits from 0: replace(19, 5, ...) writes into columns 20 to 24, within
  // theta's 20-26.
  const struct {
    const char* what;
    std::string bytes;
    WdsSelection selection;
    std::string message;  // after "Runtime error 65: data error: "
  } kCases[] = {
      {"a measure line two columns to the right",
       EditedExcerpt([](auto& lines) { lines[12].insert(0, "  "); }),
       {},
       "f.txt, line 13: column 111 (before the technique code) holds \"3\" where the layout has "
       "a blank; " +
           kLayout},
      {"a measure line two columns to the left",
       EditedExcerpt([](auto& lines) { lines[12].erase(0, 2); }),
       {},
       "f.txt, line 13: columns 2-18 (epoch) holds \"1875.33     1\" where a measure line has "
       "its epoch; " +
           kLayout},
      {"blanks squeezed out",
       EditedExcerpt([](auto& lines) {
         // With single blanks between the values, the epoch's columns 2-18 reach into theta: they
         // take in "1875.68", a blank and the first three digits of "123.9", which is the text the
         // message quotes.
         lines[13] = "       1875.68 123.9 . 1.15 . . . . . 0.2 4 Sp_1888 Ma 3";
       }),
       {},
       "f.txt, line 14: columns 2-18 (epoch) holds \"1875.68 123\" where a measure line has "
       "its epoch"},
      {"a tab",
       EditedExcerpt([](auto& lines) { lines[14][30] = '\t'; }),
       {},
       "f.txt, line 15: a tab in a file of fixed columns"},
      {"a line end inside a line",
       EditedExcerpt([](auto& lines) { lines[14][3] = '\r'; }),
       {},
       "f.txt, line 15: a control character"},
      {"theta running into its error",
       EditedExcerpt([](auto& lines) { lines[16].replace(19, 9, "127.81234"); }),
       {},
       "f.txt, line 17: text runs across the edge between theta and its error (columns 26 and "
       "27)"},
      {"a word where theta stands",
       EditedExcerpt([](auto& lines) { lines[16].replace(19, 5, "north"); }),
       {},
       "f.txt, line 17: columns 20-26 (theta) holds \"north\", which is neither a number nor "
       "\".\""},
      {"a Julian date for the epoch",
       EditedExcerpt([](auto& lines) { lines[12].replace(7, 9, "2405734.5"); }),
       {},
       "f.txt, line 13: the epoch 2405734.5 is no decimal year in 1600 ... 2300"},
      {"theta beyond a full turn",
       EditedExcerpt([](auto& lines) { lines[12].replace(19, 5, "423.8"); }),
       {},
       "f.txt, line 13: theta 423.8 is outside [0, 360] degrees"},
      {"rho of 0",
       EditedExcerpt([](auto& lines) { lines[12].replace(37, 4, "0.00"); }),
       {},
       "f.txt, line 13: rho 0.00 is not above 0"},
      {"milliarcseconds beside a summary line in arcsec",
       EditedExcerpt([](auto& lines) { EditField(lines, 35, 45, InMilliarcseconds); }),
       {},
       "f.txt: the median separation of the measures, 1534.000, is more than 100 times those of "
       "the summary line (1.5 and 1.6 arcsec, line 11): the measures are likely in "
       "milliarcseconds"},
      {"milliarcseconds throughout",
       EditedExcerpt([](auto& lines) {
         // With the summary line scaled too, the comparison with it finds nothing odd, unlike in
         // the case before, where 1534 stands against 1.6. Only the limit of 20 arcsec is left to
         // catch the file.
         lines[10].replace(36, 11, " 1500  1600");
         EditField(lines, 35, 45, InMilliarcseconds);
       }),
       {},
       "f.txt: every separation exceeds 20 arcsec (the smallest is 1074, line 35): the file is "
       "likely in milliarcseconds, where arcseconds are expected, or its theta and rho are "
       "exchanged"},
      {"theta and rho exchanged",
       EditedExcerpt([](auto& lines) {
         for (std::size_t k = kFirstMeasureLine; k <= kLastMeasureLine; ++k) {
           std::string& line = lines[k - 1];
           const std::string theta = line.substr(19, 7), rho = line.substr(37, 7);
           line.replace(19, 7, rho);
           line.replace(37, 7, theta);
         }
       }),
       {},
       "f.txt: every separation exceeds 20 arcsec (the smallest is 123.8, line 13)"},
      {"the ruler of the elements in another order",
       EditedExcerpt([](auto& lines) { lines[43].replace(18, 26, "------a-------  ---P------"); }),
       {},
       "f.txt, line 44: the ruler of ORBITAL ELEMENTS names the columns \"a, P, i, Node, T, e, "
       "omega, G, Reference\"; this reader takes P, a, i, Node, T, e, omega, G, Reference in "
       "this order"},
      {"a ruler with a column of no name",  // found by the fuzz target
       EditedExcerpt([](auto& lines) { lines[43].replace(13, 1, "-"); }),
       {},
       "f.txt, line 44: the ruler of ORBITAL ELEMENTS names the columns \"(no name), P, a, i, "
       "Node, T, e, omega, G, Reference\""},
      {"an element that is no number",
       EditedExcerpt([](auto& lines) { lines[44].replace(48, 6, "76,953"); }),
       {},
       "f.txt, line 45: the field of i (columns 47-56) holds \"76,953\", which is no value with "
       "a unit letter"},
      {"errors without an orbit",
       EditedExcerpt([](auto& lines) { lines.erase(lines.begin() + 44); }),
       {},
       "f.txt, line 45: a line of errors (\"+/-\") that follows no orbit"},
      {"no summary line",
       EditedExcerpt([](auto& lines) { lines.erase(lines.begin() + 10); }),
       {},
       "f.txt, line 11: a measure line before the summary line of its pair"},
      {"no measures section",
       "epoch,theta,rho\n1991.61,157.5,1.529\n",
       {},
       "f.txt: no MEASURES section, so it is no measures file of the data service"},
      {"nothing left",
       Excerpt(),
       {"", {"X"}, {}, "", false},
       "f.txt: none of its 26 measure lines is left to be used"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const StopResult stop =
        StopOf([&] { ImportWdsMeasures(ParseWdsMeasuresFile("f.txt", c.bytes), c.selection); });
    EXPECT_EQ(stop.status, 65);
    // rfind with position 0 matches only at the very start, so the message must begin with the
    // expected text but may go on after it. That is why some cases give only the first part.
    EXPECT_EQ(stop.message.rfind("Runtime error 65: data error: " + c.message, 0), 0u)
        << stop.message;
  }
}

TEST(WdsMeasuresFile, TechniquePatterns) {
  const std::vector<std::string> patterns = {"S*", "Hg"};
  // "S*" takes "S" itself as well as longer codes that begin with it, while "Hg" takes only the
  // equal code. Case counts, so "s" below does not match.
  for (const char* code : {"S", "Su", "Sc", "Hg"}) EXPECT_TRUE(MatchesTechnique(code, patterns));
  for (const char* code : {"Ht", "Ma", "", "s"}) EXPECT_FALSE(MatchesTechnique(code, patterns));
  // An empty list matches nothing here, although an empty list of techniques in a selection means
  // no limit. Whoever calls this has to treat the empty list separately.
  EXPECT_FALSE(MatchesTechnique("Ma", {}));
  EXPECT_TRUE(MatchesTechnique("", {"*"}));
}

}  // namespace
