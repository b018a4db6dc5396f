// The figures of a posterior: the corner plot, the density contours it
// draws, and the posterior orbits in the orbit figure; the ephemeris of the
// posterior and the page's section.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "figures/svg_orbit_figure.hpp"
#include "page/html_page.hpp"
#include "page/pair_page.hpp"
#include "pair/finished_run.hpp"
#include "posterior/corner_plot.hpp"
#include "posterior/density_contours.hpp"
#include "posterior/posterior_ephemeris.hpp"
#include "posterior/posterior_file.hpp"
#include "posterior/posterior_orbits.hpp"
#include "posterior/run_posterior.hpp"
#include "support/example_folders.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/tools/svg_readback.hpp"

namespace {

// Samples the finished run in process with a short chain. The seed stays at its default, so each
// test that calls this for the same folder works on the same draws, and its checks on random
// quantities repeat from run to run.
PosteriorResult SmallPosterior(const PairRun& run) {
  PosteriorOptions options;
  options.samples = 6400;
  options.burn = 200;
  options.threads = 2;
  return PosteriorOfRun(run, options);
}

TEST(PosteriorFigures, ContoursOfAGaussianEncloseTheirShareAndClose) {
  // The seed is fixed, so the tolerances below are held by one repeatable sample and not by
  // chance.
  std::mt19937_64 engine(4);
  std::normal_distribution<double> normal;
  std::vector<double> x;
  std::vector<double> y;
  for (int n = 0; n < 40000; ++n) {
    x.push_back(normal(engine));
    y.push_back(normal(engine));
  }
  const ShownRange range{-4, 4};
  const DensityGrid grid = DensityOf(x, y, range, range, 40);
  // A standard 2-D Gaussian holds 1 - exp(-r^2 / 2) of its mass within radius r, which is 0.393 at
  // r = 1. LevelHolding turns that share into the density level, and ContourSegments returns end
  // points counted in cells of the grid, not in units of x and y.
  const std::vector<ContourSegment> inner = ContourSegments(grid, LevelHolding(grid, 0.393));
  ASSERT_FALSE(inner.empty());
  // The 39.3 % contour of a standard 2-D Gaussian is the circle of radius 1
  // (cells of 0.2: centre 20, radius 5); every end point of a segment is
  // shared by another, so the contour is closed.
  for (const ContourSegment& s : inner) {
    // The tolerance of one cell is 0.2 in x and y; it leaves room for the noise of 40000 points
    // spread over 1600 cells.
    EXPECT_NEAR(std::hypot(s.x1 - 20, s.y1 - 20), 5, 1.0);
    // Counts the segment ends that coincide with the first end of s. The loop also meets s itself,
    // which adds one through its own first end, so a count of 2 needs another segment to touch
    // there. An open contour would leave an end with a count of 1.
    int shared = 0;
    for (const ContourSegment& t : inner)
      shared += (std::hypot(s.x1 - t.x2, s.y1 - t.y2) < 1e-9) +
                (std::hypot(s.x1 - t.x1, s.y1 - t.y1) < 1e-9);
    EXPECT_GE(shared, 2);  // itself and its neighbour
  }
  // A flat grid of zeros at level 0 has no crossing to draw. The result must be empty although
  // each value equals the level.
  EXPECT_TRUE(ContourSegments(DensityGrid{3, std::vector<double>(9, 0.0)}, 0).empty());
}

TEST(PosteriorFigures, CornerPlotHasEveryPanelInsideItsViewBox) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
  const PosteriorResult r = SmallPosterior(run);
  pugi::xml_document document;
  // The angle brackets in the title are deliberate: written unescaped, <AB> would open a tag that
  // is never closed and the document would not parse.
  ASSERT_EQ(ParseDocument(CornerPlotSvg(r, "GJ 765.2 <AB>"), document), "");
  const pugi::xml_node svg = document.child("svg");
  // Seven elements give 7 histograms and 7 * 6 / 2 = 21 pairs, each pair with its own contours and
  // its own mark of class best.
  EXPECT_EQ(ElementsOfClass(svg, "rect", "panel").size(), 28u);  // 7 + 21
  EXPECT_EQ(ElementsOfClass(svg, "polyline", "histogram").size(), 7u);
  EXPECT_EQ(ElementsOfClass(svg, "g", "contours").size(), 21u);
  EXPECT_EQ(ElementsOfClass(svg, "g", "best").size(), 21u);
  // Counting the groups is not enough, since a group could be there without lines; both contour
  // levels must have drawn something in each pair's panel.
  for (const pugi::xml_node& g : ElementsOfClass(svg, "g", "contours")) {
    EXPECT_FALSE(ElementsOfClass(g, "line", "contour-1").empty());
    EXPECT_FALSE(ElementsOfClass(g, "line", "contour-2").empty());
  }
  EXPECT_EQ(ElementsOfClass(svg, "text", "element-label").size(), 13u);
  const std::vector<std::string> outside = OutsideTheViewBox(document);
  // The message after << is evaluated only when the expectation fails, so front() is not reached
  // on an empty vector.
  EXPECT_TRUE(outside.empty()) << outside.front();
}

