#include "observations/observation_reader.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/run_error.hpp"
#include "support/extended_expect.hpp"
#include "support/files.hpp"

namespace {

void ReadAndThin(ObservationSet& set, const std::string& path);

class ObservationReaderTest : public ::testing::Test {
 protected:
  // Writes the file (as the normaliser leaves it) and reads it.
  void Read(const std::string& bytes) {
    WriteFileBytes(path, bytes);
    ReadObservations(*set, path);
  }
  // A file of `lines` observation lines: line i has epoch 1000 + i, angle 0
  // and separation i, so x = i and y = 0 exactly.
  void WriteNumberedLines(long lines) {
    std::string bytes;
    for (long i = 1; i <= lines; ++i) {
      if (i > 1) bytes += "\r\n";
      bytes += std::to_string(1000 + i) + " 0 " + std::to_string(i);
    }
    WriteFileBytes(path, bytes);
  }
  int StatusOfReading(std::string* message) {
    try {
      ReadObservations(*set, path);
    } catch (const RunStop& stop) {
      *message = stop.message();
      return stop.status();
    }
    return 0;
  }

  TempDir dir;
  std::string path = dir.File("input.txt");
  std::unique_ptr<ObservationSet> set = std::make_unique<ObservationSet>();
};

TEST_F(ObservationReaderTest, FreeFormatLines) {
  // Line 1: tab and blanks anywhere, a reference code and a remark after
  // rho. Line 2 holds two numbers and takes rho from line 3, whose rest (all
  // numbers) is skipped. Line 4: the last observation, ending the file.
  Read("  1998.5\t 90   0.5  hei1987a remark 7 8\r\n1999.25 30\r\n0.25 9 9\r\n2000 180 1");
  ASSERT_EQ(set->obsCount, 3);
  const Extended epochs[] = {1998.5L, 1999.25L, 2000};
  const Extended thetas[] = {90, 30, 180};
  const Extended rhos[] = {0.5L, 0.25L, 1};
  const char* refs[] = {"HEI1987A", "--------", "--------"};
  // rho sin theta and rho cos theta by hand: sin 90 = 1, cos 90 = 0;
  // sin 30 = 1/2, cos 30 = sqrt(3)/2 = 0.866025403784438646764; sin 180 = 0,
  // cos 180 = -1.
  const Extended sines[] = {0.5L, 0.125L, 0};
  const Extended cosines[] = {0, 0.25L * 0.866025403784438646764L, -1};
  for (long i = 1; i <= 3; ++i) {
    EXPECT_EQ(set->obsEpoch[i], epochs[i - 1]) << i;
    EXPECT_EQ(set->obsTheta[i], thetas[i - 1]) << i;
    EXPECT_EQ(set->obsRho[i], rhos[i - 1]) << i;
    EXPECT_EQ(set->obsRef[i], refs[i - 1]) << i;
    EXPECT_EXT_NEAR(sines[i - 1], set->obsRhoSinTheta[i], 1e-18L);
    EXPECT_EXT_NEAR(cosines[i - 1], set->obsRhoCosTheta[i], 1e-18L);
  }
  // The plain sum while reading: 1998.5 + 1999.25 + 2000.
  EXPECT_EQ(set->epochOrigin, 5997.75L);

  FinishObservationSet(*set);
  // Mean 5997.75 / 3 = 1999.25, exact in binary.
  EXPECT_EQ(set->epochOrigin, 1999.25L);
  EXPECT_EQ(set->obsEpoch[1], -0.75L);
  EXPECT_EQ(set->obsEpoch[2], 0);
  EXPECT_EQ(set->obsEpoch[3], 0.75L);
}

TEST_F(ObservationReaderTest, NumbersSoughtAtTheEndReadAsZero) {
  Read("1998.5 10 0.5\r\n1999.5 20");
  ASSERT_EQ(set->obsCount, 2);
  EXPECT_EQ(set->obsTheta[2], 20);
  EXPECT_EQ(set->obsRho[2], 0);
}

TEST_F(ObservationReaderTest, EmptyFileAndSingleObservation) {
  Read("");
  EXPECT_EQ(set->obsCount, 0);
  EXPECT_EQ(set->epochOrigin, 0);

  Read("1998.5 10 0.5");
  ASSERT_EQ(set->obsCount, 1);
  FinishObservationSet(*set);
  // One observation: the origin is its epoch, the epoch stays as read.
  EXPECT_EQ(set->epochOrigin, 1998.5L);
  EXPECT_EQ(set->obsEpoch[1], 1998.5L);
}

TEST_F(ObservationReaderTest, LinesBeyondTheCapacityAreCountedNotStored) {
  WriteNumberedLines(501);
  ReadObservations(*set, path);
  EXPECT_EQ(set->obsCount, 501);
  // Sum of 1000 + i over i = 1 ... 501: 501000 + 501 * 502 / 2 = 626751.
  EXPECT_EQ(set->epochOrigin, 626751);
  EXPECT_EQ(set->obsEpoch[499], 1499);
  FinishObservationSet(*set);
  // Mean 626751 / 501 = 1251 exactly; stored epochs relative to it.
  EXPECT_EQ(set->epochOrigin, 1251);
  EXPECT_EQ(set->obsEpoch[1], -250);
  EXPECT_EQ(set->obsEpoch[499], 248);
}

TEST_F(ObservationReaderTest, BadTokenNamesTokenFileAndLine) {
  WriteFileBytes(path, "1998.5 10 0.5\r\n19x8.5 20 0.6\r\n1999 30 0.7");
  std::string message;
  EXPECT_EQ(StatusOfReading(&message), 106);
  EXPECT_EQ(message, "Runtime error 106: invalid numeric format: \"19x8.5\" in " + path +
                         ", line 2");
}

TEST_F(ObservationReaderTest, ByteOrderMarkIsNamed) {
  WriteFileBytes(path, "\xEF\xBB\xBF" "1998.5 10 0.5\r\n1999.5 20 0.6");
  std::string message;
  EXPECT_EQ(StatusOfReading(&message), 106);
  EXPECT_NE(message.find("byte-order mark"), std::string::npos) << message;
}

TEST_F(ObservationReaderTest, MissingFile) {
  std::string message;
  EXPECT_EQ(StatusOfReading(&message), 2);
  EXPECT_NE(message.find(path), std::string::npos) << message;
}

// The token after rho on rho's line: a code unless it is a number or starts
// with "#"; filled to 8 characters, blanks as "_", upper case. Each case is
// line 2 of its file, after a line without a code.
TEST_F(ObservationReaderTest, ReferenceCodeAfterRho) {
  struct Case {
    std::string line;
    std::string code;  // empty: the line stops the run with `refusal`
    std::string refusal = "";
  };
  const std::string kRemark = " (a remark after the separation starts with \"#\")";
  const Case cases[] = {
      {"2000 10 0.5", "--------"},
      {"2000 10 0.5 WSI", "WSI_____"},
      {"2000 10 0.5 hei1987a", "HEI1987A"},
      {"2000 10 0.5\tHu_1919  seen twice 7", "HU_1919_"},
      {"2000 10 0.5 ABCDEFGH", "ABCDEFGH"},
      {"2000 10 0.5 -", "-_______"},
      // Further numeric columns (nights, magnitudes) mean nothing, as before.
      {"2000 10 0.5 7 WSI", "--------"},
      {"2000 10 0.5 -1.5e3", "--------"},
      {"2000 10 0.5 1e99999 WSI", "--------"},  // a number, however large
      // A "#" right after rho starts a remark.
      {"2000 10 0.5 # by WSI", "--------"},
      {"2000 10 0.5 #WSI", "--------"},
      // rho on the next line: the code is the token after rho, on rho's line.
      {"2000 10\r\n0.5 wsi", "WSI_____"},
      {"2000 10 0.5 ABCDEFGHI", "",
       "2: the reference code \"ABCDEFGHI\" after the separation is longer than 8 characters" +
           kRemark},
      {"2000 10 0.5 M\xC3\xBCller", "",
       "2: the reference code \"M\\xC3\\xBCller\" after the separation holds a byte outside "
       "printable ASCII" + kRemark},
  };
  for (const Case& c : cases) {
    WriteFileBytes(path, "1999 5 0.4 \r\n" + c.line + "\r\n");
    std::string message;
    const int status = StatusOfReading(&message);
    if (!c.refusal.empty()) {
      EXPECT_EQ(status, 201) << c.line;
      EXPECT_EQ(message, "Runtime error 201: range check error: " + path + ", line " + c.refusal);
      continue;
    }
    ASSERT_EQ(status, 0) << c.line << ": " << message;
    ASSERT_EQ(set->obsCount, 2) << c.line;
    EXPECT_EQ(set->obsRef[1], "--------") << c.line;
    EXPECT_EQ(set->obsRef[2], c.code) << c.line;
    EXPECT_EQ(set->obsRho[2], 0.5L) << c.line;
  }
  // A code is never sought on the next line: there it is an epoch.
  WriteFileBytes(path, "2000 10 0.5\r\nWSI\r\n");
  std::string message;
  EXPECT_EQ(StatusOfReading(&message), 106);
  EXPECT_EQ(message, "Runtime error 106: invalid numeric format: \"WSI\" in " + path + ", line 2");
}

// Thinning reads the file with the same reader: a representative keeps the
// code of its own line.
TEST_F(ObservationReaderTest, ThinningKeepsTheCodes) {
  std::string bytes;
  for (long i = 1; i <= 500; ++i)
    bytes += std::to_string(1000 + i) + " 0 " + std::to_string(i) + " n" + std::to_string(i) +
             "\r\n";
  WriteFileBytes(path, bytes);
  ReadAndThin(*set, path);
  ASSERT_EQ(set->obsCount, 167);
  EXPECT_EQ(set->obsRef[1], "N2______");      // the middle line of lines 1 ... 3
  EXPECT_EQ(set->obsRef[100], "N299____");
  EXPECT_EQ(set->obsRef[167], "N499____");
}

// A line whose first non-blank character is "#" is not read, wherever it
// stands; blank lines and comments after the last measure count none.
TEST_F(ObservationReaderTest, CommentLines) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Extended> rhos;  // of the measures read
  };
  const Case cases[] = {
      {"at the start, between measures, at the end",
       "# from the catalogue\r\n1 2 3\r\n# second night\r\n  \t# indented\r\n4 5 6\r\n#end\r\n",
       {3, 6}},
      {"a comment that holds numbers", "#1 2 3\r\n4 5 6\r\n", {6}},
      {"between the numbers of a measure split over lines", "1 2\r\n# rho follows\r\n3 x\r\n",
       {3}},
      {"only comments", "# nothing measured yet\r\n", {}},
      {"blank lines after the last measure", "1 2 3\r\n\r\n  \t \r\n\r\n", {3}},
      {"a comment and blanks after the last measure", "1 2 3\r\n# end\r\n \r\n", {3}},
  };
  for (const Case& c : cases) {
    Read(c.bytes);
    ASSERT_EQ(set->obsCount, static_cast<long>(c.rhos.size())) << c.what;
    for (std::size_t k = 0; k < c.rhos.size(); ++k)
      EXPECT_EQ(set->obsRho[static_cast<long>(k + 1)], c.rhos[k]) << c.what;
  }
  // A "#" after a number of its line makes no comment: in the place of a
  // number it is a token that is not one.
  WriteFileBytes(path, "1998 10 0.5\r\n1999 # 20 0.6\r\n");
  std::string message;
  EXPECT_EQ(StatusOfReading(&message), 106);
  EXPECT_EQ(message, "Runtime error 106: invalid numeric format: \"#\" in " + path + ", line 2");
}

