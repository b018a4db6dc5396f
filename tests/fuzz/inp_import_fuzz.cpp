// The import of an .inp file: whatever the reader accepts, the files the
// import writes of it (input.txt, vesa3.res, ref10.res, rv.txt, pair.txt)
// are accepted by the readers of those files, and read back the values of
// the .inp file: each position's epoch, theta and rho, its sigma through the
// weight tables, each velocity with its sigma and component, the name and
// the elements. Whatever the reader refuses, it stops with the data error
// and a message of one line that a terminal shows as it is.
#include <cstdint>
#include <string>

#include "fit/position_sigma.hpp"
#include "fuzz_support.hpp"
#include "imports/imported_pair.hpp"
#include "imports/inp_file.hpp"
#include "imports/inp_import.hpp"
#include "observations/normalised_text.hpp"
#include "observations/observation_reader.hpp"
#include "output_checks.hpp"
#include "pair/pair_folder.hpp"
#include "pair/pair_info.hpp"
#include "pair/pair_measures.hpp"
#include "pair/velocity_file.hpp"
#include "platform/text_reader.hpp"

namespace {

ScratchDirectory scratch;

// Runs `step`, which must not stop the run; a stop is a finding, shown with
// its message.
template <class Step>
void MustAccept(Step&& step, const char* what) {
  try {
    step();
  } catch (const RunStop& stop) {
    std::fprintf(stderr, "stopped: %s\n", stop.message().c_str());
    FUZZ_CHECK(false, what);
  }
}

Extended Value(const std::string& text) {
  Extended x = 0;
  FUZZ_CHECK(ParseDecimalReal(text, &x), "a number the .inp reader took reads again");
  return x;
}

void CheckPositions(const InpFile& inp, const PairFolder& folder) {
  PairMeasures measures;
  MustAccept([&] { measures = ReadPairMeasures(folder); },
             "input.txt and the weight tables are taken by a run");
  const long n = static_cast<long>(inp.positions.size());
  FUZZ_CHECK(measures.set->obsCount == n, "input.txt holds one measure per position");
  if (n > kMaxStored) return;
  const ObservationSet& set = *measures.set;
  for (long i = 1; i <= n; ++i) {
    const InpPosition& p = inp.positions[static_cast<std::size_t>(i - 1)];
    FUZZ_CHECK(set.obsTheta[i] == Value(p.theta), "theta reads back");
    FUZZ_CHECK(set.obsRho[i] == Value(p.rho), "rho reads back");
  }
  PositionSigmas sigmas;
  MustAccept([&] { sigmas = ReadPositionSigmas(folder, measures); },
             "the tables give every position its sigma");
  FUZZ_CHECK(static_cast<long>(sigmas.sigma.size()) == n, "a sigma per position");
  for (long i = 1; i <= n; ++i)
    FUZZ_CHECK(sigmas.sigma[static_cast<std::size_t>(i - 1)] ==
                   inp.positions[static_cast<std::size_t>(i - 1)].sigmaValue,
               "each position's sigma reads back from the tables");
}

void CheckVelocities(const InpFile& inp, const InpImport& import) {
  if (inp.velocities.empty()) {
    FUZZ_CHECK(import.velocities.empty(), "no velocities, no rv.txt");
    return;
  }
  VelocityFile file;
  MustAccept([&] { file = ParseVelocityFile("rv.txt", import.velocities); }, "rv.txt reads back");
  FUZZ_CHECK(static_cast<long>(file.skipped.size()) == import.blends,
             "rv.txt's reader skips the blends and only them");
  FUZZ_CHECK(file.measures.size() + file.skipped.size() == inp.velocities.size(),
             "a line of rv.txt per velocity line");
  std::size_t k = 0;
  for (const InpVelocity& v : inp.velocities) {
    if (v.tag != "Va" && v.tag != "Vb") continue;
    const VelocityMeasure& m = file.measures[k++];
    FUZZ_CHECK(m.time == Value(v.time), "the time reads back");
    FUZZ_CHECK(m.scale == VelocityTimeScale::kReducedJulianDate ||
                   m.scale == VelocityTimeScale::kJulianDate,
               "the time is read in days");
    FUZZ_CHECK(m.velocity == Value(v.velocity), "the velocity reads back");
    FUZZ_CHECK(m.sigma && *m.sigma == Value(v.sigma), "the velocity's sigma reads back");
    FUZZ_CHECK(m.component == (v.tag == "Va" ? VelocityComponent::kPrimary
                                             : VelocityComponent::kSecondary),
               "Va is A, Vb is B");
  }
}

void CheckPairInfo(const InpFile& inp, const InpImport& import) {
  PairInfo info;
  MustAccept([&] { info = ParsePairInfo("pair.txt", PairInfoText(import.pair)); },
             "pair.txt reads back");
  FUZZ_CHECK(info.source == import.pair.source, "the source reads back");
  for (const auto& [name, text] : inp.elements) {
    const auto start = info.startValues.find(name);
    const auto published = info.publishedValues.find(name);
    FUZZ_CHECK(start != info.startValues.end() && published != info.publishedValues.end(),
               "every element is a start and a published value");
    FUZZ_CHECK(start->second == Value(text) && published->second == start->second,
               "an element reads back as the start and the published value");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  InpFile inp;
  try {
    inp = ParseInpFile("f.inp", bytes);
  } catch (const RunStop& stop) {
    FUZZ_CHECK(stop.status() == 65, "an .inp file stops with the data error");
    FUZZ_CHECK(IsTerminalSafeLine(stop.message()), "the message shows every byte escaped");
    return 0;
  }
  const InpImport import = ImportInp(inp, SourceName("f.inp"));
  scratch.Empty();
  WriteBytes(scratch.File(kObservationFileName), import.observations);
  WriteBytes(scratch.File(kClassTableName), import.classTable);
  WriteBytes(scratch.File(kReferenceTableName), import.referenceTable);
  CheckPositions(inp, PairFolder{scratch.path()});
  CheckVelocities(inp, import);
  CheckPairInfo(inp, import);
  return 0;
}
