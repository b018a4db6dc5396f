/*
 * Runs one fit of a synthetic orbit and checks its outcome in three places: the fields of
 * FitResult, the JSON of FitResultJson and the text of FitListing. The model is built from the
 * true elements, given its data and its fixed value, and only then fitted; both outputs are made
 * from that one result.
 */
#include "fit/fit_output.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "fit/fixed_parameters.hpp"
#include "fit/orbit_fit_model.hpp"
#include "support/tools/synthetic_fit.hpp"

namespace {

// A face-on orbit (i = 0 exactly, held): Node and omega move the positions
// only in their sum, so neither is determined. The outputs say so, with
// no NaN: sigma +infinity in the result, null in the JSON, "not
// determined" in the listing; i marked fixed.
TEST(FitOutput, UndeterminedAndFixedParametersAreSaidSo) {
  const TextbookOrbit faceOn{8, 2001, 0.3L, 0.4L, 0, 40, 70};
  const auto set = SetOfMeasures(NoisyMeasures(faceOn, EvenEpochs(1995, 2010, 20), 0.002L, 9));
  FitModel model = OrbitFitModel(ElementsOfOrbit(faceOn));
  model.data.push_back(PositionData(*set));
  ApplyFixedValues(model, ParseFixedValues("i=0"));
  const FitResult fit = FitLocal(model);
  for (int k : {kElementNode, kElementOmega}) {
    EXPECT_FALSE(fit.determined[k]) << k;
    EXPECT_TRUE(std::isinf(fit.sigma[k])) << k;
  }
  for (int k : {kElementP, kElementT, kElementE, kElementA}) EXPECT_TRUE(fit.determined[k]) << k;
  for (Eigen::Index i = 0; i < fit.correlation.rows(); ++i)
    for (Eigen::Index j = 0; j < fit.correlation.cols(); ++j)
      EXPECT_FALSE(std::isnan(fit.correlation(i, j)));

  const nlohmann::ordered_json json = FitResultJson(fit, "test");
  // is_null() looks at the stored type, so the sigma must be put in as null; an infinity that the
  // library merely prints as null on dump() would fail here.
  EXPECT_TRUE(json["elements"]["Node"]["sigma"].is_null());
  EXPECT_EQ(json["elements"]["Node"]["determined"], false);
  EXPECT_EQ(json["elements"]["i"]["fixed"], true);
  EXPECT_EQ(json["elements"]["i"]["value"], 0.0);
  // Seven elements less the held i.
  EXPECT_EQ(json["free"].size(), 6u);
  EXPECT_EQ(json["chi2"]["positions"]["n"], 20);
  EXPECT_EQ(json["fit"]["stop"], "converged");
  EXPECT_EQ(json.dump().find("NaN"), std::string::npos);

  const std::string listing = FitListing(fit, "test");
  EXPECT_NE(listing.find("Local fit from test: converged after "), std::string::npos) << listing;
  EXPECT_NE(listing.find("\xC2\xB1 not determined"), std::string::npos) << listing;
  EXPECT_NE(listing.find("\nNode is not determined by the data\n"), std::string::npos) << listing;
  const std::size_t iLine = listing.find("\ni    ");
  ASSERT_NE(iLine, std::string::npos) << listing;
  // iLine is at the newline before the row, so the row starts one further on and its length runs
  // up to the next newline: newlines at 100 and 160 give 59 characters from 101.
  const std::string iRow = listing.substr(iLine + 1, listing.find('\n', iLine + 1) - iLine - 1);
  EXPECT_NE(iRow.find(" 0  fixed "), std::string::npos) << iRow;
  EXPECT_NE(listing.find(" arcsec\xC2\xB2 (20 measures, 40 residuals, relative weights)\n"),
            std::string::npos)
      << listing;
  EXPECT_EQ(listing.find("nan"), std::string::npos);
}

}  // namespace