// Values beyond 1e9 in magnitude stop the reader, naming file, line and
// value; such numbers, accepted before, put NaN and infinities into the
// report. Up to the bound every value is stored as read. Thinning reads the
// file with the same reader.
TEST_F(ObservationReaderTest, ValuesBeyondTheBoundStop) {
  struct Case {
    std::string lines;
    std::string refusal;  // after "<path>, line "; empty: accepted
  };
  const std::string kBeyond = " is beyond 1e9 in magnitude, the largest value of a measure";
  const Case cases[] = {
      {"2000 10 1\r\n-1e9 -1e9 1e9", ""},
      {"2000 1e4932 0.5", "1: position angle 1e+4932" + kBeyond},
      {"2000 10 0.5\r\n2001 20 1e4000", "2: separation 1e+4000" + kBeyond},
      {"-1000000000.5 10 0.5", "1: epoch -1000000000.5" + kBeyond},
      // A line of two numbers takes rho from the next line: that line is named.
      {"2000 10\r\n\r\n" + std::string(20000, '0') + "1e1000", "3: separation 1e+1000" + kBeyond},
  };
  for (const Case& c : cases) {
    WriteFileBytes(path, c.lines);
    std::string message;
    const int status = StatusOfReading(&message);
    if (c.refusal.empty()) {
      EXPECT_EQ(status, 0) << message;
      EXPECT_EQ(set->obsEpoch[2], -1e9L);
      EXPECT_EQ(set->obsRho[2], 1e9L);
      continue;
    }
    EXPECT_EQ(status, 201) << c.lines.substr(0, 40);
    EXPECT_EQ(message, "Runtime error 201: range check error: " + path + ", line " + c.refusal);
  }

  std::string thinned;
  for (int i = 1; i <= 600; ++i) thinned += std::to_string(1000 + i) + " 0 1\r\n";
  thinned += "2000 0 2e9";
  WriteFileBytes(path, thinned);
  set->obsCount = 601;
  try {
    ThinObservations(*set, path);
    FAIL() << "thinned";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 201);
    EXPECT_NE(stop.message().find(path + ", line 601: separation 2000000000 is beyond 1e9"), std::string::npos)
        << stop.message();
  }
}

