/*
 * Gathers the contents of a pair's page from its folder, each step building on the ones before.
 * The finished run comes first; its report's file time fixes the ephemeris years, and its errors
 * go into the ephemeris. Velocities and a saved posterior are added only where found.
 */
#include "page/pair_page.hpp"

#include "combined/combined_folder.hpp"
#include "fit/fit_start.hpp"
#include "pair/pair_title.hpp"
#include "errors/run_errors.hpp"
#include "platform/file_facts.hpp"
#include "posterior/posterior_file.hpp"
#include "posterior/posterior_orbits.hpp"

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
  ElementErrorOptions options;
  options.parallax = page.info.parallax;
  page.errors = ErrorsWhereKnown(page.run, options);
  // Relies on ElementErrorsProblem giving a reason whenever ErrorsWhereKnown gives no errors, as
  // the result is dereferenced.
  if (!page.errors) page.errorsProblem = *ElementErrorsProblem(page.run);
  page.ephemeris =
      EphemerisOfRun(page.run, page.info, page.errors, PageEphemerisEpochs(page.reportTime));
  if (ReadVelocityFile(folder)) {
    const CombinedFolder combined = ReadCombinedFolder(folder);
    const FitStart start = StartOfRun(page.run);
    CombinedInputs inputs = CombinedInputsOf(combined, start.elements, start.extraValues, 0);
    inputs.startSource = start.source;
    page.combined = SolveCombined(inputs);
  }
  SavedPosterior saved = ReadSavedPosterior(page.run);
  page.posteriorProblem = saved.problem;
  if (saved.posterior) {
    page.posterior = std::move(saved.posterior);
    const Extended t0 = page.run.measures.set->epochOrigin;
    // Adds to the orbit figure made above and, next, derives intervals from the finished
    // ephemeris, so the posterior has to come after both.
    AddPosteriorOrbits(page.orbit, *page.posterior, t0);
    page.posteriorEphemeris = PosteriorEphemeris(page.ephemeris.ephemeris, *page.posterior, t0);
  }
  return page;
}