TEST(PosteriorFigures, OrbitFigureDrawsAHundredFaintOrbitsWithinItsBounds) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
  const PosteriorResult r = SmallPosterior(run);
  OrbitFigure figure = MakeOrbitFigure(run);
  // AddPosteriorOrbits changes the figure in place, so the copy has to be taken before that call
  // to serve as the figure without a posterior.
  const OrbitFigure plain = figure;
  AddPosteriorOrbits(figure, r, run.measures.set->epochOrigin);
  // The 6400 draws are thinned to 100 orbits. The bounds are read after the orbits were added, so
  // the loop below checks them against the frame that is really drawn.
  ASSERT_EQ(figure.fainterOrbits.size(), 100u);
  for (const auto& orbit : figure.fainterOrbits)
    for (const SkyPoint& p : orbit) {
      EXPECT_GE(p.east, figure.bounds.leastEast);
      EXPECT_LE(p.east, figure.bounds.mostEast);
    }
  pugi::xml_document document;
  ASSERT_EQ(ParseDocument(OrbitFigureSvg(figure, "GJ 765.2"), document), "");
  EXPECT_EQ(ElementsOfClass(document, "path", "fainter-orbit").size(), 100u);
  // The run's own orbit must stay a single path of its own class beside the 100 faint ones.
  EXPECT_EQ(ElementsOfClass(document, "path", "orbit").size(), 1u);
  EXPECT_TRUE(OutsideTheViewBox(document).empty());
  // Without a posterior the figure is as before.
  pugi::xml_document before;
  ASSERT_EQ(ParseDocument(OrbitFigureSvg(plain, "GJ 765.2"), before), "");
  EXPECT_TRUE(ElementsOfClass(before, "g", "fainter-orbits").empty());
}

TEST(PosteriorFigures, EphemerisIntervalsHoldTheRunsPositionInZeroTo360) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
  const PosteriorResult r = SmallPosterior(run);
  const std::vector<Extended> epochs = {2003.0L, 2020.5L, 2027.0L};
  // The positions from the run's elements come first, because PosteriorEphemeris takes that
  // ephemeris and returns one row for each of its rows in the same order; the loop below pairs
  // them by index.
  const OrbitEphemeris e = EphemerisOfRun(run, PairInfo{}, std::nullopt, epochs);
  const std::vector<PosteriorEphemerisRow> rows =
      PosteriorEphemeris(e.ephemeris, r, run.measures.set->epochOrigin);
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const PosteriorEphemerisRow& row = rows[k];
    const EphemerisRow& exact = e.ephemeris.rows[k];
    EXPECT_LE(row.rho.p2_5, exact.rho) << row.epoch;
    EXPECT_GE(row.rho.p97_5, exact.rho) << row.epoch;
    // theta's interval about the run's theta, each end in [0, 360).
    for (Extended t : {row.theta.p2_5, row.theta.median, row.theta.p97_5}) {
      EXPECT_GE(t, 0);
      EXPECT_LT(t, 360);
    }
    // std::remainder gives the signed difference nearest zero, between -180 and 180. With an exact
    // theta of 2 and an interval from 358 to 5, below is remainder(-356, 360) = 4 and above is 3:
    // both are positive, and the width is 7.
    const Extended below = std::remainder(exact.theta - row.theta.p2_5, 360.0L);
    const Extended above = std::remainder(row.theta.p97_5 - exact.theta, 360.0L);
    EXPECT_GE(below, 0) << row.epoch;
    EXPECT_GE(above, 0) << row.epoch;
    // The width is bounded too, so that an interval running far round the circle does not pass
    // merely by containing theta.
    EXPECT_LT(below + above, 20) << row.epoch;
  }
}