// 24950 lines are the most that groups of at most 50 fit into 499
// representatives; the next line stops the run, long before the 16-bit
// counter (32767) could overflow.
TEST_F(ObservationReaderTest, LineLimit) {
  WriteNumberedLines(kMaxObservationLines);
  ReadObservations(*set, path);
  EXPECT_EQ(set->obsCount, 24950);

  for (long lines : {kMaxObservationLines + 1, 32768L}) {
    WriteNumberedLines(lines);
    std::string message;
    EXPECT_EQ(StatusOfReading(&message), 201) << lines;
    EXPECT_EQ(message, "Runtime error 201: range check error: " + path +
                           " holds more than 24950 observations (observation 24951 starts on "
                           "line 24951); at most 24950 can be thinned to 499")
        << lines;
  }
}

TEST(ThinningGroupSize, SmallestGroupThatFits) {
  struct Case {
    long lines;
    int k;
  };
  // By hand: 500 = 166 * 3 + 2 -> 167 groups; 1497 = 499 * 3; 1498 = 499 * 3
  // + 1 needs 500 groups of 3, but 374 * 4 + 2 gives 375; 24950 = 499 * 50
  // (49 gives 509 groups).
  const Case cases[] = {{4, 3}, {500, 3}, {1497, 3}, {1498, 4}, {24950, 50}};
  for (const Case& c : cases) EXPECT_EQ(ThinningGroupSize(c.lines), c.k) << c.lines;
}

