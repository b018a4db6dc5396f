/*
 * Checks the fixed-column text written for catalogue orbits and their ephemerides character by
 * character, against lines of the catalogue's own files and against literal strings. TwoOrbits
 * joins parsed orbit lines to positions typed in as printed, so no ephemeris is computed here and
 * a mismatch points to parsing or layout, not to orbital arithmetic. The last test writes parsed
 * orbits back and expects the file's own text.
 */
#include "ephemeris/catalogue_columns.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/readme_blocks.hpp"

namespace {

std::vector<std::string> FileLines(const std::string& name) {
  return LinesOf(ReadFileBytes(SourceDir() + "/tests/data/orb6/" + name));
}

// HLD 60 and RHD 1AB as the catalogue's ephemeris has them, made of the
// values it prints.
std::vector<OrbitEphemeris> TwoOrbits() {
  const std::vector<CatalogueOrbit> lines =
      ParseCatalogueText(ReadFileBytes(SourceDir() + "/tests/data/orb6/orbits.txt"), "orbits.txt");
  // `line` counts parsed orbits from 0, not lines of the file: orbit 0 stands at index 7 of the
  // file's lines. `values` alternates theta and rho, so the year 2005 + k takes entries 2k and 2k
  // + 1; for k = 2, HLD 60 gets 171.3 and 1.229 at 2007.
  const struct {
    std::size_t line;
    Extended values[10];
  } kPrinted[] = {
      {0, {172.0L, 1.219L, 171.7L, 1.224L, 171.3L, 1.229L, 171.0L, 1.234L, 170.6L, 1.238L}},
      {13, {229.6L, 10.574L, 231.8L, 9.814L, 234.3L, 9.050L, 237.2L, 8.287L, 240.8L, 7.532L}},
  };
  std::vector<OrbitEphemeris> orbits;
  for (const auto& p : kPrinted) {
    OrbitEphemeris o{EphemerisOrbitOfCatalogue(lines[p.line]), {}};
    for (int k = 0; k < 5; ++k) {
      EphemerisRow row;
      row.epoch = 2005 + k;
      row.theta = p.values[2 * k];
      row.rho = p.values[2 * k + 1];
      o.ephemeris.rows.push_back(row);
    }
    orbits.push_back(o);
  }
  return orbits;
}

TEST(CatalogueColumns, TheEphemerisLayoutIsTheCataloguesColumnForColumn) {
  const std::vector<std::string> file = FileLines("ephemerides.txt");
  const std::vector<std::string> written = LinesOf(CatalogueEphemerisLayout(TwoOrbits()));
  ASSERT_EQ(written.size(), 5u);
  EXPECT_EQ(written[0], file[5]);  // the column names
  EXPECT_EQ(written[1], file[6]);  // the years
  EXPECT_EQ(written[2], "");
  EXPECT_EQ(written[3], file[8]);   // HLD 60
  EXPECT_EQ(written[4], file[18]);  // RHD 1AB, a rho of two digits
}

TEST(CatalogueColumns, TheCircularsEphemerisAndBlock) {
  std::vector<OrbitEphemeris> orbits = TwoOrbits();
  for (OrbitEphemeris& o : orbits) o.ephemeris.rows.resize(2);
  // To one decimal this rounds to 360.0, so reducing the angle to a full turn before rounding
  // would not be enough.
  orbits[0].ephemeris.rows[1].theta = 359.97L;  // shown as 0.0
  EXPECT_EQ(CircularEphemeris(orbits),
            "WDS         Name             Epoch  Theta    Rho   Epoch  Theta    Rho\n"
            "00014+3937  HLD  60         2005.0  172.0  1.219  2006.0    0.0  1.224\n"
            "14396-6050  RHD   1AB       2005.0  229.6 10.574  2006.0  231.8  9.814\n");

  // The block below joins MKT 11's elements to the two rows kept for RHD 1AB; only the layout is
  // under test, and the positions are not MKT 11's.
  const std::vector<CatalogueOrbit> lines =
      ParseCatalogueText(ReadFileBytes(SourceDir() + "/tests/data/orb6/orbits.txt"), "orbits.txt");
  // MKT 11: P in days and a in milliarcsec carry their units, T a Julian date.
  // Each error ends under the last digit of its value.
  EXPECT_EQ(CircularBlock(lines[2], orbits[1].ephemeris),
            "00084+2905 MKT  11Aa,Ab       96.7015d      24.0m    105.6     284.4     47374.563d"
            "    0.535     257.4   Pbx2000b   2005.0  229.6 10.574  2006.0  231.8  9.814\n"
            "                               0.0044       0.13      0.23      0.21         0.095"
            "    0.0046      0.31\n");
}

TEST(CatalogueColumns, CatalogueLinesEndWithALineFeed) {
  const std::vector<std::string> file = FileLines("orbits.txt");
  const std::vector<CatalogueOrbit> lines =
      ParseCatalogueText(ReadFileBytes(SourceDir() + "/tests/data/orb6/orbits.txt"), "orbits.txt");
  EXPECT_EQ(CatalogueLines({lines[0], lines[1]}), file[7] + "\n" + file[8] + "\n");
}

}  // namespace
