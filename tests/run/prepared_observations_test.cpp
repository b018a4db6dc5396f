// The observations orbit-tools reads without touching the files must be the
// ones a run prepares: the run's own rewrite of input.txt on disk and its
// dispatcher against the rewrite in memory and PrepareObservations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "observations/normalised_text.hpp"
#include "observations/observation_preparation.hpp"
#include "platform/console.hpp"
#include "run/driver.hpp"
#include "run/input_normaliser.hpp"
#include "support/example_folders.hpp"
#include "support/files.hpp"
#include "support/recording_console.hpp"

namespace {

// The set a run prepares in `directory` (which the dispatcher works in).
std::unique_ptr<ObservationSet> PreparedByRun(const std::string& directory) {
  // The working directory belongs to the whole process, so it is kept here and restored before
  // returning; otherwise later relative paths would resolve in a temporary folder. The checks are
  // EXPECT because ASSERT cannot stand in a function that returns a value.
  char previous[4096];
  EXPECT_NE(getcwd(previous, sizeof previous), nullptr);
  EXPECT_EQ(chdir(directory.c_str()), 0);
  RunState run;
  run.observations = std::make_unique<ObservationSet>();
  run.work = std::make_unique<WorkAreas>();
  RecordingConsole console{true};
  {
    ConsoleScope scope(console);
    // The rewrite on disk comes first, so that PreparePair works on the normalised file. Both
    // names are relative and depend on the chdir above.
    NormaliseInputFile("input.txt");
    PreparePair(run, "input.txt");
  }
  EXPECT_EQ(chdir(previous), 0);
  // A member is not moved implicitly on return, and a unique_ptr cannot be copied.
  return std::move(run.observations);
}

void ExpectSameSet(const ObservationSet& want, const ObservationSet& got, const std::string& what) {
  // A differing count leaves this helper at once, so sets of unequal length are not compared
  // element by element; the caller carries on.
  ASSERT_EQ(want.obsCount, got.obsCount) << what;
  EXPECT_EQ(want.epochOrigin, got.epochOrigin) << what;
  // Below this count the preparation reports the set as unweighted, so the weights are not
  // compared.
  const bool weighted = want.obsCount >= kFewestObservationsForOrbit;
  // Places count from 1, and the second bound keeps the index within kMaxStored whatever the
  // count.
  for (long i = 1; i <= want.obsCount && i <= kMaxStored; ++i) {
    EXPECT_EQ(want.obsEpoch[i], got.obsEpoch[i]) << what << " " << i;
    EXPECT_EQ(want.obsTheta[i], got.obsTheta[i]) << what << " " << i;
    EXPECT_EQ(want.obsRho[i], got.obsRho[i]) << what << " " << i;
    EXPECT_EQ(want.obsRhoSinTheta[i], got.obsRhoSinTheta[i]) << what << " " << i;
    EXPECT_EQ(want.obsRhoCosTheta[i], got.obsRhoCosTheta[i]) << what << " " << i;
    EXPECT_EQ(want.obsRef[i], got.obsRef[i]) << what << " " << i;
    if (weighted) {
      EXPECT_EQ(want.obsWeight[i], got.obsWeight[i]) << what << " " << i;
    }
  }
}

void ExpectAgreement(const std::string& what, const TempDir& dir) {
  // The in-memory side reads the bytes as they are before any rewrite.
  ObservationText text{dir.File("input.txt"),
                       NormaliseObservationText(ReadFileBytes(dir.File("input.txt")))};
  auto set = std::make_unique<ObservationSet>();
  auto work = std::make_unique<ObsArray<Extended>>();
  const ObservationPreparation done =
      PrepareObservations(*set, *work, text, dir.File("vesa3.res"), dir.File("ref10.res"));
  const std::unique_ptr<ObservationSet> byRun = PreparedByRun(dir.path());
  ExpectSameSet(*byRun, *set, what);
  EXPECT_EQ(done.weighted, byRun->obsCount >= kFewestObservationsForOrbit) << what;
}

TEST(PreparedObservations, EveryExampleAsTheRunPreparesIt) {
  for (const std::string& name : ExampleFolderNames()) {
    // Each example gets a fresh copy, because the run rewrites input.txt in place.
    TempDir dir;
    CopyExampleFolder(name, dir.path(), false);
    ExpectAgreement(name, dir);
  }
}

TEST(PreparedObservations, ShortLinesOldLineEndsAndFewMeasures) {
  // In turn: lines that lack a field, bare carriage returns with text after a Ctrl-Z byte, two
  // measures only, and an empty file. No expected values are given; the two preparations need only
  // agree.
  const char* const kTexts[] = {
      "1998.5 10 0.5\n1999.5 20\n0.6 7 7\n2000.5 30 0.7\n2001.5 40 0.8\n\n",
      "1998.5 10 0.5\r2001.5 40 0.8\r2002.5 41 0.81\r2003.5 42 0.82\x1a junk",
      "1998.5 10 0.5\n1999.5 20 0.6\n",
      "",
  };
  for (const char* bytes : kTexts) {
    TempDir dir;
    WriteFileBytes(dir.File("input.txt"), bytes);
    ExpectAgreement(bytes, dir);
  }
}

TEST(PreparedObservations, ThinningReportsItsGroupSize) {
  std::string bytes;
  // The first field runs from 1900 to 1900 + 1497 * 0.05 = 1974.85; the other two stay constant.
  for (int i = 0; i < 1498; ++i) bytes += std::to_string(1900 + i * 0.05) + " 10 0.5\n";
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), bytes);
  ObservationText text{"input.txt", NormaliseObservationText(bytes)};
  auto set = std::make_unique<ObservationSet>();
  auto work = std::make_unique<ObsArray<Extended>>();
  const ObservationPreparation done =
      PrepareObservations(*set, *work, text, dir.File("vesa3.res"), dir.File("ref10.res"));
  EXPECT_EQ(done.linesRead, 1498);
  EXPECT_EQ(done.groupSize, 4);  // 374 full groups and one of 2
  EXPECT_EQ(set->obsCount, 375);
  // The checks above used memory alone; here the same bytes go through the run from disk, which
  // must thin them alike.
  ExpectAgreement("1498 lines", dir);
}

}  // namespace
