/*
 * Estimates the errors of an orbit by refitting synthetic data sets. RunMonteCarlo checks the
 * input and hands it to RefitAll, whose threads take data set indices from a shared counter; for
 * each index RefitDataSet makes the data with MakeSyntheticDataSet, refits it and stores the
 * outcome in the slot of that index. Once the threads are joined, the calling thread alone counts
 * the failures and takes the percentiles. Each data set has its own generator and its own slot, so
 * neither the number of threads nor their timing changes the result.
 */
#include "errors/monte_carlo.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "errors/mass_sum.hpp"
#include "pair/orbit_model.hpp"
#include "errors/orbit_refit.hpp"
#include "errors/residual_jacobian.hpp"
#include "pair/residuals.hpp"
#include "numeric/angle_reduction.hpp"
#include "numeric/constants.hpp"
#include "platform/processors.hpp"
#include "platform/run_error.hpp"

namespace {

// The longest the calling thread sleeps before it looks at the counters again, and so roughly the
// pace of the progress calls.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

Extended Degrees(Extended radians) { return radians * 180 / kPi; }

// What every data set shares.
struct RunInputs {
  // References, not copies: the caller's objects must outlive the threads, which read them without
  // a lock and must not change them.
  const ObservationSet& set;
  const ElementVector& elements;
  Extended unitWeightError;
  const std::optional<Parallax>& parallax;
  const MonteCarloOptions& options;
};

MonteCarloRefit RefitDataSet(const RunInputs& in, long index, ObservationSet& scratch) {
  // Seeding from the seed and the index, not from a generator shared by the threads, makes data
  // set k the same whichever thread takes it.
  DataSetRandom random(in.options.seed, static_cast<std::uint64_t>(index));
  MakeSyntheticDataSet(in.set, in.elements, in.unitWeightError, in.options.noise, random, scratch);
  const RefitResult fit = RefitElements(scratch, in.elements);
  MonteCarloRefit refit;
  refit.elements = fit.elements;
  refit.converged = fit.converged;
  refit.iterations = fit.iterations;
  refit.stop = fit.stop;
  refit.refusal = fit.refusal;
  if (in.parallax) {
    const Extended error = in.parallax->error.value_or(0);
    // The parallax is drawn after the noise, so giving a parallax leaves the synthetic measures of
    // the same seed unchanged.
    const Extended drawn =
        error > 0 ? in.parallax->value + error * random.Normal() : in.parallax->value;
    // A wide parallax error can draw 0 or less, for which the mass has no meaning; such a refit
    // keeps its elements but gets no mass.
    if (fit.converged && drawn > 0)
      refit.mass = MassOf(fit.elements[kElementA], fit.elements[kElementP], drawn);
  }
  return refit;
}

// Refits data sets 0 ... N - 1 on the threads, each taking the next index
// not yet taken; the calling thread reports the progress meanwhile.
std::vector<MonteCarloRefit> RefitAll(const RunInputs& in) {
  const long total = in.options.dataSets;
  // Sized once before any thread starts: each thread writes only the slot of the index it took, so
  // the slots need no lock.
  std::vector<MonteCarloRefit> refits(static_cast<std::size_t>(total));
  // One slot per data set, and one for a thread that could not begin.
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(total) + 1);
  std::atomic<long> next{0};
  std::atomic<long> done{0};
  std::atomic<int> running{0};
  std::mutex mutex;
  std::condition_variable finished;
  // Taking the mutex after the counter has changed means the change cannot fall between the
  // waiting thread's test and its sleep, where the wake-up would be lost.
  auto notify = [&] {
    const std::lock_guard<std::mutex> lock(mutex);
    finished.notify_all();
  };
  auto work = [&] {
    try {
      // One working copy per thread, reused for every data set it takes, as MakeSyntheticDataSet
      // overwrites it from the start.
      auto scratch = std::make_unique<ObservationSet>(in.set);
      // The atomic increment gives out each index once; an index of N or more tells the thread
      // that nothing is left.
      for (long k = next++; k < total; k = next++) {
        try {
          refits[static_cast<std::size_t>(k)] = RefitDataSet(in, k, *scratch);
        } catch (...) {
          // The exception is kept for the calling thread, since one leaving a thread would end the
          // process. The data set still counts as done below, so the wait can finish.
          failures[static_cast<std::size_t>(k)] = std::current_exception();
        }
        if (++done == total) notify();
      }
    } catch (...) {
      // Unlike the others, the last slot is shared by all threads, so it is written under the lock
      // and the first exception stays.
      const std::lock_guard<std::mutex> lock(mutex);
      if (!failures.back()) failures.back() = std::current_exception();
    }
    if (--running == 0) notify();
  };

