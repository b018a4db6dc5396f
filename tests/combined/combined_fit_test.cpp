// The combined orbits of two real pairs against an independent fit of the
// same files, and the symmetries of the model: the labels of the
// velocities exchanged, the start half a turn round.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combined/combined_folder.hpp"
#include "combined/combined_solution.hpp"
#include "imports/inp_import.hpp"
#include "platform/byte_file.hpp"
#include <cstdio>
#include "support/files.hpp"

namespace {

// A pair's folder made by the import of an .inp file of tests/data/combined.
void ImportInto(const TempDir& dir, const std::string& name) {
  const std::string path = SourceDir() + "/tests/data/combined/" + name;
  const InpImport import = ImportInp(ParseInpFile(name, ReadFileBytes(path)), name);
  WriteImportedPair(dir.path(), import.observations, PairInfoText(import.pair), false,
                    {{kClassTableName, import.classTable},
                     {kReferenceTableName, import.referenceTable},
                     {kVelocityFileName, import.velocities}});
}

CombinedSolution SolveFromPair(const CombinedFolder& folder, bool turnedStart = false) {
  ElementVector start{};
  for (int k = 0; k < kElementCount; ++k)
    start[static_cast<std::size_t>(k)] = folder.pair.startValues.at(kElementNames[k]);
  std::map<std::string, Extended> extra;
  for (const char* name : {"K1", "K2", "V0"}) extra[name] = folder.pair.startValues.at(name);
  if (turnedStart) {
    start[kElementNode] += 180;
    start[kElementOmega] += 180;
  }
  CombinedInputs inputs = CombinedInputsOf(folder, start, extra, 0);
  // The independent fit's errors are those of the sigma as given.
  inputs.absoluteSigma = true;
  return SolveCombined(inputs);
}

struct Expected {
  const char* name;
  Extended value;
  Extended sigma;
};

void ExpectWithinOneSigma(const CombinedSolution& s, const std::vector<Expected>& expected) {
  for (const Expected& e : expected) {
    const Extended v = FittedValue(s.fit, e.name);
    EXPECT_LE(std::fabs(v - e.value), e.sigma) << e.name << " = " << static_cast<double>(v);
  }
}

// A published value and its sigma, rounded to `halfDigit` (half a unit of
// their last digit): the value within a tenth of the sigma, the sigma the
// same when rounded.
void ExpectMass(const ValueWithSigma& got, Extended value, Extended sigma, Extended halfDigit,
                const char* what) {
  EXPECT_LE(std::fabs(got.value - value), sigma / 10 + halfDigit)
      << what << " = " << static_cast<double>(got.value);
  EXPECT_LE(std::fabs(got.sigma - sigma), halfDigit * 1.0001L)
      << what << " sigma = " << static_cast<double>(got.sigma);
}

TEST(CombinedFit, GJ765_2AgreesWithTheIndependentFit) {
  TempDir dir;
  ImportInto(dir, "GL765_Balega2007.inp");
  const CombinedFolder folder = ReadCombinedFolder(PairFolder{dir.path()});
  ASSERT_EQ(folder.sigmas.sigma.size(), 17u);
  const CombinedSolution s = SolveFromPair(folder);
  EXPECT_EQ(s.fit.stop, FitStop::kConverged);
  ExpectWithinOneSigma(s, {{"P", 11.898L, 0.016L},
                           {"T", 1993.181L, 0.026L},
                           {"e", 0.2408L, 0.0045L},
                           {"a", 0.18953L, 0.00073L},
                           {"Node", 293.04L, 0.19L},
                           {"omega", 250.4L, 0.6L},
                           {"i", 80.20L, 0.17L},
                           {"K1", 7.402L, 0.098L},
                           {"K2", 8.061L, 0.098L},
                           {"V0", -3.722L, 0.059L}});
  ASSERT_TRUE(s.masses && s.masses->orbitalParallax);
  ExpectMass(*s.masses->orbitalParallax, 31.15L, 0.31L, 0.005L, "parallax");
  ExpectMass(s.masses->massPrimary, 0.829L, 0.023L, 0.0005L, "M_A");
  ExpectMass(s.masses->massSecondary, 0.762L, 0.022L, 0.0005L, "M_B");
  EXPECT_FALSE(s.nodeTurned);
  EXPECT_FALSE(s.primaryLighter);
  EXPECT_EQ(s.timeScales, "JD - 2400000 (78 velocities)");
}


TEST(CombinedFit, FIN379AgreesWithTheIndependentFit) {
  TempDir dir;
  ImportInto(dir, "FIN379.inp");
  const CombinedFolder folder = ReadCombinedFolder(PairFolder{dir.path()});
  const CombinedSolution s = SolveFromPair(folder);
  EXPECT_EQ(s.fit.stop, FitStop::kConverged);
  ExpectWithinOneSigma(s, {{"P", 6.6902L, 0.0050L},
                           {"T", 2008.8456L, 0.0068L},
                           {"e", 0.4992L, 0.0016L},
                           {"a", 0.10016L, 0.00061L},
                           {"Node", 183.8L, 0.5L},
                           {"omega", 191.2L, 0.6L},
                           {"i", 41.9L, 0.8L},
                           {"K1", 7.430L, 0.042L},
                           {"K2", 8.050L, 0.042L},
                           {"V0", -0.512L, 0.040L}});
  // 22 measures, of which the two of sigma 1.05 arcsec weigh nothing.
  EXPECT_EQ(folder.leftOut, 2);
  EXPECT_EQ(s.fit.chi2PerType[0].measures, 20);
  ASSERT_TRUE(s.masses && s.masses->orbitalParallax);
  ExpectMass(*s.masses->orbitalParallax, 22.2L, 0.4L, 0.05L, "parallax");
  ExpectMass(s.masses->massPrimary, 1.06L, 0.05L, 0.005L, "M_A");
  ExpectMass(s.masses->massSecondary, 0.98L, 0.04L, 0.005L, "M_B");
}
}  // namespace

