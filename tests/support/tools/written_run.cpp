#include "support/tools/written_run.hpp"

#include "pair/pair_folder.hpp"
#include "pair/pair_measures.hpp"
#include "geometry/motion_from_orbit.hpp"
#include "motion/report.hpp"
#include "platform/byte_file.hpp"
#include "support/angles.hpp"
#include "support/example_folders.hpp"
#include "support/files.hpp"

namespace {

// Code of a measure excluded by a run.
constexpr std::int16_t kExcludedByRun = 3;

}  // namespace

void WriteRunFolder(const std::string& directory, const WrittenRun& run) {
  const std::vector<Measure> measures =
      run.noise > 0 ? NoisyMeasures(run.orbit, run.epochs, run.noise, run.seed)
                    : SyntheticMeasures(run.orbit, run.epochs);
  WriteFileBytes(directory + "/input.txt", AsObservationFile(measures));

  // The measures exactly as a run reads them, epochs relative to their mean.
  PairMeasures read = ReadPairMeasures(PairFolder{directory});
  ObservationSet& set = *read.set;
  for (const int k : run.excluded) set.obsExcluded[k + 1] = kExcludedByRun;
  CampbellElements elements;
  elements.e = run.orbit.e;
  elements.T = run.orbit.T - set.epochOrigin;
  elements.P = run.orbit.P;
  elements.a = run.orbit.a;
  // The system holds the supplement of the usual inclination.
  elements.incl = Radians(180 - run.orbit.i);
  elements.node = Radians(run.orbit.node);
  elements.omega = Radians(run.orbit.omega);
  const ApparentMotion motion = ApparentMotionFromOrbit(elements, 0, 1);
  ByteWriter report(directory + "/output.txt");
  WriteReport(report, elements, motion, set);
  // The two empty lines with which a run ends its report.
  report.WriteLine();
  report.WriteLine();
  report.Close();
}

void WriteFigureFolder(const std::string& name, const std::string& directory) {
  WrittenRun run;
  if (name == "three-in-use") {
    run.orbit = {8, 2000, 0.3L, 1, 40, 30, 20};
    run.epochs = EvenEpochs(1995, 2005, 5);
    run.excluded = {1, 3};
    WriteRunFolder(directory, run);
    return;
  }
  if (name != "eccentric") {
    CopyExampleFolder(name, directory, true);
    return;
  }
  run.orbit = {30, 2010.4L, 0.95L, 0.8L, 63, 71, 215};
  // Most measures far from periastron, as a real pair's are, and a few
  // passing it.
  run.epochs = EvenEpochs(1992, 2008, 12);
  for (const Extended t : {2009.9L, 2010.1L, 2010.3L, 2010.45L, 2010.6L, 2011.0L, 2013.0L})
    run.epochs.push_back(t);
  run.noise = 0.004L;
  run.seed = 95;
  run.excluded = {3};
  WriteRunFolder(directory, run);
}
