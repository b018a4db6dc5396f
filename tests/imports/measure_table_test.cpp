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
constexpr TableColumn kE = TableColumn::kEpoch;
constexpr TableColumn kT = TableColumn::kTheta;
constexpr TableColumn kR = TableColumn::kRho;
constexpr TableColumn kO = TableColumn::kOther;

// The measures as "epoch theta rho" texts with their lines.
std::vector<std::string> Texts(const MeasureImport& m) {
  std::vector<std::string> texts;
  for (const ImportedMeasure& x : m.used)
    texts.push_back(std::to_string(x.line) + ": " + x.epoch + " " + x.theta + " " + x.rho);
  return texts;
}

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
      {"CR alone ends lines; numbers kept as written",
       "epoch theta rho\r1993.3510 151.70 3.5E-2\r+1994. .5 0.1\r",
       {},
       {"2: 1993.3510 151.70 3.5E-2", "3: +1994. .5 0.1"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const MeasureImport m = ParseMeasureTable("t.csv", c.bytes, c.columns, false);
    EXPECT_EQ(Texts(m), c.measures);
    EXPECT_TRUE(m.skipped.empty());
  }
}

TEST(MeasureTable, RowsWithoutAValueAreSkippedNeverReadAsZero) {
  const MeasureImport m = ParseMeasureTable("t.csv",
                                            "epoch,theta,rho\n"
                                            "1993.351,151.7,0.035\n"
                                            "1993.844,,0.052\n"
                                            "1994.713,285.1,NA\n"
                                            "1995.1,.,NaN\n"
                                            ",285.1,0.129\n"
                                            "1996.2,290.0,0.13\n",
                                            {}, false);
  EXPECT_EQ(m.linesRead, 6);
  EXPECT_EQ(Texts(m),
            (std::vector<std::string>{"2: 1993.351 151.7 0.035", "7: 1996.2 290.0 0.13"}));
  const std::pair<long, SkipReason> kSkipped[] = {{3, SkipReason::kNoTheta},
                                                  {4, SkipReason::kNoRho},
                                                  {5, SkipReason::kNoPosition},
                                                  {6, SkipReason::kNoEpoch}};
  ASSERT_EQ(m.skipped.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(m.skipped[k].line, kSkipped[k].first);
    EXPECT_EQ(m.skipped[k].reason, kSkipped[k].second);
  }
}

TEST(MeasureTable, AWidePairIsTakenWhenSaidSo) {
  const std::string wide = "epoch rho theta\n1990.5 25.1 10.0\n2000.5 24.3 12.0\n";
  EXPECT_THROW(ParseMeasureTable("t.txt", wide, {}, false), RunStop);
  EXPECT_EQ(ParseMeasureTable("t.txt", wide, {}, true).used.size(), 2u);
}

TEST(MeasureTable, StopsOnATableItCannotReadRight) {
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
      {"separations in milliarcseconds by the header",
       "epoch,theta,rho (mas)\n1993.3,151.7,35\n",
       {},
       "t.txt, line 1: the separations are in milliarcseconds (\"rho (mas)\")"},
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
      {"semicolons between the fields",
       "epoch;theta;rho\n1993.351;151.7;0.035\n",
       {},
       "t.txt, line 1: no column of epoch"},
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
    const StopResult stop = StopOf([&] { ParseMeasureTable("t.txt", c.bytes, c.columns, false); });
    EXPECT_EQ(stop.status, 65);
    EXPECT_EQ(stop.message.rfind("Runtime error 65: data error: " + c.message, 0), 0u)
        << stop.message;
  }
}

TEST(MeasureTable, ColumnNames) {
  const std::pair<const char*, std::optional<TableColumn>> kNames[] = {
      {"epoch", kE}, {"YEAR", kE},        {"Date", kE},      {"theta", kT},
      {"PA", kT},    {"rho", kR},         {"sep", kR},       {"Separation", kR},
      {"-", kO},     {"x", std::nullopt}, {"", std::nullopt}};
  for (const auto& [name, column] : kNames) EXPECT_EQ(TableColumnOfName(name), column) << name;
}

}  // namespace
