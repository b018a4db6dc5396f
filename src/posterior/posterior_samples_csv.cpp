/*
 * Writes the samples of a posterior as CSV text, collecting the sample columns while it writes the
 * heading, so that each row follows the heading's order.
 */
#include "posterior/posterior_samples_csv.hpp"

#include <vector>

#include "text/number_text.hpp"

std::string PosteriorSamplesCsv(const PosteriorResult& result, long thin) {
  std::vector<int> columns;
  std::string text;
  for (int k = 0; k < kElementCount; ++k) {
    text += std::string(k > 0 ? "," : "") + kElementNames[k];
    columns.push_back(k);
  }
  if (result.mass) {
    text += ",mass";
    columns.push_back(kSampleMass);
  }
  if (result.combined)
    for (int k = 0; k < kVelocityQuantities; ++k)
      if (result.combined->quantities[static_cast<std::size_t>(k)]) {
        // Names and quantities count from K1, sample columns from the first element, hence the
        // offset kSampleK1.
        text += std::string(",") + kVelocityQuantityNames[k];
        columns.push_back(kSampleK1 + k);
      }
  text += "\n";
  // With thin = 10 the rows are samples 0, 10, 20 and so on; a thin of 0 would never end the loop.
  for (std::size_t n = 0; n < result.draws.size(); n += static_cast<std::size_t>(thin)) {
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (k > 0) text += ",";
      text += ShortestText(result.draws[n][static_cast<std::size_t>(columns[k])]);
    }
    text += "\n";
  }
  return text;
}
