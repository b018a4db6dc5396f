// A table of the user's own: the kinds of table, the ways of naming its
// columns, missing values, and the tables that are refused.
#include "imports/measure_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run_error.hpp"
#include "support/run_stop.hpp"

namespace {

using Columns = std::optional<std::vector<TableColumn>>;
// Short names keep the column lists below readable: {kR, kO, kE, kT} says that the fields are rho,
// one to pass over, epoch and theta.
constexpr TableColumn kE = TableColumn::kEpoch;
constexpr TableColumn kT = TableColumn::kTheta;
constexpr TableColumn kR = TableColumn::kRho;
constexpr TableColumn kO = TableColumn::kOther;

// Fills in just the two settings the cases vary and leaves the others at their defaults. With
// columns empty, the table's own header has to name the columns.
MeasureTableOptions Options(const Columns& columns, bool widePair = false) {
  MeasureTableOptions o;
  o.columns = columns;
  o.widePair = widePair;
  return o;
}

// The measures as "epoch theta rho" texts with their lines.
std::vector<std::string> Texts(const MeasureImport& m) {
  std::vector<std::string> texts;
  for (const ImportedMeasure& x : m.used)
    texts.push_back(std::to_string(x.line) + ": " + x.epoch + " " + x.theta + " " + x.rho);
  return texts;
}

// Whatever the separators, line ends or order of columns, the measures must come out as epoch,
// theta and rho with their digits as written; the one exception is a rho in milliarcseconds, where
// 1234.5 becomes 1.2345.
TEST(MeasureTable, KindsOfTableAndWaysOfNamingColumns) {
  const struct {
    const char* what;
    std::string bytes;
    Columns columns;
    std::vector<std::string> measures;
  } kCases[] = {
      {"CSV with a header, saved by a spreadsheet with a byte-order mark",
       "\xEF\xBB\xBF"
       "epoch,theta,rho\n1993.351,151.7,0.035\n1993.844,264.7,0.052\n",
       {},
       {"2: 1993.351 151.7 0.035", "3: 1993.844 264.7 0.052"}},
      {"a comment with a quote and a comma; a quoted field over two lines",
       "# Smith's \"list, 2024\nepoch,theta,rho,note\n1993.351,151.7,0.035,\"two\nlines\"\n"
       "1994.713,285.1,0.129,\n",
       {},
       {"3: 1993.351 151.7 0.035", "5: 1994.713 285.1 0.129"}},
      {"quoted header names with units, CR LF, blanks around fields",
       "\"Epoch\", \"PA (deg)\", \"Sep [arcsec]\", \"Ref\"\r\n 1993.351 , 151.7 , 0.035 , "
       "Hor2011\r\n",
       {},
       {"2: 1993.351 151.7 0.035"}},
      {"blanks and tabs, comments and blank lines, the columns in another order",
       "# my measures\n\nrho  year\ttheta\n  0.035 1993.351\t151.7  # first\n\n# end\n",
       {},
       {"4: 1993.351 151.7 0.035"}},
      {"--columns for a table without a header",
       "0.035 x 1993.351 151.7\n0.052 y 1993.844 264.7\n",
       Columns{{kR, kO, kE, kT}},
       {"1: 1993.351 151.7 0.035", "2: 1993.844 264.7 0.052"}},
      {"--columns wins over a header, which is skipped",
       "a b c\n151.7 1993.351 0.035\n",
       Columns{{kT, kE, kR}},
       {"2: 1993.351 151.7 0.035"}},
      {"semicolons between the fields, as spreadsheets write them where the comma is decimal",
       "epoch;theta;rho\n1993.351;151.7;0.035\n",
       {},
       {"2: 1993.351 151.7 0.035"}},
      {"tabs between the fields, one of them empty (a remark)",
       "BY\tP.A.\tSep. (arcsec)\tnote\n1993.351\t151.7\t0.035\t\n",
       {},
       {"2: 1993.351 151.7 0.035"}},
      {"separations in milliarcseconds by the header, converted digit for digit",
       "Date,PA,Sep (mas)\n1993.351,151.7,35\n1994.1,152,1234.5\n1995.2,153,3.5E2\n",
       {},
       {"2: 1993.351 151.7 0.035", "3: 1994.1 152 1.2345", "4: 1995.2 153 3.5E-1"}},
      {"a trailing separator after the last column holds nothing",
       "epoch,theta,rho\n1993.351,151.7,0.035,\n",
       {},
       {"2: 1993.351 151.7 0.035"}},
      {"CR alone ends lines; numbers kept as written",
       "epoch theta rho\r1993.3510 151.70 3.5E-2\r+1994. .5 0.1\r",
       {},
       {"2: 1993.3510 151.70 3.5E-2", "3: +1994. .5 0.1"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The name stays t.csv for tables of blanks, tabs and semicolons too, so the separator has to
    // be found from the contents.
    const MeasureImport m = ParseMeasureTable("t.csv", c.bytes, Options(c.columns));
    EXPECT_EQ(Texts(m), c.measures);
    EXPECT_TRUE(m.skipped.empty());
  }
}

// A missing value is an empty field, ".", "NA" or "NaN" here. Read as 0 it would pass for a
// measure due north or at no separation, so the row is put aside with its reason instead.
TEST(MeasureTable, RowsWithoutAValueAreSkippedNeverReadAsZero) {
  const MeasureImport m = ParseMeasureTable("t.csv",
                                            "epoch,theta,rho\n"
                                            "1993.351,151.7,0.035\n"
                                            "1993.844,,0.052\n"
                                            "1994.713,285.1,NA\n"
                                            "1995.1,.,NaN\n"
                                            ",285.1,0.129\n"
                                            "1996.2,290.0,0.13\n",
                                            {});
  // Rows with a gap count as read: 2 used and 4 skipped make 6. The header does not count.
  EXPECT_EQ(m.linesRead, 6);
  EXPECT_EQ(Texts(m),
            (std::vector<std::string>{"2: 1993.351 151.7 0.035", "7: 1996.2 290.0 0.13"}));
  const std::pair<long, SkipReason> kSkipped[] = {{3, SkipReason::kNoTheta},
                                                  {4, SkipReason::kNoRho},
                                                  {5, SkipReason::kNoPosition},
                                                  {6, SkipReason::kNoEpoch}};
  // Ends the test if the size differs, as the loop could otherwise index past the end of
  // m.skipped.
  ASSERT_EQ(m.skipped.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(m.skipped[k].line, kSkipped[k].first);
    EXPECT_EQ(m.skipped[k].reason, kSkipped[k].second);
  }
}

TEST(MeasureTable, AWidePairIsTakenWhenSaidSo) {
  // Both separations exceed 20 arcsec, which by default is taken as a sign of milliarcseconds and
  // stops the import. Setting widePair states that they are meant, and both rows are used.
  const std::string wide = "epoch rho theta\n1990.5 25.1 10.0\n2000.5 24.3 12.0\n";
  EXPECT_THROW(ParseMeasureTable("t.txt", wide, {}), RunStop);
  EXPECT_EQ(ParseMeasureTable("t.txt", wide, Options({}, true)).used.size(), 2u);
}

TEST(MeasureTable, StopsOnATableItCannotReadRight) {
  // The cases cover the naming of columns, single values and the table as a whole. Some faults
  // still parse as numbers: under "theta epoch rho" the row 1993.351 151.7 0.035 does, and the
  // range 1600 ... 2300 is what shows that epoch and theta are exchanged.
  const struct {
    const char* what;
    std::string bytes;
    Columns columns;
    std::string message;  // after "Runtime error 65: data error: "
  } kCases[] = {
      {"no header, no columns",
       "1993.351 151.7 0.035\n",
       {},
       "t.txt, line 1: no header line names the columns; name them with --columns"},
      {"no rho column",
       "epoch theta dist\n1993.351 151.7 0.035\n",
       {},
       "t.txt, line 1: no column of rho among the columns named"},
      {"two epoch columns",
       "epoch theta rho year\n1993.351 151.7 0.035 1993\n",
       {},
       "t.txt, line 1: more than one column of epoch among the columns named"},
      {"--columns without theta", "1993.351 151.7 0.035\n", Columns{{kE, kO, kR}},
       "t.txt, line 1: no column of theta"},
      {"a unit of rho that is none",
       "epoch,theta,rho (km)\n1993.3,151.7,35\n",
       {},
       "t.txt, line 1: the unit of \"rho (km)\" is neither arcsec nor mas"},
      {"every separation above 20 arcsec",
       "epoch,theta,rho\n1993.3,151.7,35\n1994.7,285.1,129\n",
       {},
       "t.txt: every separation exceeds 20 arcsec (the smallest is 35, line 2): the file is likely "
       "in milliarcseconds"},
      {"a row too short",
       "epoch theta rho\n1993.351 151.7 0.035\n1993.844 264.7\n",
       {},
       "t.txt, line 3: 2 fields, where the columns named need 3 (a missing value is written "
       "\".\")"},
      {"a decimal comma splits a CSV row into more fields than the header's",
       "epoch,theta,rho\n2000,1,10,0.5\n",
       {},
       "t.txt, line 2: 4 fields, where the header names 3 columns: a decimal comma"},
      {"a row longer than --columns names",
       "1993.351 151.7 0.035 7\n",
       Columns{{kE, kT, kR}},
       "t.txt, line 1: 4 fields, where --columns names 3 columns"},
      {"a decimal comma in a table of semicolons",
       "epoch;theta;rho\n2000,1;10,5;0,5\n",
       {},
       "t.txt, line 2: the epoch \"2000,1\" is not a number (a decimal comma: numbers are written "
       "with a decimal point)"},
      {"a column not found lists those seen and the names accepted",
       "when,angle,dist\n1993.351,151.7,0.035\n",
       {},
       "t.txt, line 1: no column of epoch among the columns named (\"when\", \"angle\", \"dist\"); "
       "epoch, theta and rho are needed, each once. A column of epoch is named epoch, year, date, "
       "by, jy or besselian year"},
      {"a sigma of 0",
       "epoch theta rho sigma\n1993.351 151.7 0.035 0\n",
       {},
       "t.txt, line 2: sigma 0 is not above 0"},
      {"not a number",
       "epoch theta rho\n1993.351 151,7 0.035\n",
       {},
       "t.txt, line 2: theta \"151,7\" is not a number"},
      {"epoch and theta exchanged",
       "theta epoch rho\n1993.351 151.7 0.035\n",
       {},
       "t.txt, line 2: the epoch 151.7 is no decimal year in 1600 ... 2300; are the columns in "
       "the order the header (or --columns) gives?"},
      {"a negative separation",
       "epoch theta rho\n1993.351 151.7 -0.035\n",
       {},
       "t.txt, line 2: rho -0.035 is not above 0"},
      {"a separation orbit would not read",
       "epoch theta rho\n1993.351 151.7 5e12\n",
       {},
       "t.txt, line 2: rho 5e12 is beyond 1000000000 arcsec, more than orbit reads"},
      {"a quote that does not end",
       "epoch,theta,rho\n\"1993.351,151.7,0.035\n",
       {},
       "t.txt, line 2: a quoted field that does not end"},
      {"only comments",
       "# nothing\n\n",
       {},
       "t.txt: no rows of measures (only blank lines and comments)"},
      {"nothing usable",
       "epoch theta rho\n1993.351 . 0.035\n",
       {},
       "t.txt: none of its 1 measure lines is left to be used"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const StopResult stop =
        StopOf([&] { ParseMeasureTable("t.txt", c.bytes, Options(c.columns)); });
    EXPECT_EQ(stop.status, 65);
    // Searching with rfind from position 0 can match at the start alone, so this tests a prefix:
    // the message may go on with advice after the part given.
    EXPECT_EQ(stop.message.rfind("Runtime error 65: data error: " + c.message, 0), 0u)
        << stop.message;
  }
}

TEST(MeasureTable, MilliarcsecondsMoveTheDecimalPoint) {
  // The point moves three places within the text, so no digit is changed by binary rounding: 35
  // gives 0.035, and 1000 keeps its zeros as 1.000. With an exponent the mantissa stays and the
  // exponent drops by 3: E-2 becomes E-5, and e+5 becomes e2.
  const std::pair<const char*, const char*> kCases[] = {
      {"35", "0.035"},         {"1.5", "0.0015"}, {"-12345.6", "-12.3456"}, {".5", "0.0005"},
      {"1000", "1.000"},       {"+7", "+0.007"},  {"3.5E-2", "3.5E-5"},     {"2e+5", "2e2"}};
  for (const auto& [mas, arcsec] : kCases) EXPECT_EQ(MilliarcsecondsAsArcseconds(mas), arcsec);
}

TEST(MeasureTable, SigmaAndReferenceColumns) {
  MeasureTableOptions o;
  // Two further columns are named by their header text, and the unit is declared because this
  // header states none.
  o.sigmaColumn = "err_rho";
  o.referenceColumn = "source";
  o.rhoUnit = SeparationUnit::kMilliarcsec;
  // The second row has neither err_rho nor source. Both are optional, so unlike a row without
  // theta it is still used.
  const MeasureImport m = ParseMeasureTable(
      "t.csv", "epoch,theta,rho,err_rho,source\n2001.5,10,150,5,Hei2003\n2002.5,11,151,,\n", o);
  ASSERT_EQ(m.used.size(), 2u);
  EXPECT_EQ(m.used[0].rho, "0.150");
  // Checked before the next line dereferences the optional.
  ASSERT_TRUE(m.used[0].sigma);
  // The unit holds for sigma as well as rho: 5 mas become 0.005 arcsec. Left unconverted, sigma
  // would be a thousand times too large beside rho.
  EXPECT_NEAR(static_cast<double>(*m.used[0].sigma), 0.005, 1e-15);
  EXPECT_EQ(m.used[0].sigmaSource, SigmaSource::kStated);
  EXPECT_EQ(m.used[0].reference, "Hei2003");
  // An empty cell is marked kUnstated and not read as 0, a sigma that the table reader refuses.
  EXPECT_EQ(m.used[1].sigmaSource, SigmaSource::kUnstated);
  EXPECT_EQ(m.used[1].reference, "");
  // A header in arcsec and --rho-unit mas contradict each other.
  EXPECT_EQ(StopOf([&] { ParseMeasureTable("t.csv", "epoch,theta,rho (arcsec)\n2001,1,2\n", o); })
                .status,
            65);
}

TEST(MeasureTable, ColumnNames) {
  // Case makes no difference, nor do the points in "P.A." and "Sep.". The name "-" marks a column
  // to pass over and gives kOther, whereas an unknown or empty name gives no value, so a caller
  // can tell the two apart.
  const std::pair<const char*, std::optional<TableColumn>> kNames[] = {
      {"epoch", kE}, {"YEAR", kE},        {"Date", kE},      {"BY", kE},
      {"theta", kT}, {"PA", kT},          {"P.A.", kT},      {"rho", kR},
      {"sep", kR},   {"Sep.", kR},        {"Separation", kR}, {"sigma", TableColumn::kSigma},
      {"Ref", TableColumn::kReference},   {"-", kO},         {"x", std::nullopt},
      {"", std::nullopt}};
  for (const auto& [name, column] : kNames) EXPECT_EQ(TableColumnOfName(name), column) << name;
}

}  // namespace
