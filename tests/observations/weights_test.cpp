#include "observations/weights.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/run_error.hpp"
#include "support/extended_expect.hpp"
#include "support/files.hpp"

namespace {

// Weights of the pattern "eleven observations of weight 4, one of weight 1"
// after capping (the tenth largest is 4: nothing changes) and scaling by
// 12 / (11 * 4 + 1) = 12/45: 48/45 = 16/15 and 12/45 = 4/15.
constexpr Extended kScaledFour = 1.06666666666666666667L;
constexpr Extended kScaledOne = 0.266666666666666666667L;
constexpr Extended kTolerance = 1e-18L;

class WeightsTest : public ::testing::Test {
 protected:
  // n observations with the reference code of the observation file; the
  // last one gets `lastRef`.
  void MakeSet(long n, const std::string& lastRef = "--------") {
    set->obsCount = static_cast<std::int16_t>(n);
    for (long i = 1; i <= n; ++i) set->obsRef[i] = "--------";
    set->obsRef[n] = lastRef;
  }
  void Tables(const std::string& classTable, const std::string* referenceTable) {
    WriteFileBytes(vesa, classTable);
    if (referenceTable != nullptr) WriteFileBytes(ref10, *referenceTable);
  }
  void Tables(const std::string& classTable, const std::string& referenceTable) {
    Tables(classTable, &referenceTable);
  }
  void Read() { ReadWeights(*set, *work, vesa, ref10); }
  int StatusOfReading(std::string* message) {
    try {
      Read();
    } catch (const RunStop& stop) {
      *message = stop.message();
      return stop.status();
    }
    return 0;
  }
  // True when the last of 12 observations alone has weight 1 before the cap,
  // the others 4.
  void ExpectLastIsOneOthersFour(const std::string& what) {
    ASSERT_EQ(set->obsCount, 12) << what;
    for (long i = 1; i <= 11; ++i) EXPECT_EXT_NEAR(kScaledFour, set->obsWeight[i], kTolerance);
    EXPECT_EXT_NEAR(kScaledOne, set->obsWeight[12], kTolerance) << what;
  }
  void ExpectAllExactlyOne(const std::string& what) {
    for (long i = 1; i <= set->obsCount; ++i) EXPECT_EQ(set->obsWeight[i], 1) << what << " " << i;
  }

