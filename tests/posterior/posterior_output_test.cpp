// The outputs of the posterior: the command's listing and JSON, the CSV of
// the samples and the file saved in the pair's folder, read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "pair/finished_run.hpp"
#include "posterior/posterior_file.hpp"
#include "posterior/posterior_json.hpp"
#include "posterior/posterior_samples_csv.hpp"
#include "posterior/run_posterior.hpp"
#include "support/example_folders.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"

namespace {

TEST(PosteriorOutput, JsonHasTheKeysOfEveryElementAndOfTheChain) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  // Must be written before the command runs, since the mass sum checked below exists only through
  // this parallax.
  WriteFileBytes(dir.File("pair.txt"), "parallax = 67.2 +- 0.9\n");
  const ProgramResult result =
      RunOrbitTools({"posterior", "--json", "--samples", "3200", "--burn", "200", "--threads", "2",
                     "--samples-out", "samples.csv", "--thin", "4"},
                    dir.path());
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const auto json = nlohmann::json::parse(result.out);
  for (const char* name : {"P", "T", "e", "a", "i", "Node", "omega"}) {
    const auto& e = json.at("elements").at(name);
    for (const char* key : {"median", "p16", "p84", "p2_5", "p97_5", "maximum_posterior"})
      EXPECT_TRUE(e.at(key).is_number()) << name << " " << key;
    EXPECT_TRUE(json.at("chain").at("autocorrelation_time").at(name).is_number()) << name;
  }
  const auto& chain = json.at("chain");
  // The chain reports the samples drawn, 3200, and not the 800 that --thin 4 leaves in the files.
  // No --walkers is given, so 32 is the default.
  EXPECT_EQ(chain.at("samples"), 3200);
  EXPECT_EQ(chain.at("walkers"), 32);
  for (const char* key : {"effective_samples", "acceptance", "seconds"})
    EXPECT_TRUE(chain.at(key).is_number()) << key;
  // The parallax of pair.txt gives the mass sum, (0.1889 / 0.0672)^3 / 11.968^2
  // = 0.155 solar masses, known to about 4 % through the parallax's error.
  const auto& mass = json.at("mass_sum");
  ASSERT_TRUE(mass.is_object());
  // The mass goes as the inverse cube of the parallax, so 0.9 / 67.2 = 1.3 % becomes 4 %, about
  // 0.006. The median has to lie within 0.01, a little more than one such error.
  EXPECT_NEAR(mass.at("median").get<double>(), 0.155, 0.01);
  EXPECT_EQ(mass.at("parallax"), 67.2);
  // Every fourth of the 3200 samples, with the mass column.
  const std::string csv = ReadFileBytes(dir.File("samples.csv"));
  // rfind with position 0 can match only at the start of the text, so this tests that the header
  // is the first line.
  EXPECT_EQ(csv.rfind("P,T,e,a,i,Node,omega,mass\n", 0), 0u);
  // 3200 / 4 = 800 rows and the header make 801 line ends, the last row's included.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 801);
  // Saved for the page, and of this run.
  const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
  // ReadSavedPosterior accepts the file only if it belongs to the run it is given, so the run is
  // read from the same folder.
  const SavedPosterior saved = ReadSavedPosterior(run);
  ASSERT_TRUE(saved.posterior) << saved.problem;
  EXPECT_EQ(saved.posterior->draws.size(), 800u);
  // Compared exactly, not nearly: the median must survive the way through the file to the last bit
  // of a double. The cast brings the Extended value to the precision that JSON carries.
  EXPECT_EQ(static_cast<double>(saved.posterior->elements[0].median),
            json.at("elements").at("P").at("median").get<double>());
}

