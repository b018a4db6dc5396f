// The residuals of a folder's measures against the orbit of a catalogue
// line: the measures minus its ephemeris, theta precessed to the date of
// each measure when the line gives the pair's position.
#include "figures/residual_figure.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "catalogue/catalogue_line.hpp"
#include "pair/pair_measures.hpp"
#include "ephemeris/position_angle_precession.hpp"
#include "numeric/constants.hpp"
#include "support/files.hpp"
#include "support/run_stop.hpp"
#include "support/tools/written_run.hpp"

namespace {

// The measures' orbit as a catalogue line, every element exact in its
// columns.
CatalogueOrbit LineOf(const TextbookOrbit& o, const std::string& position) {
  CatalogueOrbit line;
  line.period.value = CatalogueNumber{o.P, 3};
  line.axis.value = CatalogueNumber{o.a, 4};
  line.inclination.value = CatalogueNumber{o.i, 2};
  line.node.value = CatalogueNumber{o.node, 2};
  line.periastron.value = CatalogueNumber{o.T, 3};
  line.eccentricity.value = CatalogueNumber{o.e, 4};
  line.omega.value = CatalogueNumber{o.omega, 2};
  line.equinox = 2000;
  line.discoverer = "TST   1";
  // Through the text, as the command reads it.
  std::string text = FormatCatalogueLine(line);
  if (!position.empty()) text.replace(0, position.size(), position);
  return ParseCatalogueText(text + "\n", "orbits.txt").at(0);
}

TEST(ResidualFigureOfACatalogueOrbit, TheMeasuresMinusItsEphemeris) {
  const TextbookOrbit orbit = {8, 2000, 0.3L, 1, 40, 30, 20};
  TempDir dir;
  WrittenRun run;
  run.orbit = orbit;
  run.epochs = EvenEpochs(1990, 2010, 12);
  run.excluded = {2};
  WriteRunFolder(dir.path(), run);
  const PairMeasures measures = ReadPairMeasures(PairFolder{dir.path()});
  const ObservationSet& set = *measures.set;

  const struct {
    const char* position;  // columns 1-18 of the line, or none
    bool precessed;
  } kCases[] = {{"", false}, {"194624.25+334400.0", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.position);
    const CatalogueOrbit line = LineOf(orbit, c.position);
    const ResidualFigure figure =
        MakeResidualFigure(EphemerisOrbitOfCatalogue(line), set, "input.txt");
    EXPECT_EQ(figure.orbitName, "TST   1");
    EXPECT_EQ(figure.orbitSource, "orbits.txt, line 1");
    EXPECT_EQ(figure.precessed, c.precessed);
    // Every measure, none excluded: the run's exclusions are not the line's.
    ASSERT_EQ(figure.points.size(), 12u);
    EXPECT_EQ(figure.inUseCount, 12);
    EXPECT_EQ(figure.excludedCount, 0);
    for (long i = 1; i <= set.obsCount; ++i) {
      const ResidualPoint& p = figure.points[static_cast<std::size_t>(i - 1)];
      SCOPED_TRACE(i);
      EXPECT_EQ(p.index, i);
      EXPECT_TRUE(p.inUse);
      EXPECT_NEAR(static_cast<double>(p.epoch),
                  static_cast<double>(set.obsEpoch[i] + set.epochOrigin), 1e-12);
      // The measures are exact positions of the orbit at its own equinox,
      // so what remains is the precession of theta to the measure's date.
      const Extended precession =
          c.precessed ? PositionAnglePrecession(*line.raDegrees, *line.decDegrees, 2000, p.epoch)
                      : 0;
      EXPECT_NEAR(static_cast<double>(p.dRho), 0, 1e-12);
      EXPECT_NEAR(static_cast<double>(p.arc),
                  static_cast<double>(-precession * kPi * set.obsRho[i] / 180), 1e-12);
    }
    if (c.precessed) {
      EXPECT_GT(std::fabs(figure.points.front().arc), 1e-5L);
    }
  }
}

TEST(ResidualFigureOfACatalogueOrbit, NoMeasuresStop) {
  ObservationSet empty;
  const CatalogueOrbit line = LineOf({8, 2000, 0.3L, 1, 40, 30, 20}, "");
  const StopResult stop = StopOf(
      [&] { MakeResidualFigure(EphemerisOrbitOfCatalogue(line), empty, "pairs/x/input.txt"); });
  EXPECT_EQ(stop.status, 65);
  EXPECT_EQ(stop.message,
            "Runtime error 65: data error: pairs/x/input.txt holds no measures to compare with the "
            "orbit of orbits.txt, line 1");
}

}  // namespace
