/*
 * Runs the scan over the input of each example folder and over hand-made texts, and compares the
 * result with what ReadObservations stores for the same normalised text. A second test leaves the
 * reader out and checks what the scan alone reports: how many numbers a measure found, their raw
 * text and the line each stood on.
 */
#include "pair/observation_scan.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "observations/normalised_text.hpp"
#include "observations/observation_reader.hpp"
#include "observations/reference_code.hpp"
#include "support/example_folders.hpp"
#include "support/files.hpp"

namespace {

// The scan takes the same measures as the observation reader.
void ExpectSameAsReader(const std::string& bytes, const std::string& what) {
  const std::string text = NormaliseObservationText(bytes);
  const std::vector<ScannedMeasure> scanned = ScanObservationText(text);
  auto set = std::make_unique<ObservationSet>();
  ReadObservations(*set, ObservationText{"input.txt", text});
  // The counts must agree before the loop indexes scanned. A failure leaves only this helper, so
  // the caller goes on with its next text.
  ASSERT_EQ(static_cast<long>(scanned.size()), set->obsCount) << what;
  // The set numbers its measures from 1 and the scan from 0, hence i - 1. Measures past kMaxStored
  // are counted but not compared.
  for (long i = 1; i <= set->obsCount && i <= kMaxStored; ++i) {
    const ScannedMeasure& m = scanned[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(m.numbers[0].value, set->obsEpoch[i]) << what << " " << i;
    EXPECT_EQ(m.numbers[1].value, set->obsTheta[i]) << what << " " << i;
    EXPECT_EQ(m.numbers[2].value, set->obsRho[i]) << what << " " << i;
    // A measure without a code must carry kObservationFileRef in the set.
    EXPECT_EQ(m.code.empty() ? std::string(kObservationFileRef) : ObservationFileCode(m.code),
              set->obsRef[i])
        << what << " " << i;
  }
}

TEST(ObservationScan, TakesTheMeasuresOfTheReader) {
  for (const std::string& name : ExampleFolderNames())
    ExpectSameAsReader(ReadFileBytes(SourceDir() + "/examples/" + name + "/input.txt"), name);
  const char* const kTexts[] = {
      "1998.5 10 0.5 a remark 7\n1999.5 20\n0.6 8 8\n\n\n2000 30 0.7\n",
      "\n1 2 3\n4\t5\x01"
      "6\r7 8 9\r\n10 11",
      "1 2\n",
      // Comment lines wherever a number is looked for, codes and remarks.
      "# header\n1 2 3 WSI\n  # indented comment\n4 5\n# inside a measure\n6 Hei1994a 99\n"
      "7 8 9 # a remark\n10 11 12 3.5 code-after-a-number\n# trailing\n",
      "1 2\n",
      "1",
      "",
      "no digits",
  };
  for (const char* bytes : kTexts) ExpectSameAsReader(bytes, bytes);
}

TEST(ObservationScan, WhereEachNumberStands) {
  const std::vector<ScannedMeasure> m =
      ScanObservationText("1998.5 10 x\r\n1999.5 20\r\n\r\n0.6 5 5\r\n2000.5 30");
  ASSERT_EQ(m.size(), 3u);
  // The count takes in "x", which is no number: it is marked invalid and has value 0.
  EXPECT_EQ(m[0].found, 3);
  EXPECT_EQ(m[0].numbers[2].text, "x");
  EXPECT_FALSE(m[0].numbers[2].valid);
  EXPECT_EQ(m[0].numbers[2].value, 0);
  EXPECT_EQ(m[0].numbers[2].line, 1);
  // Line 2 holds two numbers: rho comes from line 4, whose rest is skipped.
  EXPECT_EQ(m[1].numbers[0].line, 2);
  EXPECT_EQ(m[1].numbers[2].line, 4);
  EXPECT_EQ(m[1].numbers[2].value, 0.6L);
  // The last line ends the file before rho.
  EXPECT_EQ(m[2].found, 2);
  EXPECT_EQ(m[2].numbers[1].line, 5);
  EXPECT_EQ(m[2].numbers[2].line, 0);
  EXPECT_EQ(m[2].numbers[2].value, 0);
}

}  // namespace