TEST(PosteriorOutput, WithRvTxtTheCommandSamplesTheCombinedOrbitFromTheRun) {
  TempDir dir;
  const std::string inp = SourceDir() + "/tests/data/combined/GL765_Balega2007.inp";
  // The order matters: the import fills the folder, orbit makes the finished run from it, and
  // posterior starts from that run.
  ASSERT_EQ(RunOrbitTools({"import", "inp", inp, "-o", "."}, dir.path()).exitStatus, 0);
  ASSERT_EQ(RunOrbit(dir.path()).exitStatus, 0);
  const ProgramResult result =
      RunOrbitTools({"posterior", "--json", "--samples", "3200", "--burn", "200", "--threads", "2",
                     "--rv-floor", "0.1", "--samples-out", "samples.csv", "--thin", "4"},
                    dir.path());
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const auto json = nlohmann::json::parse(result.out);
  // The semi-amplitudes and V0 of `combine` (7.40, 8.06, -3.72 km/s), the
  // orbital parallax (31.15 mas) and the masses (0.83, 0.76 solar masses).
  const struct {
    const char* name;
    double value;
    double within;
  } expected[] = {{"K1", 7.40, 0.3},         {"K2", 8.06, 0.3},
                  {"V0", -3.72, 0.2},        {"parallax", 31.15, 1},
                  {"mass_primary", 0.83, 0.07}, {"mass_secondary", 0.76, 0.07}};
  // The medians are held to wide tolerances, since a chain of 3200 samples has noticeable Monte
  // Carlo error and the combined fit's values are only rounded references.
  for (const auto& e : expected)
    EXPECT_NEAR(json.at("elements").at(e.name).at("median").get<double>(), e.value, e.within)
        << e.name;
  // The sum of the two masses above, 0.83 + 0.76 = 1.59.
  EXPECT_NEAR(json.at("mass_sum").at("median").get<double>(), 1.59, 0.12);
  EXPECT_EQ(json.at("velocities").at("rv_floor"), 0.1);
  const std::string csv = ReadFileBytes(dir.File("samples.csv"));
  // The first eight columns are those of a posterior from positions alone with a mass; the
  // velocity quantities are appended after them, so a reader that goes by position keeps working.
  EXPECT_EQ(csv.rfind("P,T,e,a,i,Node,omega,mass,K1,K2,V0,parallax,mass_primary,"
                      "mass_secondary\n",
                      0),
            0u);
  // The page reads the saved posterior back, velocities and all.
  const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
  const SavedPosterior saved = ReadSavedPosterior(run);
  ASSERT_TRUE(saved.posterior) << saved.problem;
  ASSERT_TRUE(saved.posterior->combined);
  EXPECT_EQ(saved.posterior->draws.size(), 800u);
}

TEST(PosteriorOutput, SavedPosteriorOfAnotherRunIsStaleAndABrokenOneNamed) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
  // With no file saved there is neither a posterior nor a problem. A caller can thus tell "never
  // sampled" from a stale or broken file, which leaves the posterior empty too but fills the
  // problem.
  EXPECT_FALSE(ReadSavedPosterior(run).posterior);
  EXPECT_EQ(ReadSavedPosterior(run).problem, "");
  PosteriorOptions options;
  // A chain this short says nothing about the orbit; only the saving and the matching with the run
  // are tested.
  options.samples = 640;
  options.burn = 10;
  options.threads = 1;
  PosteriorResult result = PosteriorOfRun(run, options);
  result.reference[kElementP] += 1e-6L;  // as if the run had been made again
  SavePosterior(run.folder, result, 1);
  // The run itself is unchanged; only the elements stored with the posterior differ, by 1e-6 in P,
  // and that is enough to call it stale.
  const SavedPosterior stale = ReadSavedPosterior(run);
  EXPECT_FALSE(stale.posterior);
  EXPECT_NE(stale.problem.find("belongs to an earlier run"), std::string::npos) << stale.problem;
  // This is valid JSON of the wrong shape: elements is a number and not an object. Such a file
  // must end in a named problem just as unparsable text would, and not in an exception out of the
  // reader.
  WriteFileBytes(dir.File("posterior.json"), "{\"elements\": 3}");
  const SavedPosterior broken = ReadSavedPosterior(run);
  EXPECT_FALSE(broken.posterior);
  EXPECT_NE(broken.problem.find("posterior.json cannot be read"), std::string::npos)
      << broken.problem;
}

TEST(PosteriorOutput, BadPriorsAndWalkersAreRefused) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // Each case breaks one rule: a mass prior without its error, a mass prior in a folder that
  // supplies no parallax, an odd number of walkers, and an even number below 14, which is twice
  // the seven elements. All are errors of usage with status 64.
  const Case cases[] = {
      {{"posterior", "--prior", "mass=1"}, 64, "mass=MSUN+-ERR"},
      {{"posterior", "--prior", "mass=1+-0.1", "--samples", "64"},
       64,
       "a prior on the mass sum needs a parallax"},
      {{"posterior", "--walkers", "13", "--samples", "64"}, 64, "the walkers must be an even"},
      {{"posterior", "--walkers", "10", "--samples", "64"}, 64, "at least 14"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = RunOrbitTools(c.args, dir.path());
    EXPECT_EQ(r.exitStatus, c.status) << c.args.back() << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