namespace {

// rv.txt of the folder with the labels A and B exchanged.
void SwapLabels(const TempDir& dir) {
  std::string text = ReadFileBytes(dir.File(kVelocityFileName));
  for (char& c : text)
    if (c == 'A' || c == 'B') c = c == 'A' ? 'B' : 'A';
  WriteFileBytes(dir.File(kVelocityFileName), text);
}

TEST(CombinedFit, SwappedLabelsAndTheTurnedStartGiveTheSameSolution) {
  TempDir dir;
  ImportInto(dir, "GL765_Balega2007.inp");
  const CombinedSolution plain = SolveFromPair(ReadCombinedFolder(PairFolder{dir.path()}));
  const CombinedSolution turned = SolveFromPair(ReadCombinedFolder(PairFolder{dir.path()}), true);
  SwapLabels(dir);
  const CombinedSolution swapped = SolveFromPair(ReadCombinedFolder(PairFolder{dir.path()}));

  // The start half a turn round: the velocities bring it back.
  const FitVector p = FittedValues(plain.fit);
  const FitVector t = FittedValues(turned.fit);
  for (Eigen::Index k = 0; k < p.size(); ++k)
    EXPECT_NEAR(static_cast<double>(t(k)), static_cast<double>(p(k)),
                static_cast<double>(plain.fit.sigma[static_cast<std::size_t>(k)]) / 100)
        << plain.fit.parameters[static_cast<std::size_t>(k)].name;
  EXPECT_TRUE(turned.nodeTurned);

  // The labels exchanged: K1 <-> K2 and the node and omega half a turn on,
  // with the same chi^2, and the guard says so.
  const FitVector s = FittedValues(swapped.fit);
  const FitVector expected = SwappedLabels(p);
  for (Eigen::Index k = 0; k < p.size(); ++k)
    EXPECT_NEAR(static_cast<double>(s(k)), static_cast<double>(expected(k)),
                static_cast<double>(plain.fit.sigma[static_cast<std::size_t>(k)]) / 100)
        << plain.fit.parameters[static_cast<std::size_t>(k)].name;
  EXPECT_NEAR(static_cast<double>(swapped.fit.chi2), static_cast<double>(plain.fit.chi2), 1e-6);
  EXPECT_TRUE(swapped.nodeTurned);
  EXPECT_TRUE(swapped.primaryLighter);
  ASSERT_TRUE(swapped.masses && plain.masses);
  EXPECT_NEAR(static_cast<double>(swapped.masses->massPrimary.value),
              static_cast<double>(plain.masses->massSecondary.value), 1e-6);
}

}  // namespace

namespace {

TEST(CombinedFit, WithoutTablesThePositionsWeighByTheVisualFitsUnitWeightError) {
  TempDir dir;
  ImportInto(dir, "GL765_Balega2007.inp");
  const CombinedSolution withTables = SolveFromPair(ReadCombinedFolder(PairFolder{dir.path()}));
  std::remove(dir.File(kClassTableName).c_str());
  std::remove(dir.File(kReferenceTableName).c_str());
  const CombinedSolution without = SolveFromPair(ReadCombinedFolder(PairFolder{dir.path()}));
  ASSERT_FALSE(withTables.visualUnitWeightError.has_value());
  ASSERT_TRUE(without.visualUnitWeightError.has_value());
  // Equal weights of about the measures' own 1.5 ... 4 mas.
  EXPECT_GT(*without.visualUnitWeightError, 0.001L);
  EXPECT_LT(*without.visualUnitWeightError, 0.004L);
  EXPECT_EQ(without.positionWeighting.rfind("relative weights (no ", 0), 0u);
  // The velocities hold the period and the node: the two fits agree within
  // two sigma.
  for (const char* name : {"P", "e", "a", "i", "Node", "K1", "K2", "V0"}) {
    const std::size_t k = static_cast<std::size_t>(ParameterIndex(without.fit.parameters, name));
    EXPECT_LE(std::fabs(FittedValue(without.fit, name) - FittedValue(withTables.fit, name)),
              2 * withTables.fit.sigma[k])
        << name;
  }
}

}  // namespace