TEST(ThinningGroupSize, BeyondTheGroupBufferStops) {
  // 24951 = 499 * 50 + 1: groups of 50 give 500, so 51 would be needed.
  try {
    ThinningGroupSize(24951);
    FAIL() << "no error";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 201);
    EXPECT_EQ(stop.message(),
              "Runtime error 201: range check error: 24951 observation lines need groups of 51 "
              "to be thinned to 499; groups hold at most 50 (at most 24950 lines)");
  }
}

// The set as the dispatcher leaves it after a file of `lines` lines.
void ReadAndThin(ObservationSet& set, const std::string& path) {
  ReadObservations(set, path);
  FinishObservationSet(set);
  ThinObservations(set, path);
  FinishObservationSet(set);
}

TEST_F(ObservationReaderTest, Thinning500LinesInGroupsOf3) {
  WriteNumberedLines(500);
  ReadAndThin(*set, path);
  ASSERT_EQ(set->obsCount, 167);
  // Separation i grows along the file: the median of lines 3j-2, 3j-1, 3j is
  // the middle line 3j-1. The last group, lines 499 and 500, has its median
  // halfway: both are equally near and the first, 499, wins.
  // Epoch origin: the mean of the representatives' epochs, 1000 + (3j - 1)
  // for j = 1 ... 166 and 1499: (167 * 1000 + 3 * 166 * 167 / 2 - 166 + 499)
  // / 167 = 208916 / 167.
  const Extended origin = 208916.0L / 167;
  EXPECT_EQ(set->epochOrigin, origin);
  for (long j = 1; j <= 166; ++j) {
    EXPECT_EQ(set->obsRho[j], 3 * j - 1) << j;
    EXPECT_EQ(set->obsEpoch[j], (1000 + 3 * j - 1) - origin) << j;
  }
  EXPECT_EQ(set->obsRho[167], 499);
  EXPECT_EQ(set->obsTheta[167], 0);
  EXPECT_EQ(set->obsRhoCosTheta[167], 499);
  EXPECT_EQ(set->obsRhoSinTheta[167], 0);
  EXPECT_EQ(set->obsRef[167], "--------");
}

TEST_F(ObservationReaderTest, Thinning1497And1498Lines) {
  WriteNumberedLines(1497);
  ReadAndThin(*set, path);
  ASSERT_EQ(set->obsCount, 499);
  EXPECT_EQ(set->obsRho[499], 1496);  // middle line of the last group 1495 ... 1497

  WriteNumberedLines(1498);
  ReadAndThin(*set, path);
  ASSERT_EQ(set->obsCount, 375);
  // Groups of 4, a, a+1, a+2, a+3: median a + 1.5, lines a+1 and a+2 equally
  // near, a+1 wins. The last group is 1497, 1498: 1497 wins.
  EXPECT_EQ(set->obsRho[1], 2);
  EXPECT_EQ(set->obsRho[374], 4 * 374 - 2);
  EXPECT_EQ(set->obsRho[375], 1497);
}