  // No more threads than data sets, as a surplus one would find no index to take.
  const int wanted = static_cast<int>(
      std::min<long>(in.options.threads > 0 ? in.options.threads : AvailableProcessors(), total));
  std::vector<std::thread> pool;
  for (int t = 0; t < wanted; ++t) {
    // Counted before the thread starts, because a quick worker could otherwise subtract itself
    // before it had been added.
    ++running;
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      // The system gives no more threads: those there are do the work.
      --running;
      break;
    }
  }
  // Without a single thread the calling thread does the work itself; the progress is then reported
  // only at the end.
  if (pool.empty()) {
    ++running;
    work();
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    // The second condition ends the wait when every worker has left early and the count can no
    // longer reach N.
    while (done < total && running > 0) {
      finished.wait_for(lock, kProgressInterval, [&] { return done == total || running == 0; });
      if (in.options.progress && done < total && running > 0) {
        // The callback runs unlocked, so a slow one does not hold up a worker that wants to
        // notify.
        lock.unlock();
        in.options.progress(done, total);
        lock.lock();
      }
    }
  }
  // The results and exceptions are read only after the join, when no thread can still be writing
  // them.
  for (std::thread& t : pool) t.join();
  for (long k = 0; k < total; ++k)
    if (failures[static_cast<std::size_t>(k)])
      std::rethrow_exception(failures[static_cast<std::size_t>(k)]);
  // Threads end early only by a failure of their own.
  if (done < total) std::rethrow_exception(failures.back());
  if (in.options.progress) in.options.progress(total, total);
  return refits;
}

Percentiles PercentilesOf(std::vector<Extended> values) {
  std::sort(values.begin(), values.end());
  return {PercentileOfSorted(values, 0.16L), PercentileOfSorted(values, 0.5L),
          PercentileOfSorted(values, 0.84L)};
}

}  // namespace

Extended BootstrapInflation(long inUse) {
  const long residuals = 2 * inUse;
  // With 10 measures in use this is sqrt(20 / 13), about 1.24. It needs at least 4 measures: with
  // 3 the divisor is 6 - 7 = -1.
  return std::sqrt(static_cast<Extended>(residuals) / (residuals - kElementCount));
}

void MakeSyntheticDataSet(const ObservationSet& set, const ElementVector& elements,
                          Extended unitWeightError, MonteCarloNoise noise, DataSetRandom& random,
                          ObservationSet& out) {
  // Starting from a full copy clears what an earlier data set left in the scratch and carries the
  // excluded measures over unchanged.
  out = set;
  // The computed positions, k and the weighted residuals as the report has them.
  const OrbitModel model = MakeOrbitModel(ReportElementsOf(elements), set.epochOrigin);
  const ResidualSet reported = ComputeResiduals(model, set);
  const std::vector<Extended> pool = WeightedResidualVector(reported);
  const long n = reported.inUseCount;
  const Extended inflation = BootstrapInflation(n);
  for (const MeasureResidual& m : reported.measures) {
    if (!m.inUse) continue;
    Extended rRho = 0;
    Extended rArc = 0;
    if (noise == MonteCarloNoise::kBootstrap) {
      // One index picks both residuals of a measure, so a pair that belongs together stays
      // together.
      const auto j = static_cast<std::size_t>(random.Index(n));
      rRho = inflation * pool[2 * j];
      rArc = inflation * pool[2 * j + 1];
    } else {
      rRho = unitWeightError * random.Normal();
      rArc = unitWeightError * random.Normal();
    }
    // Dividing by the scaled weight undoes the weighting: a residual of 0.1 at a scale of 2 moves
    // the position by 0.05 arcsec.
    const Extended scale = reported.k * m.weight;
    const SkyPosition& computed = m.residual.model;
    const Extended rho = computed.rho + rRho / scale;
    Extended theta = computed.theta;
    // The arc becomes an angle by dividing by the synthetic rho, not the computed one; the test
    // keeps a rho of 0 out of the division.
    if (rho != 0) theta = ReduceToFullTurn(computed.theta + Degrees(rArc / scale / rho));
    out.obsRho[m.index] = rho;
    out.obsTheta[m.index] = theta;
    // The rectangular coordinates repeat rho and theta, so they are rewritten with them; otherwise
    // the set would hold two different positions for one measure.
    const Extended radians = theta * kPi / 180;
    out.obsRhoSinTheta[m.index] = rho * std::sin(radians);
    out.obsRhoCosTheta[m.index] = rho * std::cos(radians);
  }
}

