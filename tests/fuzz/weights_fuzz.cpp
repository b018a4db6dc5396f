// The weight tables with an observation set. An input is up to three
// sections separated by the line "%%": vesa3.res; ref10.res (an empty file
// when the section is missing); the reference codes of the observations, one
// a line (12 observations of "--------" when missing).
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "observations/weights.hpp"

namespace {

ScratchDirectory scratch;

std::vector<std::string> Sections(const std::string& bytes) {
  static const std::string kSeparator = "\n%%\n";
  std::vector<std::string> sections;
  std::size_t start = 0;
  while (sections.size() < 2) {
    const std::size_t at = bytes.find(kSeparator, start);
    if (at == std::string::npos) break;
    sections.push_back(bytes.substr(start, at - start));
    start = at + kSeparator.size();
  }
  sections.push_back(bytes.substr(start));
  return sections;
}

void FillCodes(ObservationSet& set, const std::vector<std::string>& sections) {
  set.obsCount = 0;
  if (sections.size() < 3) {
    for (long i = 1; i <= 12; ++i) set.obsRef[i] = kObservationFileRef;
    set.obsCount = 12;
    return;
  }
  std::size_t start = 0;
  const std::string& codes = sections[2];
  while (start <= codes.size() && set.obsCount < kMaxStored) {
    std::size_t end = codes.find('\n', start);
    if (end == std::string::npos) end = codes.size();
    ++set.obsCount;
    set.obsRef[set.obsCount] = codes.substr(start, std::min<std::size_t>(end - start, 8));
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> sections =
      Sections(std::string(reinterpret_cast<const char*>(data), size));
  scratch.Empty();
  const std::string vesa = scratch.File("vesa3.res");
  const std::string ref10 = scratch.File("ref10.res");
  WriteBytes(vesa, sections[0]);
  WriteBytes(ref10, sections.size() > 1 ? sections[1] : std::string());
  auto set = std::make_unique<ObservationSet>();
  auto work = std::make_unique<ObsArray<Extended>>();
  FillCodes(*set, sections);
  if (StopsTheRun([&] { ReadWeights(*set, *work, vesa, ref10); })) return 0;

  const long n = set->obsCount;
  Extended sum = 0;
  for (long i = 1; i <= n; ++i) {
    const Extended w = set->obsWeight[i];
    FUZZ_CHECK(std::isnormal(w) && w > 0, "every weight is a positive normal number");
    if (n < 10) FUZZ_CHECK(w == 1, "fewer than 10 observations all weigh 1");
    sum += w;
    const std::string& ref = set->obsRef[i];
    for (std::size_t c = 0; c < ref.size() && c < 8; ++c) {
      FUZZ_CHECK(ref[c] != ' ', "a blank of a code becomes an underscore");
      FUZZ_CHECK(ref[c] < 'a' || ref[c] > 'z', "codes are upper-cased");
    }
  }
  // Scaled to a mean of 1; the sum carries one rounding per weight.
  if (n >= 6)
    FUZZ_CHECK(std::fabs(sum - n) <= n * 4e-18L * n, "the weights sum to their count");
  return 0;
}