TEST_F(ObservationReaderTest, ThinningTheLargestFile) {
  WriteNumberedLines(kMaxObservationLines);
  ReadAndThin(*set, path);
  ASSERT_EQ(set->obsCount, 499);
  // Groups of 50 (lines 50j-49 ... 50j): median 50j - 24.5; lines 50j-25 and
  // 50j-24 equally near, the first wins.
  EXPECT_EQ(set->obsRho[1], 25);
  EXPECT_EQ(set->obsRho[499], 50 * 499 - 25);
}

// A group filled directly with x and y.
ObservationGroup GroupOf(std::initializer_list<std::pair<Extended, Extended>> points) {
  ObservationGroup group;
  for (const auto& [x, y] : points) {
    ++group.count;
    GroupedObservation& o = group.slots[group.count];
    o.x = x;
    o.y = y;
    o.epoch = 2000 + group.count;
    o.theta = 10 * group.count;
    o.rho = group.count;
    o.ref = "REF" + std::to_string(group.count);
  }
  return group;
}

TEST(KeepRepresentative, ComponentWiseMedianAndTieRule) {
  struct Case {
    const char* what;
    ObservationGroup group;
    long want;
  };
  const Case cases[] = {
      // x 1, 5, 2, 9: sorted 1, 2, 5, 9, median (2 + 5) / 2 = 3.5; distances
      // 2.5, 1.5, 1.5, 5.5: slots 2 and 3 tie, the first wins.
      {"even count, tie", GroupOf({{1, 0}, {5, 0}, {2, 0}, {9, 0}}), 2},
      // x sorted 0, 4, 6, 20: median 5, the mean of the middle two (either
      // of them alone would make slot 2 the nearest); y median 0; distances
      // 1, sqrt(2), 5, 15: slot 1.
      {"even count: mean of the middle two", GroupOf({{4, 0}, {6, 1}, {0, 0}, {20, 0}}), 1},
      // y 5, 1, 4, 2, 3: median 3 (odd count: the middle value); slot 5.
      {"odd count in y", GroupOf({{7, 5}, {7, 1}, {7, 4}, {7, 2}, {7, 3}}), 5},
      // (0, 4), (4, 0), (3, 3): the median (3, 3) takes x from one point and
      // y from another, and is the third point.
      {"median of each component", GroupOf({{0, 4}, {4, 0}, {3, 3}}), 3},
      // x sorted 0, 4, 5, 8 and y sorted 0, 2, 5, 7: median (4.5, 3.5);
      // squared distances 22.5, 2.5, 12.5, 24.5: slot 2.
      {"both components", GroupOf({{0, 2}, {5, 5}, {4, 0}, {8, 7}}), 2},
      {"a group of one", GroupOf({{3, 4}}), 1},
  };
  for (const Case& c : cases) {
    ObservationSet set;
    set.obsCount = 7;
    set.epochOrigin = 100;
    EXPECT_EQ(KeepRepresentative(set, c.group), c.want) << c.what;
    ASSERT_EQ(set.obsCount, 8) << c.what;
    const GroupedObservation& o = c.group.slots[c.want];
    EXPECT_EQ(set.obsEpoch[8], o.epoch) << c.what;
    EXPECT_EQ(set.obsTheta[8], o.theta) << c.what;
    EXPECT_EQ(set.obsRho[8], o.rho) << c.what;
    EXPECT_EQ(set.obsRef[8], o.ref) << c.what;
    EXPECT_EQ(set.obsRhoCosTheta[8], o.x) << c.what;
    EXPECT_EQ(set.obsRhoSinTheta[8], o.y) << c.what;
    EXPECT_EQ(set.epochOrigin, 100 + o.epoch) << c.what;
  }
}

TEST(KeepRepresentative, FarAwayPointsStillGiveARepresentative) {
  // Distances near 1e40, beyond any small sentinel: (0, 0) and (2e40, 0),
  // median 1e40, a tie; the first wins.
  ObservationGroup group = GroupOf({{0, 0}, {2e40L, 0}});
  ObservationSet set;
  EXPECT_EQ(KeepRepresentative(set, group), 1);
  EXPECT_EQ(set.obsCount, 1);
}

TEST(KeepRepresentative, TheSetNeverGrowsBeyondItsCapacity) {
  ObservationGroup group = GroupOf({{1, 1}});
  ObservationSet set;
  set.obsCount = kMaxStored;
  EXPECT_THROW(KeepRepresentative(set, group), RunStop);
}

}  // namespace