MonteCarloResult RunMonteCarlo(const ObservationSet& set, const ElementVector& elements,
                               Extended unitWeightError, const std::optional<Parallax>& parallax,
                               const MonteCarloOptions& options) {
  MonteCarloResult result;
  result.dataSets = options.dataSets;
  result.seed = options.seed;
  result.noise = options.noise;
  if (options.dataSets <= 0) return result;
  const long inUse = MeasuresInUse(set);
  // Two residuals per measure against seven elements: 3 measures leave -1 degrees of freedom, 4
  // leave 1.
  if (2 * inUse - kElementCount <= 0) {
    StopRun(RunErrorCode::kDataError, std::to_string(inUse) +
                                          " measures in use: too few for a Monte Carlo run of "
                                          "the seven elements, which needs at least 4");
  }
  const RunInputs in{set, elements, unitWeightError, parallax, options};
  result.refits = RefitAll(in);

  std::array<std::vector<Extended>, kElementCount> values;
  std::vector<Extended> masses;
  for (const MonteCarloRefit& refit : result.refits) {
    if (!refit.converged) {
      ++result.failed;
      const std::string why = RefitStopText(refit.stop, refit.refusal);
      // Failures are grouped by their text, and a new cause goes to the end, so the list is in
      // order of first appearance by index.
      auto at = std::find_if(result.failures.begin(), result.failures.end(),
                             [&](const auto& f) { return f.first == why; });
      if (at == result.failures.end())
        result.failures.emplace_back(why, 1);
      else
        ++at->second;
      continue;
    }
    for (int k = 0; k < kElementCount; ++k) values[k].push_back(refit.elements[k]);
    if (refit.mass) masses.push_back(*refit.mass);
  }
  // The stable sort keeps causes with equal counts in that order, so the listing is reproducible.
  std::stable_sort(result.failures.begin(), result.failures.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  // A converged refit adds a value to every element's list, so the first list tells for all seven
  // whether there is anything to rank.
  if (!values[0].empty()) {
    std::array<Percentiles, kElementCount> percentiles;
    for (int k = 0; k < kElementCount; ++k) percentiles[k] = PercentilesOf(values[k]);
    result.percentiles = percentiles;
  }
  if (!masses.empty()) result.mass = PercentilesOf(masses);
  return result;
}

MonteCarloResult RunMonteCarlo(const PairRun& run, const std::optional<Parallax>& parallax,
                               const MonteCarloOptions& options) {
  const ObservationSet& set = *run.measures.set;
  const ElementVector elements = ElementVectorOf(run.report->elements);
  // s is computed afresh from the weighted residuals of the reported elements, so that the
  // Gaussian noise matches this very orbit.
  const Extended s = UnitWeightErrorOf(WeightedResiduals(set, elements));
  return RunMonteCarlo(set, elements, s, parallax, options);
}

std::string MonteCarloAdvice(const MonteCarloResult& result) {
  if (result.failed == 0) return "";
  // Strictly more than half: 50 failures in 100 still get the milder sentence below, 51 get this
  // one.
  if (2 * result.failed > result.dataSets)
    return "the measures determine this orbit too poorly for refits of synthetic data sets to "
           "settle, so Monte Carlo percentiles are missing or biased towards the orbits that "
           "did; use a posterior of the elements instead (orbit-tools posterior), which samples "
           "every orbit the measures allow";
  const long converged = result.dataSets - result.failed;
  return "the percentiles rest on the " + std::to_string(converged) + " converged refit" +
         (converged == 1 ? "" : "s") + " only";
}

Extended PercentileOfSorted(const std::vector<Extended>& sorted, Extended p) {
  // For five values and p = 0.16 the rank is 0.64, so the result lies 0.64 of the way from the
  // first to the second: 10 and 20 give 16.4. An empty vector would make the unsigned size - 1
  // wrap around.
  const Extended rank = p * static_cast<Extended>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(rank));
  // At p = 1, or with a single value, there is no next value to interpolate towards.
  if (below + 1 >= sorted.size()) return sorted.back();
  const Extended fraction = rank - static_cast<Extended>(below);
  return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}
