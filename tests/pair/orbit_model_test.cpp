#include "pair/orbit_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pair/finished_run.hpp"
#include "pair/residuals.hpp"
#include "platform/number_format.hpp"
#include "support/example_folders.hpp"
#include "support/extended_expect.hpp"
#include "support/files.hpp"

namespace {

// A value as the report prints it, without the field's leading blanks.
std::string Printed(Extended v, int width, int decimals) {
  const std::string field = FormatFixed(v, width, decimals);
  return field.substr(field.find_first_not_of(' '));
}

// The blank-separated fields of line n (from 1) of a text.
std::vector<std::string> FieldsOfLine(const std::string& text, long n) {
  std::size_t start = 0;
  for (long k = 1; k < n; ++k) start = text.find('\n', start) + 1;
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t k = start; k < text.size() && text[k] != '\n'; ++k) {
    if (text[k] != ' ') {
      field += text[k];
    } else if (!field.empty()) {
      fields.push_back(field);
      field.clear();
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

// Every example's kept report against the model of its own elements: the
// computed positions, the residuals and both root mean squares, to the
// digits the report prints.
TEST(OrbitModel, ReproducesEveryKeptReport) {
  for (const std::string& name : ExampleFolderNames()) {
    TempDir dir;
    CopyExampleFolder(name, dir.path(), true);
    const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
    const Report& report = *run.report;
    const std::string bytes = ReadFileBytes(dir.File("output.txt"));
    const ObservationSet& set = *run.measures.set;
    const ResidualSet residuals = ComputeResiduals(*run.model, set);
    ASSERT_EQ(residuals.measures.size(), static_cast<std::size_t>(set.obsCount)) << name;
    EXPECT_EQ(Printed(*residuals.rms, 22, 15), FieldsOfLine(bytes, 19).at(1)) << name;
    EXPECT_EQ(Printed(residuals.rmsAll, 22, 15), FieldsOfLine(bytes, 22).at(2)) << name;

    // The measures in use in index order are the lines of the first table,
    // the excluded ones those of the second.
    std::size_t nextExcluded = 0;
    std::size_t nextInUse = 0;
    long checked = 0;
    for (const MeasureResidual& r : residuals.measures) {
      const ReportedMeasure& line =
          r.inUse ? report.inUse.at(nextInUse++) : report.excluded.at(nextExcluded++);
      const std::string where = name + ", line " + std::to_string(line.line);
      const std::vector<std::string> printed = FieldsOfLine(bytes, line.line);
      ASSERT_GE(printed.size(), 9u) << where;
      const Extended epoch = set.obsEpoch[r.index] + set.epochOrigin;
      EXPECT_EQ(Printed(epoch, 10, 5), printed[0]) << where;
      EXPECT_EQ(Printed(r.residual.model.rho, 12, 7), printed[3]) << where;
      EXPECT_EQ(Printed(r.residual.model.theta, 12, 7), printed[4]) << where;
      EXPECT_EQ(Printed(r.residual.dRho, 12, 7), printed[5]) << where;
      EXPECT_EQ(Printed(r.residual.dTheta, 12, 7), printed[6]) << where;
      // The same position from the calendar epoch.
      const SkyPosition at = PositionAtEpoch(*run.model, epoch);
      EXPECT_EXT_NEAR(r.residual.model.rho, at.rho, 1e-15L) << where;
      EXPECT_EXT_NEAR(r.residual.model.theta, at.theta, 1e-12L) << where;
      ++checked;
    }
    EXPECT_EQ(checked, set.obsCount) << name;
    EXPECT_EQ(nextExcluded, report.excluded.size()) << name;
  }
}

TEST(OrbitModel, TheWeightedResidualsAreThoseOfRms) {
  TempDir dir;
  CopyExampleFolder("synthetic-outliers", dir.path(), true);
  PairRun run = ReadFinishedRun(PairFolder{dir.path()});
  ObservationSet& set = *run.measures.set;
  const ResidualSet residuals = ComputeResiduals(*run.model, set);
  const std::vector<Extended> r = WeightedResidualVector(residuals);
  ASSERT_EQ(r.size(), 2u * static_cast<std::size_t>(residuals.inUseCount));
  EXPECT_EQ(residuals.inUseCount, set.obsCount - 2);  // two outliers excluded
  Extended sum = 0;
  for (Extended x : r) sum += x * x;
  EXPECT_EXT_REL_NEAR(*residuals.rms, std::sqrt(sum / static_cast<Extended>(r.size())), 1e-17L);

  // RMS takes the weights scaled to a mean of 1, RMS of all as they are.
  for (long i = 1; i <= set.obsCount; ++i) set.obsWeight[i] = 10 * set.obsWeight[i];
  const ResidualSet scaled = ComputeResiduals(*run.model, set);
  EXPECT_EXT_REL_NEAR(*residuals.rms, *scaled.rms, 1e-17L);
  EXPECT_EXT_REL_NEAR(10 * residuals.rmsAll, scaled.rmsAll, 1e-17L);
  EXPECT_EXT_REL_NEAR(residuals.k / 10, scaled.k, 1e-18L);

  // No measure in use: no RMS, and nothing in the residual vector.
  for (long i = 1; i <= set.obsCount; ++i) set.obsExcluded[i] = 3;
  const ResidualSet none = ComputeResiduals(*run.model, set);
  EXPECT_FALSE(none.rms.has_value());
  EXPECT_EQ(none.k, 0);
  EXPECT_TRUE(WeightedResidualVector(none).empty());
  EXPECT_EQ(none.rmsAll, scaled.rmsAll);
}

// A circular orbit seen face on, by hand: a = 1", P = 10 yr, T = 2000,
// node and omega 0, i = 0 (direct, position angle increasing). Periastron
// lies at the node, due north; a quarter period later the companion is due
// east.
TEST(OrbitModel, AFaceOnCircleByHand) {
  ReportElements e;
  e.a = 1;
  e.e = 0;
  e.T = 2000;
  e.P = 10;
  const OrbitModel model = MakeOrbitModel(e, 1990);
  EXPECT_EQ(model.record.T, 10);
  const struct {
    Extended epoch;
    Extended theta;
  } kCases[] = {{2000, 0}, {2002.5L, 90}, {2005, 180}, {2007.5L, 270}, {1998.75L, 315}};
  for (const auto& c : kCases) {
    const SkyPosition p = PositionAtEpoch(model, c.epoch);
    EXPECT_EXT_NEAR(1, p.rho, 1e-17L) << Digits21(c.epoch);
    EXPECT_EXT_NEAR(c.theta, p.theta, 1e-14L) << Digits21(c.epoch);
  }
  // i = 180: the same circle run backwards.
  e.i = 180;
  EXPECT_EXT_NEAR(270, PositionAtEpoch(MakeOrbitModel(e, 1990), 2002.5L).theta, 1e-14L);
}

TEST(OrbitModel, ElementsRoundTrip) {
  ReportElements e;
  e.a = 0.188976143068689L;
  e.e = 0.234435063886802L;
  e.T = 2005.040999945364630L;
  e.P = 11.967590935547123L;
  e.omega = 68.889807704602639L;
  e.node = 112.935430571060139L;
  for (Extended i : {80.090195289233788L, 0.0L, 179.5L}) {
    e.i = i;
    const ReportElements back = ElementsOfModel(MakeOrbitModel(e, 2000.264647058823530L));
    EXPECT_EQ(back.a, e.a);
    EXPECT_EQ(back.e, e.e);
    EXPECT_EXT_NEAR(e.T, back.T, 1e-15L);
    EXPECT_EQ(back.P, e.P);
    EXPECT_EXT_NEAR(e.omega, back.omega, 1e-16L);
    EXPECT_EXT_NEAR(e.node, back.node, 1e-16L);
    EXPECT_EXT_NEAR(e.i, back.i, 1e-16L);
  }
}

}  // namespace
