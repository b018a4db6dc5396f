/*
 * Builds a pair's report page from its folder: the pair's info and its finished run are read
 * first, and the figures, element errors and ephemeris are then derived from them.
 */
#include "analysis/pair_page.hpp"

#include "analysis/pair_title.hpp"
#include "platform/file_facts.hpp"

// Counts from the UTC year of the report, not the current year, so a report made in 2024 starts at
// 2025 whenever the page is built.
std::vector<Extended> PageEphemerisEpochs(std::int64_t reportTime) {
  const int year = UtcTimeOf(reportTime).year;
  std::vector<Extended> epochs;
  for (int k = 1; k <= kPageEphemerisYears; ++k) epochs.push_back(year + k);
  return epochs;
}

PairPage ReadPairPage(const PairFolder& folder) {
  PairPage page;
  page.info = ReadPairInfo(folder);
  page.title = PairTitle(page.info, folder);
  page.run = ReadFinishedRun(folder);
  page.reportTime = ModificationTime(page.run.report->path);
  page.orbit = MakeOrbitFigure(page.run);
  page.residuals = MakeResidualFigure(page.run);
  if (const std::optional<std::string> problem = ElementErrorsProblem(page.run)) {
    page.errorsProblem = *problem;
  } else {
    ElementErrorOptions options;
    options.parallax = page.info.parallax;
    page.errors = ComputeElementErrors(page.run, options);
  }
  page.ephemeris =
      EphemerisOfRun(page.run, page.info, page.errors, PageEphemerisEpochs(page.reportTime));
  return page;
}
