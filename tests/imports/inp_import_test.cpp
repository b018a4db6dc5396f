// The .inp layout of combined orbits: its header, comments, positions
// (the tag touching sigma), velocities and blends, and the files of the
// pair's folder made from it.
#include "imports/inp_import.hpp"

#include <gtest/gtest.h>

#include "pair/pair_info.hpp"
#include "support/files.hpp"
#include "support/run_stop.hpp"
#include "support/text_lines.hpp"

namespace {

// Takes a .inp file through two stages: ParseInpFile sorts the lines into header elements,
// positions, velocities and comments, and ImportInp turns these into the texts of a pair's folder.
// FIN379.inp serves as the full example for both, with counts and single lines checked at each
// stage. Short made-up texts cover the upper edge of the right ascension and the refusals, which
// name the file and, where one line is at fault, its number.
InpFile Fin379() {
  return ParseInpFile("FIN379.inp",
                      ReadFileBytes(SourceDir() + "/tests/data/combined/FIN379.inp"));
}

TEST(InpFile, FIN379IsReadLineByLine) {
  const InpFile inp = Fin379();
  EXPECT_EQ(inp.name, "FIN 379");
  EXPECT_NEAR(static_cast<double>(*inp.raHours), 2.4412, 1e-12);
  EXPECT_NEAR(static_cast<double>(*inp.decDegrees), -25.30, 1e-12);
  EXPECT_EQ(inp.elements.at("P"), "6.6900");
  // Header keys differ by case: W is stored as Node and w as omega. The values stay text, as the
  // zeros of "6.6900" show.
  EXPECT_EQ(inp.elements.at("Node"), "183.9");  // W
  EXPECT_EQ(inp.elements.at("omega"), "191.0");  // w
  EXPECT_EQ(inp.elements.at("V0"), "-0.51");
  // Ends the test on a wrong count, since the lines below index into the vector up to 10.
  ASSERT_EQ(inp.positions.size(), 22u);
  EXPECT_EQ(inp.positions[1].sigma, "0.0015");  // "0.0015I1"
  EXPECT_EQ(inp.positions[1].rho, "0.0505");
  EXPECT_EQ(inp.positions[10].sigma, "1.05");
  ASSERT_EQ(inp.velocities.size(), 15u);
  EXPECT_EQ(inp.velocities[4].rest, "0.239   3.513 0.840 = EW");
  EXPECT_EQ(inp.velocities[14].sigma, "10.0");  // the blend, tagged Va
  EXPECT_EQ(inp.comments, 13);
}

TEST(InpFile, SigmaCodesAreEightCharactersWithoutBlanks) {
  // After the S come seven characters: the sigma itself, filled up with zeros, if it is a plain
  // decimal that fits. "0.000125" has eight characters and "1e-3" an exponent, so these fall back
  // to the second argument, padded to seven digits.
  EXPECT_EQ(SigmaCode("0.0015", 1), "S0.00150");
  EXPECT_EQ(SigmaCode("1.05", 2), "S1.05000");
  EXPECT_EQ(SigmaCode("2", 3), "S2.00000");
  EXPECT_EQ(SigmaCode("0.000125", 4), "S0000004");
  EXPECT_EQ(SigmaCode("1e-3", 12), "S0000012");
}

TEST(InpFile, TheFolderCarriesEachLinesSigmaAndTheStart) {
  const InpImport import = ImportInp(Fin379(), "FIN379.inp");
  std::vector<std::string> input = LinesOf(import.observations);
  ASSERT_EQ(input.size(), 23u);
  EXPECT_EQ(input[0].rfind("# imported by orbit-tools from ", 0), 0u) << input[0];
  input.erase(input.begin());
  EXPECT_EQ(input[0], "2008.6061 339.10 0.0514 S0.00150");
  EXPECT_EQ(input[10], "1963.0500 142.70 0.114 S1.05000");
  EXPECT_EQ(import.leftOut, 2);
  // Positions of equal sigma share a code, so four codes serve all 22. A row ties the code in
  // input.txt back to its sigma, which stands in the last column.
  EXPECT_EQ(import.classTable,
            "allmal  1  0  0.0  0.0015\n"
            "S0.00150 0 0.0 0.0015\n"
            "S0.00200 0 0.0 0.002\n"
            "S0.05000 0 0.0 0.05\n"
            "S1.05000 0 0.0 1.05\n");
  EXPECT_EQ(import.referenceTable, "");
  const std::vector<std::string> rv = LinesOf(import.velocities);
  ASSERT_EQ(rv.size(), 18u);
  EXPECT_EQ(rv[1], "# time: JD (JD - 2400000)");
  // Three lines precede the first velocity. The two components measured at one time take a line
  // each, marked A and B.
  EXPECT_EQ(rv[3], "56908.8848 -3.938 0.05 A 0.227   3.426");
  EXPECT_EQ(rv[4], "56908.8848 2.846 0.05 B 0.181   3.653");

  const PairInfo pair = ParsePairInfo("pair.txt", PairInfoText(import.pair));
  EXPECT_EQ(pair.name.value(), "FIN 379");
  // Hours become degrees at 15 to the hour: 2.4412 h is 36.618 degrees.
  EXPECT_NEAR(static_cast<double>(*pair.raDegrees), 2.4412 * 15, 1e-9);
  EXPECT_NEAR(static_cast<double>(*pair.decDegrees), -25.30, 1e-9);
  ASSERT_EQ(pair.startValues.size(), 10u);
  EXPECT_NEAR(static_cast<double>(pair.startValues.at("Node")), 183.9, 1e-12);
  EXPECT_NEAR(static_cast<double>(pair.startValues.at("K2")), 8.05, 1e-12);
  EXPECT_EQ(pair.publishedValues.size(), 10u);
  EXPECT_NEAR(static_cast<double>(pair.publishedValues.at("T")), 2008.8443, 1e-12);
}

TEST(InpFile, ARightAscensionJustBelow24HoursIsWrittenAs0) {
  // At 15 degrees an hour this is 359.99999999985 degrees, which becomes 360 if rounded to fewer
  // digits. A full turn is outside the range of a right ascension, so 0 is written and reads back
  // as exactly 0.
  const InpFile inp = ParseInpFile("x.inp", "RA: 23.99999999999\n1990.5 10 0.1 0.01 I1\n");
  const InpImport import = ImportInp(inp, "x.inp");
  EXPECT_EQ(import.pair.ra.value(), "0");
  EXPECT_EQ(*ParsePairInfo("pair.txt", PairInfoText(import.pair)).raDegrees, 0);
}

TEST(InpFile, RefusedLinesNameTheFileAndLine) {
  // One character over the limit of 200. The position line is valid, so the name alone can cause
  // the stop.
  const std::string longName = "Object: " + std::string(201, 'x') + "\n1990.5 10 0.1 0.01 I1\n";
  EXPECT_NE(StopOf([&] { ParseInpFile("x.inp", longName); }).message.find("at most 200"),
            std::string::npos);
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"Q 12\n1990.5 10 0.1 0.01 I1\n", "x.inp, line 1: not a header key"},
      {"P fast\n", "x.inp, line 1: \"fast\" is not a number (an element)"},
      {"P 12\nC c\n1990.5 10 0.1\n", "x.inp, line 3: a position line is"},
      {"1990.5 10 0.1 0 I1\n", "x.inp, line 1: the sigma of a position is above 0"},
      {"1990.5 ten 0.1 0.01 I1\n", "x.inp, line 1: \"ten\" is not a number (theta)"},
      {"C only comments\n", "x.inp holds no position"},
      {"1990.5 10 0.1 0.01 I1\nObject: late\n", "x.inp, line 2: neither a measure nor"},
      {"1990.5 10 0.1 0.01 I1\n2008.5 12.1 0.3 Va\n",
       "x.inp, line 2: the time of a velocity is JD - 2400000"},
      {"1990.5 10 0.1 0.01 I1\n100000 12.1 0.3 Va+b\n",
       "x.inp, line 2: the time of a velocity is JD - 2400000"},
      {"1990.5 10 0.1 0.01 I1\n54000.5 12.1 -0.3 Vb\n",
       "x.inp, line 2: the velocity's sigma is below 0"},
      {"1990.5 10 2e9 0.01 I1\n", "x.inp, line 1: a value of a position is beyond 1e9"},
      {"-1e10 10 0.2 0.01 I1\n", "x.inp, line 1: a value of a position is beyond 1e9"},
      {"1990.5 10 0.2 1e-10 I1\n", "x.inp, line 1: the sigma of a position is 1e-9 ... 1e9"},
      {"1990.5 10 0.2 2e9I1\n", "x.inp, line 1: the sigma of a position is 1e-9 ... 1e9"},
      {"RA: 24\n1990.5 10 0.1 0.01 I1\n", "x.inp, line 1: a right ascension is 0 ... 24 hours"},
      {"RA: -0.5\n1990.5 10 0.1 0.01 I1\n", "x.inp, line 1: a right ascension is 0 ... 24"},
      {"Dec: -2561\n1990.5 10 0.1 0.01 I1\n", "x.inp, line 1: a declination is -90 ... +90"},
      {"Object: GJ\x01 7\n1990.5 10 0.1 0.01 I1\n", "x.inp, line 1: a name (Object:) is text"},
      {"Object: \xC2\x85\n1990.5 10 0.1 0.01 I1\n", "x.inp, line 1: a name (Object:) is text"},
      {"Object:\n", "x.inp, line 1: the header key \"Object:\" has no value"},
      // A key's bytes are shown escaped: the message stays one line.
      {"--\xff\x01\n", "x.inp, line 1: the header key \"--\\xFF\\x01\" has no value"},
  };
  for (const auto& c : cases) {
    const StopResult stop = StopOf([&] { ParseInpFile("x.inp", c.text); });
    EXPECT_EQ(stop.status, 65) << c.text;
    EXPECT_NE(stop.message.find(c.problem), std::string::npos) << stop.message;
  }
}

}  // namespace
