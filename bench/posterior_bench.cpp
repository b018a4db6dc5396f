// The posterior sampler on the pairs of examples/ with their kept reports:
// 100,000 samples (after 1000 steps of burn-in per walker, 32 walkers) on
// one thread for each example, and the bundled pair gj765.2 on 1, 2, 4 and 8
// threads. The counter "samples_per_s" is the stored samples per second of
// wall time; divided by the threads it is the rate per core. The cost of
// one evaluation of the posterior density is timed on its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "errors/element_errors.hpp"
#include "pair/finished_run.hpp"
#include "posterior/orbit_posterior.hpp"
#include "posterior/posterior_likelihood.hpp"
#include "posterior/run_posterior.hpp"

namespace {

namespace fs = std::filesystem;

// A pair's folder with the example's input.txt (and weight tables) and its
// kept report, under the system's temporary directory.
PairFolder ExampleFolder(const std::string& name) {
  const fs::path source = fs::path(ORBIT_SOURCE_DIR) / "examples" / name;
  const fs::path folder = fs::temp_directory_path() / ("orbit-posterior-bench-" + name);
  fs::create_directories(folder);
  for (const char* file : {"input.txt", "vesa3.res", "ref10.res"})
    if (fs::exists(source / file))
      fs::copy_file(source / file, folder / file, fs::copy_options::overwrite_existing);
  fs::copy_file(fs::path(ORBIT_SOURCE_DIR) / "tests" / "golden" / name / "output.txt",
                folder / "output.txt", fs::copy_options::overwrite_existing);
  return PairFolder{folder.string()};
}

void BM_Posterior(benchmark::State& state, const std::string& name) {
  const PairRun run = ReadFinishedRun(ExampleFolder(name));
  const ElementErrors errors = ComputeElementErrors(run);
  PosteriorOptions options;
  options.samples = 100000;
  options.threads = static_cast<int>(state.range(0));
  double acceptance = 0;
  for (auto _ : state) {
    const PosteriorResult result = PosteriorAt(*run.measures.set, errors, options);
    acceptance = result.acceptance;
    benchmark::DoNotOptimize(result.elements);
  }
  state.counters["samples_per_s"] = benchmark::Counter(
      static_cast<double>(options.samples) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["acceptance"] = acceptance;
}

void BM_LogDensity(benchmark::State& state) {
  const PairRun run = ReadFinishedRun(ExampleFolder("gj765.2"));
  const ElementErrors errors = ComputeElementErrors(run);
  OrbitPosterior posterior{PosteriorPriors{}};
  posterior.AddTerm(std::make_shared<MeasuresLikelihood>(*run.measures.set));
  ParameterVector u = ParametersOfElements(errors.values, run.measures.set->epochOrigin);
  for (auto _ : state) {
    u[kParameterLogP] += 1e-12L;
    benchmark::DoNotOptimize(posterior.LogDensityAt(u));
  }
}

}  // namespace

BENCHMARK(BM_LogDensity);
BENCHMARK_CAPTURE(BM_Posterior, gj765_2, std::string("gj765.2"))
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Posterior, synthetic_exact, std::string("synthetic-exact"))
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Posterior, synthetic_noisy, std::string("synthetic-noisy"))
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Posterior, synthetic_outliers, std::string("synthetic-outliers"))
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Posterior, synthetic_retrograde, std::string("synthetic-retrograde"))
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Posterior, synthetic_thinned, std::string("synthetic-thinned"))
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Posterior, synthetic_weights, std::string("synthetic-weights"))
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
