#include "observations/reference_code.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReferenceCode, BlanksOfTheFirstEightBecomeUnderscoresThenUpperCase) {
  struct Case {
    std::string code;
    std::string normalised;
  };
  const Case cases[] = {
      {"hd 123 a", "HD_123_A"},
      {"HIP12345", "HIP12345"},
      {"wsi     ", "WSI_____"},
      // Only the first eight positions are a code field's.
      {"abcdefgh ij", "ABCDEFGH IJ"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalisedReferenceCode(c.code), c.normalised) << c.code;
}

// A token after rho is what a code field of 8 characters would hold: filled
// with blanks, which become underscores.
TEST(ReferenceCode, ATokenOfTheFileIsFilledToEight) {
  EXPECT_EQ(ObservationFileCode("wds"), "WDS_____");
  EXPECT_EQ(ObservationFileCode("Hei1987a"), "HEI1987A");
  EXPECT_EQ(ObservationFileCode("-"), "-_______");
  EXPECT_EQ(ObservationFileCode("a_b"), "A_B_____");
}

}  // namespace
