#include "ephemeris/ephemeris_table.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ephemeris/position_angle_precession.hpp"
#include "numeric/constants.hpp"
#include "support/extended_expect.hpp"
#include "support/files.hpp"
#include "support/run_stop.hpp"

namespace {

TEST(EphemerisTable, EpochGridsFromTheirEndsAndStep) {
  const struct {
    Extended from, to, step;
    std::size_t count;
    Extended last;
  } kCases[] = {
      {2027, 2036, 1, 10, 2036},
      {2027, 2028, 0.1L, 11, 2028},  // 10 steps of 0.1 reach 2028 despite rounding
      {2027, 2027, 1, 1, 2027},
      {2027, 2028.5L, 1, 2, 2028},  // the end off the grid is not reached
      {2005, 2009, 1, 5, 2009},
  };
  for (const auto& c : kCases) {
    const std::vector<Extended> epochs = EpochGrid(c.from, c.to, c.step);
    ASSERT_EQ(epochs.size(), c.count) << c.from << " " << c.to << " " << c.step;
    EXPECT_EQ(epochs.front(), c.from);
    EXPECT_EXT_NEAR(c.last, epochs.back(), 1e-15L);
    // Each epoch from the first and its index, so nothing accumulates.
    for (std::size_t k = 0; k < epochs.size(); ++k) EXPECT_EQ(epochs[k], c.from + k * c.step);
  }
  const struct {
    Extended from, to, step;
    const char* message;
  } kBad[] = {
      {2030, 2027, 1, "--to 2027 lies before --from 2030"},
      {2027, 2030, 0, "--step must be above 0 years"},
      {2027, 2030, -1, "--step must be above 0 years"},
      {2027, NAN, 1, "must be finite numbers"},
      {0, 1e6L, 1e-3L, "more than 100000 epochs"},
  };
  for (const auto& c : kBad) {
    const StopResult stop = StopOf([&] { EpochGrid(c.from, c.to, c.step); });
    EXPECT_EQ(stop.status, 64) << c.message;
    EXPECT_NE(stop.message.find(c.message), std::string::npos) << stop.message;
  }
  EXPECT_EQ(StopOf([] { CheckEpochList({2027, INFINITY}); }).status, 64);
  EXPECT_EQ(StopOf([] { CheckEpochList(std::vector<Extended>(100001, 2027)); }).status, 64);
}

TEST(EphemerisTable, ThePrecessionOfAPositionAngle) {
  // n sin(alpha) sec(delta) (t - t0) with n = 20.04"/yr: 0.0556667 degrees
  // in ten years at alpha = 90, delta = 0.
  const Extended tenYears = 20.04L * 10 / 3600;
  EXPECT_EXT_NEAR(tenYears, PositionAnglePrecession(90, 0, 2000, 2010), 1e-18L);
  EXPECT_EXT_NEAR(-tenYears, PositionAnglePrecession(270, 0, 2000, 2010), 1e-18L);
  EXPECT_EXT_NEAR(-tenYears, PositionAnglePrecession(90, 0, 2010, 2000), 1e-18L);
  EXPECT_EXT_NEAR(2 * tenYears, PositionAnglePrecession(90, 60, 2000, 2010), 1e-17L);
  EXPECT_EXT_NEAR(2 * tenYears, PositionAnglePrecession(90, -60, 2000, 2010), 1e-17L);
  EXPECT_EXT_NEAR(0, PositionAnglePrecession(0, 45, 2000, 2010), 1e-20L);
  EXPECT_EQ(PositionAnglePrecession(90, 90, 2000, 2010), 0);
}

// A face-on circular orbit of period 100 years: the companion due north at
// 2000, theta growing by 3.6 degrees a year.
EphemerisOrbit FaceOnOrbit() {
  EphemerisOrbit orbit;
  orbit.elements = {1, 0, 2000, 100, 0, 0, 0};
  orbit.model = MakeOrbitModel(orbit.elements, 2000);
  return orbit;
}

TEST(EphemerisTable, ThetaAtTheEquinoxAskedForAndAlwaysWithinAFullTurn) {
  EphemerisOrbit orbit = FaceOnOrbit();
  const std::vector<Extended> epochs = {2000, 2010};

  // Without a position: the orbit's own equinox, whatever is asked.
  Ephemeris e = ComputeEphemeris(orbit, epochs, {});
  EXPECT_EQ(e.equinox, EquinoxReference::kOfOrbit);
  EXPECT_EXT_NEAR(0, e.rows[0].theta, 1e-15L);
  EXPECT_EXT_NEAR(36, e.rows[1].theta, 1e-13L);
  EXPECT_EXT_NEAR(1, e.rows[1].rho, 1e-15L);
  EXPECT_EQ(EquinoxOfRow(e, e.rows[1]), 2000);
  EXPECT_FALSE(e.withErrors);
  EXPECT_FALSE(e.rows[0].sigmaTheta);

  // At alpha = 270, delta = 0 theta turns back 20.04" a year.
  orbit.raDegrees = 270;
  orbit.decDegrees = 0;
  e = ComputeEphemeris(orbit, epochs, {});
  EXPECT_EQ(e.equinox, EquinoxReference::kOfDate);
  EXPECT_EXT_NEAR(0, e.rows[0].theta, 1e-15L);
  EXPECT_EXT_NEAR(36 - 20.04L * 10 / 3600, e.rows[1].theta, 1e-13L);
  EXPECT_EQ(EquinoxOfRow(e, e.rows[1]), 2010);

  // One equinox for all: 2100 turns the angle of 2000 below 0, into 359.44.
  e = ComputeEphemeris(orbit, epochs, {2100});
  EXPECT_EQ(e.equinox, EquinoxReference::kFixed);
  EXPECT_EXT_NEAR(360 - 20.04L * 100 / 3600, e.rows[0].theta, 1e-12L);
  EXPECT_EQ(EquinoxOfRow(e, e.rows[0]), 2100);
  for (const EphemerisRow& row : e.rows) EXPECT_TRUE(row.theta >= 0 && row.theta < 360);

  // At a pole the position angle has no precession.
  orbit.decDegrees = 90;
  EXPECT_EQ(ComputeEphemeris(orbit, epochs, {}).equinox, EquinoxReference::kOfOrbit);
}

TEST(EphemerisTable, ErrorsOfEveryRowFromTheCovariance) {
  EphemerisOrbit orbit = FaceOnOrbit();
  ElementMatrix c{};
  c[kElementA][kElementA] = 0.01L * 0.01L;
  c[kElementNode][kElementNode] = 0.5L * 0.5L;
  orbit.covariance = c;
  const Ephemeris e = ComputeEphemeris(orbit, {2003, 2031}, {});
  EXPECT_TRUE(e.withErrors);
  for (const EphemerisRow& row : e.rows) {
    // A circle seen face-on: rho is a, theta moves with the node.
    EXPECT_EXT_NEAR(0.01L, *row.sigmaRho, 1e-15L);
    EXPECT_EXT_NEAR(0.5L, *row.sigmaTheta, 1e-13L);
  }
}

TEST(EphemerisTable, TheTimeOfAnOrbitWhoseTIsAJulianDate) {
  // The start of the Besselian year 2000 is JD 2415020.31352 + 36524.2198781
  // = 2451544.5333981, 0.4666019 days before J2000.0: Julian year
  // 2000 - 0.4666019 / 365.25.
  EXPECT_EXT_NEAR(2451544.5333981L, BesselianYearStart(2000), 1e-9L);
  EXPECT_EXT_NEAR(2000 - 0.4666019L / 365.25L, ElementEpoch(EpochScale::kBesselianDates, 2000),
                  1e-12L);
  EXPECT_EQ(ElementEpoch(EpochScale::kYears, 2027.5L), 2027.5L);

  // CHR 133: P = 1872.7 days, T = JD 2448805; the mean anomaly at 2006 is
  // 2 pi (JD(2006) - T) / P with JD(2006) the Besselian year's start.
  const std::vector<CatalogueOrbit> lines =
      ParseCatalogueText(ReadFileBytes(SourceDir() + "/tests/data/orb6/orbits.txt"), "orbits.txt");
  const CatalogueOrbit& chr = lines[10];
  ASSERT_EQ(chr.discoverer, "CHR 133");
  const EphemerisOrbit orbit = EphemerisOrbitOfCatalogue(chr);
  EXPECT_EQ(orbit.scale, EpochScale::kBesselianDates);
  EXPECT_EXT_NEAR(1872.7L / 365.25L, orbit.elements.P, 1e-15L);
  const Extended jd = BesselianYearStart(2006);
  const Extended phase = std::fmod((jd - 2448805) / 1872.7L, Extended{1});
  const Extended fromModel = std::fmod(
      (ElementEpoch(orbit.scale, 2006) - orbit.elements.T) / orbit.elements.P, Extended{1});
  EXPECT_EXT_NEAR(phase, fromModel, 1e-13L);
  EXPECT_EQ(orbit.equinox, 2000);  // blank in the line
  EXPECT_EQ(orbit.grade, '2');
  EXPECT_EQ(orbit.reference, "Liu1997");
}

TEST(EphemerisTable, ACatalogueOrbitNeedsItsSevenElements) {
  std::vector<CatalogueOrbit> lines =
      ParseCatalogueText(ReadFileBytes(SourceDir() + "/tests/data/orb6/orbits.txt"), "orbits.txt");
  CatalogueOrbit noInclination = lines[0];
  noInclination.inclination.value.reset();
  const StopResult stop = StopOf([&] { EphemerisOrbitOfCatalogue(noInclination); });
  EXPECT_EQ(stop.status, 65);
  EXPECT_EQ(stop.message,
            "Runtime error 65: data error: orbits.txt, line 8: the orbit gives no inclination "
            "(i); an ephemeris needs all seven elements");
  // Units: P in days and centuries, a in milliarcsec.
  const EphemerisOrbit mkt = EphemerisOrbitOfCatalogue(lines[2]);
  EXPECT_EXT_NEAR(96.7015L / 365.25L, mkt.elements.P, 1e-17L);
  EXPECT_EXT_NEAR(0.024L, mkt.elements.a, 1e-18L);
  CatalogueOrbit centuries = lines[0];
  centuries.periodUnit = PeriodUnit::kCenturies;
  EXPECT_EQ(EphemerisOrbitOfCatalogue(centuries).elements.P, 22700);
  CatalogueOrbit hours = lines[0];
  hours.periodUnit = PeriodUnit::kHours;
  EXPECT_EXT_NEAR(227 / 24.0L / 365.25L, EphemerisOrbitOfCatalogue(hours).elements.P, 1e-17L);
}

}  // namespace
