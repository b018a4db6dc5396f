#include "posterior/posterior_samples_csv.hpp"

#include "text/number_text.hpp"

std::string PosteriorSamplesCsv(const PosteriorResult& result, long thin) {
  const int columns = result.mass ? kSampleColumns : kElementCount;
  std::string text;
  for (int k = 0; k < kElementCount; ++k) text += std::string(k > 0 ? "," : "") + kElementNames[k];
  if (result.mass) text += ",mass";
  text += "\n";
  for (std::size_t n = 0; n < result.draws.size(); n += static_cast<std::size_t>(thin)) {
    for (int k = 0; k < columns; ++k) {
      if (k > 0) text += ",";
      text += ShortestText(result.draws[n][k]);
    }
    text += "\n";
  }
  return text;
}