  TempDir dir;
  std::string vesa = dir.File("vesa3.res");
  std::string ref10 = dir.File("ref10.res");
  std::unique_ptr<ObservationSet> set = std::make_unique<ObservationSet>();
  std::unique_ptr<ObsArray<Extended>> work = std::make_unique<ObsArray<Extended>>();
};

TEST_F(WeightsTest, NoTablesGiveWeightOneExactly) {
  for (long n : {4L, 12L, 499L}) {
    MakeSet(n);
    Read();
    ExpectAllExactlyOne("n = " + std::to_string(n));
  }
}

TEST_F(WeightsTest, DefaultClassAloneScalesToOne) {
  // No entry for "--------"; class 1 with sigma 0.05 gives every observation
  // 1/0.0025 = 400, which the cap keeps and the scaling turns into 1.
  Tables("allmal 1 0 0.0 0.05\nHIP12345 1 0.0 0.01\n", "HIP12345 2\n");
  MakeSet(12);
  Read();
  for (long i = 1; i <= 12; ++i) EXPECT_EXT_NEAR(1, set->obsWeight[i], kTolerance);
}

TEST_F(WeightsTest, EveryLineEndEndsALine) {
  // The entry for HIP12345 stands on the second line: read as one long line,
  // it would be lost and every weight would be 1.
  for (const char* end : {"\n", "\r", "\r\n"}) {
    const std::string e = end;
    Tables("allmal 1 0 0.0 0.5" + e + "HIP12345 1 0.0 1.0" + e,
           "ABCDEFGH 1" + e + "ZZZZZZZZ 1" + e);
    MakeSet(12, "HIP12345");
    Read();
    ExpectLastIsOneOthersFour(e == "\n" ? "LF" : e == "\r" ? "CR" : "CR LF");
  }
}

TEST_F(WeightsTest, UpperCaseAndUnderscoreForBlank) {
  // The observation's code "hd 123 a" becomes "HD_123_A" and matches a table
  // code written in either case with underscores ...
  Tables("allmal 1 0 0.0 0.5\nhd_123_A 1 0.0 1.0\n", "");
  MakeSet(12, "hd 123 a");
  Read();
  EXPECT_EQ(set->obsRef[12], "HD_123_A");
  ExpectLastIsOneOthersFour("underscores");

  // ... but never one written with blanks: all 4, scaled by 12/48 to 1.
  Tables("allmal 1 0 0.0 0.5\nHD 123 A 1 0.0 1.0\n", "");
  MakeSet(12, "hd 123 a");
  Read();
  ExpectAllExactlyOne("blanks");
}

TEST_F(WeightsTest, LaterEntriesWin) {
  struct Case {
    const char* what;
    std::string classTable;
    std::string referenceTable;
  };
  // Each time the last entry for HIP12345 gives weight 1 and an earlier one
  // weight 16; had the earlier won, the cap would make all weights 4, and
  // the scaling all 1.
  const Case cases[] = {
      {"a later reference line", "allmal 1 0 0.0 0.5\nHIP12345 1 0.0 0.25\nHIP12345 1 0.0 1\n",
       ""},
      {"ref10.res over vesa3.res",
       "allmal 1 0 0.0 0.5\nallmal 2 0 0.0 1.0\nHIP12345 1 0.0 0.25\n", "HIP12345 2\n"},
      {"a later ref10.res line",
       "allmal 1 0 0.0 0.5\nallmal 2 0 0.0 1.0\nallmal 3 0 0.0 0.25\n",
       "HIP12345 3\nHIP12345 2\n"},
      {"a later class line", "allmal 1 0 0.0 0.5\nallmal 2 0 0.0 0.25\nallmal 2 0 0.0 1.0\n",
       "hip12345 2\n"},
  };
  for (const Case& c : cases) {
    Tables(c.classTable, c.referenceTable);
    MakeSet(12, "HIP12345");
    Read();
    ExpectLastIsOneOthersFour(c.what);
  }
}

TEST_F(WeightsTest, FewerThanTenObservationsAllWeighOne) {
  Tables("allmal 1 0 0.0 0.5\nHIP12345 1 0.0 1.0\n", "");
  MakeSet(8, "HIP12345");
  Read();
  ExpectAllExactlyOne("8 observations");
}

TEST_F(WeightsTest, EntriesThatRateNoObservationAreNotChecked) {
  // A reference line with sigma 0, a class line with sigma 0 for a class no
  // one uses, a ref10.res class outside 1 ... 10 for a code no observation
  // has, and a table ending in an empty line (an entry of zeros).
  Tables("allmal 1 0 0.0 0.5\nallmal 4 0 0.0 0\nHIP99999 1 0.0 0\n\n",
         "HIP99999 12\nHIP88888 4\n\n");
  MakeSet(12);
  Read();
  ExpectAllExactlyOne("unused entries");
}

struct ErrorCase {
  const char* what;
  std::string classTable;
  std::string referenceTable;
  int status;
  std::string message;  // after "Runtime error <n>: <name>: "; $V and $R
                        // stand for the paths of the two tables
};

TEST_F(WeightsTest, TableErrorsNameFileAndLine) {
  const ErrorCase cases[] = {
      {"no class 1 for the default", "HIP12345 1 0.0 1.0\n", "", 201,
       "$V defines no class 1 (no line \"allmal 1 ...\"), the class of observations that no "
       "line of $V or $R names"},
      {"a class used but not defined", "allmal 1 0 0.0 0.5\n", "ABCDEFGH 1\n-------- 3\n", 201,
       "$R, line 2: class 3, which no class line (\"allmal\") of $V defines"},
      {"a class line outside 1 ... 10", "allmal 1 0 0.0 0.5\nallmal 11 0 0.0 0.5\n", "", 201,
       "$V, line 2: class number 11 outside 1 ... 10"},
      {"a used class outside 1 ... 10", "allmal 1 0 0.0 0.5\n", "-------- 0\n", 201,
       "$R, line 1: class number 0 outside 1 ... 10"},
      {"a used reference line with sigma 0", "allmal 1 0 0.0 0.5\n-------- 1 0.0 0\n", "", 207,
       "$V, line 2: standard error 0 must be greater than 0 (the weight is 1/sigma^2)"},
      {"a negative sigma", "allmal 1 0 0.0 0.5\r\n-------- 1 0.0 -0.05\r\n", "", 207,
       "$V, line 2: standard error -0.05 must be greater than 0 (the weight is 1/sigma^2)"},
      {"the default class with sigma 0", "HIP12345 1 0.0 1.0\nallmal 1 0 0.0 0.0\n", "", 207,
       "$V, line 2 (class 1): standard error 0 must be greater than 0 (the weight is "
       "1/sigma^2)"},
      // 1e-3000 squared is below the smallest extended real: 1/sigma^2 would
      // be infinite.
      {"a sigma too small", "allmal 1 0 0.0 1e-3000\n", "", 207,
       "$V, line 1 (class 1): standard error 1e-3000 is so small that its weight 1/sigma^2 "
       "is not finite"},
      // Beyond the square root of the largest extended real sigma^2 overflows:
      // a weight of 0, which scaled every weight to 0.
      {"a sigma too large", "allmal 1 0 0.0 1.2e2466\n", "", 207,
       "$V, line 1 (class 1): standard error 1.2e+2466 is so large that its weight 1/sigma^2 "
       "is below the smallest normal real"},
      // Each weight 2.5e4931 is finite, twelve of them are not.
      {"weights whose sum is not finite", "allmal 1 0 0.0 2e-2466\n", "", 207,
       "$V, line 1 (class 1): standard error 2e-2466 gives weights whose sum is not finite, so "
       "they cannot be scaled to a mean of 1"},
      {"a bad number", "allmal 1 0 0.0 0.5\nHIP12345 1 0,0 1\n", "", 106,
       "\"0,0\" in $V, line 2"},
      {"a byte-order mark", "\xEF\xBB\xBF" "allmal 1 0 0.0 0.5\n", "", 106,
       "$V starts with a UTF-8 byte-order mark (bytes EF BB BF); save it as plain text "
       "without one"},
  };
  for (const ErrorCase& c : cases) {
    Tables(c.classTable, c.referenceTable);
    MakeSet(12);
    std::string message;
    EXPECT_EQ(StatusOfReading(&message), c.status) << c.what;
    std::string want = c.message;
    for (std::size_t at; (at = want.find("$V")) != std::string::npos;) want.replace(at, 2, vesa);
    for (std::size_t at; (at = want.find("$R")) != std::string::npos;) want.replace(at, 2, ref10);
    const std::size_t detail = message.find(": ", message.find(": ") + 2);
    EXPECT_EQ(message.substr(detail + 2), want) << c.what;
  }
}

// Eleven weights of 1e4000 and one of 1e-4000: scaled by 12 over their sum
// the small one would become 0, an observation silently out of every fit.
TEST_F(WeightsTest, AWeightThatScalingWouldMakeZeroStops) {
  Tables("allmal 1 0 0.0 1e-2000\nABCDEFGH 1 0.0 1e2000\n", "");
  MakeSet(12, "ABCDEFGH");
  std::string message;
  EXPECT_EQ(StatusOfReading(&message), 207);
  EXPECT_EQ(message, "Runtime error 207: invalid floating point operation: " + vesa +
                         ", line 2: standard error 1e+2000 gives a weight so far below the "
                         "others that scaled to a mean of 1 it is below the smallest normal "
                         "real");
  // Within the range of the reals the same spread is simply scaled.
  Tables("allmal 1 0 0.0 1e-1000\nABCDEFGH 1 0.0 1e1000\n", "");
  MakeSet(12, "ABCDEFGH");
  Read();
  EXPECT_GT(set->obsWeight[12], 0);
  EXPECT_EXT_REL_NEAR(12 / 11.0L, set->obsWeight[1], 1e-18L);
}

TEST_F(WeightsTest, ClassTableWithoutReferenceTable) {
  Tables("allmal 1 0 0.0 0.5\n", nullptr);
  MakeSet(12);
  std::string message;
  EXPECT_EQ(StatusOfReading(&message), 2);
  EXPECT_EQ(message, "Runtime error 2: file not found: " + ref10 + " (it must exist when " +
                         vesa + " does)");
}

TEST_F(WeightsTest, ClassTableThatCannotBeRead) {
  // A directory of that name exists but cannot be read as a file.
  ASSERT_EQ(mkdir(vesa.c_str(), 0755), 0);
  WriteFileBytes(ref10, "");
  MakeSet(12);
  std::string message;
  EXPECT_EQ(StatusOfReading(&message), 5);
  EXPECT_NE(message.find(vesa), std::string::npos) << message;
}

TEST(UpperCaseLatin, OnlyTheTwentySixLetters) {
  EXPECT_EQ(UpperCaseLatin("abc-xyz_09 AZ"), "ABC-XYZ_09 AZ");
  EXPECT_EQ(UpperCaseLatin("`{@["), "`{@[");  // the neighbours of a-z and A-Z
  EXPECT_EQ(UpperCaseLatin("\xC3\xA4z"), "\xC3\xA4Z");  // UTF-8 a-umlaut unchanged
  EXPECT_EQ(UpperCaseLatin(""), "");
}

TEST(CapWeights, TenthLargestIsTheCap) {
  auto set = std::make_unique<ObservationSet>();
  auto work = std::make_unique<ObsArray<Extended>>();
  set->obsCount = 12;
  // 12, 11, ..., 1: the tenth largest is 3.
  for (long i = 1; i <= 12; ++i) set->obsWeight[i] = 13 - i;
  CapWeights(*set, *work);
  const Extended capped[] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 1};
  for (long i = 1; i <= 12; ++i) EXPECT_EQ(set->obsWeight[i], capped[i - 1]) << i;

