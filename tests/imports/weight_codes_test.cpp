// The codes an import gives its measures and the weight tables it writes:
// one code per reference and sigma, marks for a reference's further
// sigmas, codes that input.txt reads back, and the technique table.
#include "imports/weight_codes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imports/measure_sigma.hpp"
#include "imports/technique_sigma.hpp"
#include "support/run_stop.hpp"

namespace {

// Checks the way from a measure's error or technique to its sigma, and from reference and sigma to
// an 8-character code and the text of two weight tables. GiveMeasureSigma prefers errors stated
// with the measure and otherwise looks the technique up in a table; AssignWeightCodes then writes
// a code into each measure and returns the tables. Codes depend on the sigmas, so these must be
// set first, and Coded sets them by hand to test the second step alone. Input that fits no rule is
// expected to stop with status 65.
ImportedMeasure Coded(const std::string& reference, Extended sigma, SigmaSource source,
                      long line) {
  ImportedMeasure m;
  m.line = line;
  m.reference = reference;
  m.sigma = sigma;
  m.sigmaSource = source;
  m.sigmaBasis = source == SigmaSource::kStated ? "stated" : "technique";
  return m;
}

TEST(WeightCodes, OneCodePerReferenceAndSigma) {
  // Not const, since AssignWeightCodes writes the codes into these measures.
  std::vector<ImportedMeasure> measures = {
      Coded("Hei1987", 0.005L, SigmaSource::kTechnique, 1),
      Coded("Hei1987", 0.012L, SigmaSource::kStated, 2),
      Coded("Hei19872", 0.1L, SigmaSource::kTechnique, 3),  // takes the first mark's place
      Coded("Hei1987", 0.005L, SigmaSource::kTechnique, 4),
      Coded("Hei1987", 0.0123L, SigmaSource::kStated, 5),  // 0.012 to two digits: line 2's code
      Coded("Hu 1999", 0.1L, SigmaSource::kTechnique, 6),  // a blank inside
      Coded("", 0.1L, SigmaSource::kTechnique, 7),
      Coded("2019", 0.1L, SigmaSource::kTechnique, 8),  // input.txt would read a number
      Coded("#12", 0.1L, SigmaSource::kTechnique, 9),   // or a remark
      Coded("allmal", 0.1L, SigmaSource::kTechnique, 10),  // or a class line
      Coded("Tokovinin2015", 0.005L, SigmaSource::kTechnique, 11),
      Coded("Tokovinin2016", 0.005L, SigmaSource::kTechnique, 12),  // the same 8 characters
  };
  const ImportWeightTables t = AssignWeightCodes(measures, {"0.1", "0.005"});
  // Short references are filled up with "_" to 8 characters. The second sigma of Hei1987 would get
  // the mark 2, but Hei19872 is a reference of its own, though it comes later, so the mark becomes
  // 3. Where all 8 places are taken the mark replaces the last one, as in "Tokovin2". An "R" goes
  // in front of what input.txt would take for something else.
  const char* const kCodes[] = {"Hei1987_", "Hei19873", "Hei19872", "Hei1987_",
                                "Hei19873", "Hu_1999_", "NOREF___", "R2019___",
                                "R#12____", "Rallmal_", "Tokovini", "Tokovin2"};
  ASSERT_EQ(measures.size(), std::size(kCodes));
  for (std::size_t k = 0; k < measures.size(); ++k)
    EXPECT_EQ(measures[k].code, kCodes[k]) << measures[k].reference;
  EXPECT_EQ(CodeToken("Hei1987_"), "Hei1987");
  // Takes off the filling "_", except where nothing else would remain.
  EXPECT_EQ(CodeToken("________"), "________");
  EXPECT_NE(t.classTable.find("allmal 1 0 0 0.1 "), std::string::npos);
  // A class's number is its place in the list given, so 0.005 is class 2. The leading newline ties
  // the match to the start of a line.
  EXPECT_NE(t.classTable.find("\nallmal 2 0 0 0.005\n"), std::string::npos);
  // A stated sigma need not be one of the classes and gets its own line in the class table. 0.012
  // and 0.0123 share it, being equal to two digits, hence 2 measures.
  EXPECT_NE(t.classTable.find("\nHei19873 2 0 0.012  Hei1987: stated, 2 measures\n"),
            std::string::npos)
      << t.classTable;
  EXPECT_EQ(t.referenceTable.rfind("Hei1987_ 2  Hei1987: technique, sigma 0.005, 2 measures\n", 0),
            0u)
      << t.referenceTable;
}

TEST(WeightCodes, ATechniqueSigmaOfNoClassStops) {
  // A technique's sigma, unlike a stated one, must be among the classes passed in; 0.02 is not in
  // {"0.1"}.
  std::vector<ImportedMeasure> measures = {Coded("A", 0.02L, SigmaSource::kTechnique, 1)};
  EXPECT_EQ(StopOf([&] { AssignWeightCodes(measures, {"0.1"}); }).status, 65);
}

TEST(TechniqueSigma, TheDefaultTableAndItsMatches) {
  const TechniqueSigmaTable& table = DefaultTechniqueSigmas();
  const std::pair<const char*, const char*> kCases[] = {
      {"Ma", "0.1"},   {"Mb", "0.1"},  {"S", "0.005"}, {"Su", "0.005"}, {"Sc", "0.005"},
      {"A", "0.005"},  {"Hg", "0.001"}, {"Ht", "0.01"}, {"Hh", "0.01"},  {"C", "0.05"},
      {"Pa", "0.05"},  {"I", "0.001"}, {"V", "0.1"},   {"Xq", "0.1"},   {"", "0.1"}};
  for (const auto& [code, sigma] : kCases) {
    const TechniqueSigma* entry = SigmaOfTechnique(table, code);
    // The default table has an entry even for the unknown "Xq" and for an empty code. ASSERT,
    // because the pointer is used next.
    ASSERT_NE(entry, nullptr) << code;
    EXPECT_EQ(entry->sigmaText, sigma) << code;
  }
  // Each sigma appears once however many techniques share it, the largest first.
  EXPECT_EQ(ClassesOfTechniques(table),
            (AccuracyClasses{"0.1", "0.05", "0.01", "0.005", "0.001"}));
}

TEST(TechniqueSigma, AUsersTable) {
  const TechniqueSigmaTable t =
      ParseTechniqueSigmaTable("mine.txt", "# mine\nS* 0.003 speckle, 4 m\nSu 0.008\n\n");
  // The entry for exactly "Su" wins although "S*" stands before it and matches too.
  EXPECT_EQ(SigmaOfTechnique(t, "Su")->sigmaText, "0.008");
  EXPECT_EQ(SigmaOfTechnique(t, "Sc")->remark, "speckle, 4 m");
  // A user's table has no default entry added to it, so a code it does not cover gives a null
  // pointer.
  EXPECT_EQ(SigmaOfTechnique(t, "Ma"), nullptr);
  const std::pair<const char*, const char*> kRefused[] = {
      {"S* 0\n", "mine.txt, line 1: a line holds a technique code and its sigma"},
      {"S*\n", "mine.txt, line 1: a line holds a technique code and its sigma"},
      {"S*x 0.1\n", "mine.txt, line 1: the technique \"S*x\" is no code"},
      {"S 0.1\nS 0.2\n", "mine.txt, line 2: the technique \"S\" stands on line 1 already"},
      {"# nothing\n", "mine.txt: no technique with its sigma"},
  };
  for (const auto& [text, message] : kRefused) {
    const StopResult stop = StopOf([&] { ParseTechniqueSigmaTable("mine.txt", text); });
    EXPECT_EQ(stop.status, 65) << text;
    EXPECT_NE(stop.message.find(message), std::string::npos) << stop.message;
  }
}

TEST(MeasureSigma, StatedOrTheTechniques) {
  EXPECT_FALSE(StatedSigma(1.5L, std::nullopt, std::nullopt));
  // Errors of 0 count as not stated; otherwise the measure would get a sigma of 0.
  EXPECT_FALSE(StatedSigma(1.5L, 0, 0));
  EXPECT_NEAR(static_cast<double>(*StatedSigma(1.5L, 0.01L, std::nullopt)), 0.01, 1e-15);
  // 0.5 degrees at 1.55 arcsec is 0.0135 arcsec, above the rho error.
  EXPECT_NEAR(static_cast<double>(*StatedSigma(1.55L, 0.01L, 0.5L)), 0.013526, 1e-6);
  // The larger of the two errors is taken, theta's being turned into arcseconds at the given rho.
  // With a theta error of 0 the rho error alone remains.
  EXPECT_NEAR(static_cast<double>(*StatedSigma(1.58405L, 0.00002L, 0)), 0.00002, 1e-15);
  const std::pair<Extended, const char*> kTexts[] = {
      {0.0135L, "0.014"}, {0.1L, "0.1"}, {0.00002L, "0.00002"}, {0.0556L, "0.056"}, {2.5L, "2.5"}};
  // Two significant digits, without trailing zeros and without an exponent: 0.0135 becomes "0.014"
  // and 0.00002 stays "0.00002".
  for (const auto& [sigma, text] : kTexts) EXPECT_EQ(SigmaText(sigma), text);

  ImportedMeasure m;
  m.rho = "1.55";
  m.rhoValue = 1.55L;
  m.technique = "Su";
  GiveMeasureSigma(m, "f.txt", "", "", DefaultTechniqueSigmas());
  EXPECT_EQ(m.sigmaSource, SigmaSource::kTechnique);
  EXPECT_EQ(m.sigmaBasis, "technique Su (speckle interferometry)");
  // A second call on the same measure replaces the source and basis set by the first. The basis
  // names the error that decided: 0.5 degrees at 1.55 is about 0.0135, more than the 0.01 of rho.
  GiveMeasureSigma(m, "f.txt", "0.01", "0.5", DefaultTechniqueSigmas());
  EXPECT_EQ(m.sigmaSource, SigmaSource::kStated);
  EXPECT_EQ(m.sigmaBasis, "error of theta 0.5 deg at rho 1.55");
}

}  // namespace
