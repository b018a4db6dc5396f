// The text and the JSON of the element errors for results the examples do
// not show: an element not determined, flags with the mean longitude, a
// parallax without error, a Monte Carlo run whose refits all failed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "errors/errors_listing.hpp"
#include "errors/errors_json.hpp"
#include "text/json_text.hpp"

namespace {

// Builds a result by hand, without any fit, in which T and omega are not determined and every
// Monte Carlo refit failed. The fields have to agree with each other as in a computed result, for
// example 2 * 25 - 7 = 43 degrees of freedom.
ElementErrors CircularOrbit() {
  ElementErrors e;
  e.values = {10.0008L, 2001.88L, 0, 0.5L, 39.96L, 70.19L, 61};
  const Extended inf = std::numeric_limits<Extended>::infinity();
  e.sigma = {0.0044L, inf, 0.00085L, 0.00075L, 0.18L, 0.27L, inf};
  e.determined = {true, false, true, true, true, true, false};
  for (int k = 0; k < kElementCount; ++k) {
    e.correlation[k][k] = 1;
    // An undetermined element gets a finite variance of 1, because squaring its infinite sigma
    // would put infinity into a matrix whose entries stay finite.
    e.covariance[k][k] = e.determined[k] ? e.sigma[k] * e.sigma[k] : 1;
  }
  e.unitWeightError = 0.002658L;
  e.degreesOfFreedom = 43;
  e.inUse = 25;
  e.conditionNumber = inf;
  e.flags = {"omega and T not separately determined: ..."};
  e.meanEpoch = 2002.5L;
  e.meanLongitude = 83.664L;
  e.meanLongitudeError = 0.274L;
  e.mass = MassSum{Parallax{33, std::nullopt}, 1.1265L, 0.012L};
  MonteCarloResult mc;
  mc.dataSets = 3;
  mc.seed = 9;
  mc.noise = MonteCarloNoise::kGaussian;
  mc.failed = 3;
  mc.refits.resize(3);
  // The failed refits keep the elements they stopped at. Two hold the reported values and one has
  // P = 12.5, so the listing has a span of P to show, 10.0 to 12.5, while e spans nothing.
  for (MonteCarloRefit& r : mc.refits) r.elements = e.values;
  mc.refits[2].elements[kElementP] = 12.5L;
  // The counts by stop, 2 and 1, add up to the three failures above.
  mc.failures = {{"the limit of iterations was reached before the minimum", 2},
                 {"no step lowered the sum of squares, even the most damped (the steps tried led "
                  "to e >= 1)",
                  1}};
  e.monteCarlo = mc;
  return e;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The expected parts include the line breaks on both sides where a whole line is meant, so column
// widths and trailing text count too. The bytes C2 B1 are the plus-minus sign in UTF-8.
TEST(ErrorsOutput, ListingOfElementsNotDetermined) {
  const std::string text = ErrorsListing(CircularOrbit());
  EXPECT_TRUE(Has(text, "\nT        2001.880000  \xC2\xB1 not determined  yr\n")) << text;
  EXPECT_TRUE(Has(text, "\ne            0.00000  \xC2\xB1 0.00085\n")) << text;
  EXPECT_TRUE(Has(text, "\ncondition number: infinite\n")) << text;
  EXPECT_TRUE(Has(text, "\nflag: omega and T not separately determined: ...\n")) << text;
  EXPECT_TRUE(Has(text, "\nmean longitude at 2002.50: 83.66 \xC2\xB1 0.27 deg\n")) << text;
  EXPECT_TRUE(Has(text, "\nmass sum: 1.127 \xC2\xB1 0.012 solar masses (parallax 33 mas)\n"))
      << text;
  EXPECT_TRUE(
      Has(text,
          "\nMonte Carlo: 3 data sets (Gaussian noise of s, seed 9): 0 refits "
          "converged, 3 failed\nfailed refits, by the stop each met:\n"
          "  2 refits: the limit of iterations was reached before the minimum\n"
          "  1 refit: no step lowered the sum of squares, even the most damped (the "
          "steps tried led to e >= 1)\n"
          "their last iterates span P 10.0 ... 12.5 yr, e 0.00 ... 0.00 (reported: P 10.001 yr, "
          "e 0.000)\n"))
      << text;
  EXPECT_TRUE(Has(text, "use a posterior of the elements instead (orbit-tools posterior)"))
      << text;
  EXPECT_TRUE(Has(text, "\nno refit converged: no percentiles\n")) << text;
  // Searching for "inf" alone would hit the word "infinite" of the condition number, so only a
  // bare "inf" at the end of a line is looked for.
  EXPECT_FALSE(Has(text, "nan") || Has(text, "NaN") || Has(text, "inf\n")) << text;
}

// Parses the written text again, so the checks see what a reader of the JSON gets. JSON has no
// infinity, so an infinite sigma or condition number has to appear as null.
TEST(ErrorsOutput, JsonOfElementsNotDetermined) {
  const JsonDocument doc = JsonDocument::parse(JsonText(ElementErrorsJson(CircularOrbit())));
  EXPECT_TRUE(doc["elements"]["T"]["sigma"].is_null());
  EXPECT_FALSE(doc["elements"]["T"]["determined"].get<bool>());
  EXPECT_EQ(doc["elements"]["P"]["sigma"].get<double>(), 0.0044);
  EXPECT_TRUE(doc["condition_number"].is_null());
  EXPECT_EQ(doc["mean_longitude"]["epoch"].get<double>(), 2002.5);
  EXPECT_EQ(doc["mean_longitude"]["sigma"].get<double>(), 0.274);
  EXPECT_TRUE(doc["mass_sum"]["parallax_error"].is_null());
  EXPECT_EQ(doc["monte_carlo"]["noise"], "gaussian");
  EXPECT_EQ(doc["monte_carlo"]["converged"], 0);
  // The stops keep the order of the failures list, with the more frequent one first here.
  EXPECT_EQ(doc["monte_carlo"]["failed_by_stop"][0]["refits"], 2);
  EXPECT_EQ(doc["monte_carlo"]["failed_by_stop"][1]["stop"].get<std::string>().rfind("no step", 0),
            0u);
  EXPECT_NE(doc["monte_carlo"]["advice"].get<std::string>().find("orbit-tools posterior"),
            std::string::npos);
  EXPECT_TRUE(doc["monte_carlo"]["percentiles"].is_null());
  EXPECT_TRUE(doc["monte_carlo"]["mass_sum"].is_null());
  EXPECT_EQ(doc["flags"].size(), 1u);
  // The order the keys are written in.
  std::vector<std::string> keys;
  // Key order matters to this check: sorted alphabetically, "condition_number" would come before
  // "elements".
  for (const auto& item : doc.items()) keys.push_back(item.key());
  EXPECT_EQ(keys.front(), "elements");
  EXPECT_EQ(keys.back(), "monte_carlo");
}

}  // namespace