  ScaleWeights(*set);
  // Sum 33; times 12/33: 3 -> 12/11, 2 -> 8/11, 1 -> 4/11.
  const Extended scaled[] = {1.09090909090909090909L, 0.727272727272727272727L,
                             0.363636363636363636364L};
  for (long i = 1; i <= 10; ++i) EXPECT_EXT_NEAR(scaled[0], set->obsWeight[i], kTolerance);
  EXPECT_EXT_NEAR(scaled[1], set->obsWeight[11], kTolerance);
  EXPECT_EXT_NEAR(scaled[2], set->obsWeight[12], kTolerance);
}

TEST(CapWeights, FewerThanTenAllOne) {
  auto set = std::make_unique<ObservationSet>();
  auto work = std::make_unique<ObsArray<Extended>>();
  set->obsCount = 9;
  for (long i = 1; i <= 9; ++i) set->obsWeight[i] = 100 * i;
  CapWeights(*set, *work);
  for (long i = 1; i <= 9; ++i) EXPECT_EQ(set->obsWeight[i], 1) << i;
}

TEST(ScaleWeights, OnlyFromSixObservationsAndAPositiveSum) {
  auto set = std::make_unique<ObservationSet>();
  set->obsCount = 5;
  for (long i = 1; i <= 5; ++i) set->obsWeight[i] = 2;
  ScaleWeights(*set);
  for (long i = 1; i <= 5; ++i) EXPECT_EQ(set->obsWeight[i], 2) << i;

  set->obsCount = 6;
  set->obsWeight[6] = 2;
  ScaleWeights(*set);  // sum 12, factor 6/12 = 1/2
  for (long i = 1; i <= 6; ++i) EXPECT_EQ(set->obsWeight[i], 1) << i;

  for (long i = 1; i <= 6; ++i) set->obsWeight[i] = 0;
  ScaleWeights(*set);
  for (long i = 1; i <= 6; ++i) EXPECT_EQ(set->obsWeight[i], 0) << i;
}

}  // namespace