TEST(PosteriorFigures, PageShowsTheSavedPosteriorOfItsRunOnly) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  const PairFolder folder{dir.path()};
  // The page is first built before any posterior is saved; it must still render and name the
  // command that makes one.
  const std::string without = PairPageHtml(ReadPairPage(folder));
  EXPECT_NE(without.find("No posterior: orbit-tools posterior samples one"), std::string::npos);
  // The closing quote limits the search to the end of a quoted value, so the bare name elsewhere
  // in the page does not count.
  EXPECT_EQ(without.find("fainter-orbit\""), std::string::npos);
  // The command saves its result in the pair's folder, and the next ReadPairPage picks it up from
  // there.
  const ProgramResult sampled =
      RunOrbitTools({"posterior", "--samples", "6400", "--burn", "200"}, dir.path());
  ASSERT_EQ(sampled.exitStatus, 0) << sampled.err;
  const PairPage page = ReadPairPage(folder);
  ASSERT_TRUE(page.posterior) << page.posteriorProblem;
  EXPECT_EQ(page.orbit.fainterOrbits.size(), 100u);
  EXPECT_EQ(page.posteriorEphemeris.size(), page.ephemeris.ephemeris.rows.size());
  const std::string with = PairPageHtml(page);
  EXPECT_NE(with.find("<section id=\"posterior\">"), std::string::npos);
  EXPECT_NE(with.find("class=\"corner-plot\""), std::string::npos);
  EXPECT_NE(with.find("Ephemeris of the posterior"), std::string::npos);
  // The same folder after another run of orbit: the posterior is stale.
  std::string report = ReadFileBytes(dir.File("output.txt"));
  const std::size_t at = report.find("e    =");
  ASSERT_NE(at, std::string::npos);
  // For an e printed as 0.4123 the offset 4 from the first digit is the third decimal. Flipping
  // the lowest bit turns a digit into its neighbour (4 into 5, 9 into 8), so the report stays
  // readable and only its value changes.
  report[report.find_first_of("0123456789", at) + 4] ^= 1;  // a digit of e changed
  WriteFileBytes(dir.File("output.txt"), report);
  const SavedPosterior stale = ReadSavedPosterior(ReadPairRun(folder));
  EXPECT_FALSE(stale.posterior);
  EXPECT_NE(stale.problem.find("belongs to an earlier run"), std::string::npos) << stale.problem;
  // The plot and the ephemeris of the posterior refuse a stale one, naming it.
  const ProgramResult plot = RunOrbitTools({"plot", "--posterior"}, dir.path());
  EXPECT_NE(plot.exitStatus, 0);
}

TEST(PosteriorFigures, PlotAndEphemerisOfThePosteriorFromTheCommandLine) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  // This call must come before the sampling below, which leaves a posterior.json in the folder. A
  // missing file ends with status 65, while the unsupported format at the end of the test gives
  // 64.
  const ProgramResult missing =
      RunOrbitTools({"ephemeris", "--posterior", "--epochs", "2027"}, dir.path());
  EXPECT_EQ(missing.exitStatus, 65);
  EXPECT_NE(missing.err.find("posterior.json not found; run orbit-tools posterior first"),
            std::string::npos)
      << missing.err;
  // The corner plot's path is relative, so it lands in the working directory given to the command,
  // here the pair's folder.
  ASSERT_EQ(
      RunOrbitTools({"posterior", "--samples", "3200", "--burn", "100", "--corner", "corner.svg"},
                    dir.path())
          .exitStatus,
      0);
  EXPECT_TRUE(FileExists(dir.File("corner.svg")));
  const ProgramResult plot = RunOrbitTools({"plot", "--posterior"}, dir.path());
  ASSERT_EQ(plot.exitStatus, 0) << plot.err;
  EXPECT_NE(plot.out.find("fainter-orbit"), std::string::npos);
  const ProgramResult ephemeris = RunOrbitTools(
      {"ephemeris", "--posterior", "--epochs", "2027,2028", "--format", "json"}, dir.path());
  ASSERT_EQ(ephemeris.exitStatus, 0) << ephemeris.err;
  EXPECT_NE(ephemeris.out.find("\"p97_5\""), std::string::npos);
  // A posterior is saved by now, so the refusal can only concern the request: csv is not offered
  // with --posterior, whereas json is.
  const ProgramResult csv = RunOrbitTools(
      {"ephemeris", "--posterior", "--epochs", "2027", "--format", "csv"}, dir.path());
  EXPECT_EQ(csv.exitStatus, 64);
}

}  // namespace
