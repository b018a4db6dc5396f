// The readers of files to import: a measures file of the data service
// (inputs starting with "w") or a table of measures (any other first byte;
// "c" names the columns epoch,theta,rho instead of a header), read and
// written as the files of a pair's folder the way `orbit-tools import` does.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imports/measure_table.hpp"
#include "pair/pair_info.hpp"
#include "imports/wds_measures_file.hpp"
#include "imports/imported_pair.hpp"
#include "imports/weight_codes.hpp"
#include "observations/reference_code.hpp"
#include "fuzz_support.hpp"
#include "observations/normalised_text.hpp"
#include "observations/observation_reader.hpp"
#include "observations/observation_set.hpp"
#include "platform/text_reader.hpp"

namespace {

// What every import that did not stop must give: measures that orbit's
// reader reads back as they were taken, within the limits of a measure;
// every line read either used or skipped; files whose lines the readers
// read back exactly.
void CheckImport(const MeasureImport& m, const std::string& pairInfo) {
  FUZZ_CHECK(!m.used.empty(), "an import that did not stop has measures");
  FUZZ_CHECK(static_cast<long>(m.used.size() + m.skipped.size()) == m.linesRead,
             "every line read is used or skipped");
  for (const ImportedMeasure& x : m.used) {
    Extended value = 0;
    FUZZ_CHECK(ParseDecimalReal(x.epoch, &value) && value == x.epochValue, "the epoch reads back");
    FUZZ_CHECK(ParseDecimalReal(x.theta, &value) && value == x.thetaValue, "theta reads back");
    FUZZ_CHECK(ParseDecimalReal(x.rho, &value) && value == x.rhoValue, "rho reads back");
    FUZZ_CHECK(x.epochValue >= kEarliestImportedEpoch && x.epochValue <= kLatestImportedEpoch,
               "an epoch is a decimal year");
    FUZZ_CHECK(x.thetaValue >= 0 && x.thetaValue <= 360, "theta is within a turn");
    FUZZ_CHECK(x.rhoValue > 0, "rho is above 0");
  }
  // input.txt is one that orbit's reader takes, a measure a line.
  const ObservationText observations{"input.txt",
                                     NormaliseObservationText(ObservationFileText(m.used, "fuzz\n.txt"))};
  const auto set = std::make_unique<ObservationSet>();
  FUZZ_CHECK(!StopsTheRun([&] { ReadObservations(*set, observations); }), "input.txt reads back");
  FUZZ_CHECK(set->obsCount == static_cast<long>(m.used.size()),
             "input.txt holds one measure per line");
  // Each measure's code reads back as the code the weight tables name.
  for (long i = 1; i <= set->obsCount && i <= kMaxStored; ++i) {
    const std::string& code = m.used[static_cast<std::size_t>(i - 1)].code;
    FUZZ_CHECK(set->obsRef[i] == (code.empty() ? std::string(kObservationFileRef)
                                               : NormalisedReferenceCode(code)),
               "a code reads back as the tables write it");
  }
  // pair.txt is one that its reader takes: no text of the file can break it.
  FUZZ_CHECK(!StopsTheRun([&] { ParsePairInfo("pair.txt", pairInfo); }), "pair.txt reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] == 'w') {
    std::optional<WdsImport> import;
    if (StopsTheRun([&] {
          WdsSelection selection;
          selection.sigmas = &DefaultTechniqueSigmas();
          import = ImportWdsMeasures(ParseWdsMeasuresFile("f.txt", bytes), selection);
          AssignWeightCodes(import->measures.used, ClassesOfTechniques(*selection.sigmas));
        }))
      return 0;
    CheckImport(import->measures, PairInfoText(PairInfoOfWdsImport(*import, "f.txt", {})));
    return 0;
  }
  MeasureTableOptions options;
  if (data[0] == 'c')
    options.columns = {TableColumn::kEpoch, TableColumn::kTheta, TableColumn::kRho,
                       TableColumn::kSigma, TableColumn::kReference};
  std::optional<MeasureImport> table;
  if (StopsTheRun([&] {
        table = ParseMeasureTable("t.txt", bytes, options);
        AssignWeightCodes(table->used, {"1"});
      }))
    return 0;
  ImportedPairInfo info;
  info.source = SourceName(bytes.substr(0, 40));
  CheckImport(*table, PairInfoText(info));
  return 0;
}
