#include "analysis/pair_page.hpp"

#include "analysis/pair_title.hpp"
#include "platform/file_facts.hpp"

PairPage ReadPairPage(const PairFolder& folder) {
  PairPage page;
  page.info = ReadPairInfo(folder);
  page.title = PairTitle(page.info, folder);
  page.run = ReadFinishedRun(folder);
  page.reportTime = ModificationTime(page.run.report->path);
  page.orbit = MakeOrbitFigure(page.run);
  page.residuals = MakeResidualFigure(page.run);
  return page;
}
