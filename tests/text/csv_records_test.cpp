// Comma-separated values as the table readers take them.
#include "text/csv_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run_error.hpp"
#include "support/run_stop.hpp"

namespace {

using Fields = std::vector<std::string>;

TEST(CsvRecords, FieldsQuotesAndLineEnds) {
  const std::vector<CsvRecord> r =
      ReadCsvRecords("s.csv", "a,b ,\"c, \"\"d\"\"\"\r\n\"two\nlines\",x\r\r,\n last", false);
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].line, 1);
  EXPECT_EQ(r[0].fields, (Fields{"a", "b ", "c, \"d\""}));
  EXPECT_EQ(r[1].line, 2);
  EXPECT_EQ(r[1].fields, (Fields{"two\nlines", "x"}));
  EXPECT_EQ(r[2].line, 4);  // an empty line: one empty field
  EXPECT_EQ(r[2].fields, (Fields{""}));
  EXPECT_EQ(r[3].fields, (Fields{"", ""}));
  EXPECT_EQ(r[4].line, 6);
  EXPECT_EQ(r[4].fields, (Fields{" last"}));
  EXPECT_EQ(ReadCsvRecords("s.csv", " a , \"b\" ,c\t\n", true)[0].fields, (Fields{"a", "b", "c"}));
  // No bytes give no record at all, unlike an empty line, which gives one empty field.
  EXPECT_TRUE(ReadCsvRecords("s.csv", "", true).empty());
}

TEST(CsvRecords, StopsOnQuotesThatDoNotFit) {
  const std::pair<const char*, const char*> kCases[] = {
      {"a,b\n\"c,d\ne\n", "s.csv, line 2: a quoted field that does not end"},
      {"a,\"b\"c\n", "s.csv, line 1: text after the closing quote of a field"},
  };
  for (const auto& [bytes, message] : kCases) {
    const StopResult stop = StopOf([&] { ReadCsvRecords("s.csv", bytes, false); });
    EXPECT_EQ(stop.status, 65) << bytes;
    EXPECT_EQ(stop.message, std::string("Runtime error 65: data error: ") + message);
  }
}

}  // namespace
