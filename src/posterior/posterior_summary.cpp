/*
 * Condenses a sampler's chain into the figures of a PosteriorResult. SummariseChain first converts
 * each stored coordinate vector into a row of draws, then summarises the columns of those rows,
 * and last derives the chain's figures and the flags. Both passes run on a thread pool without
 * locks, because each task writes only its own rows or its own slot. FlagBounds reads the draws
 * and result.priors, so the caller has to set the priors before the summary starts.
 */
#include "posterior/posterior_summary.hpp"

#include <algorithm>
#include <cmath>

#include "errors/orbit_grade.hpp"
#include "platform/thread_pool.hpp"
#include "errors/orbit_refit.hpp"
#include "posterior/autocorrelation.hpp"

namespace {

// Blocks of samples converted to elements, shared over the threads.
constexpr long kSummaryBlocks = 64;

// The outermost share of a prior's range that counts as its edge.
constexpr double kEdgeShare = 0.01;
// A posterior with more of its samples at an edge is flagged.
constexpr double kEdgeFlagShare = 0.01;

// Takes the values by copy, since the percentiles reorder them.
QuantityPosterior Summary(std::vector<double> values, double maximumPosterior, int walkers,
                          long steps) {
  QuantityPosterior q;
  // This has to come before the percentiles: the autocorrelation depends on the order of the
  // chain, which Percentile destroys.
  q.autocorrelationTime = IntegratedAutocorrelationTime(values, walkers, steps);
  q.median = Percentile(values, 50);
  q.p16 = Percentile(values, 16);
  q.p84 = Percentile(values, 84);
  q.p2_5 = Percentile(values, 2.5);
  q.p97_5 = Percentile(values, 97.5);
  q.maximumPosterior = maximumPosterior;
  return q;
}

// The share of `values` within the outermost kEdgeShare of [low, high]
// at the lower or upper end, on the scale given by `scale` (ln for P, a).
template <class Scale>
double EdgeShare(const std::vector<PosteriorSample>& draws, int column, Extended low, Extended high,
                 bool upper, Scale scale) {
  // The width is measured on the given scale. For P in [0.1, 100000] yr it is ln(10^6) = 13.8, so
  // the lower edge is 0.138 wide and reaches up to about 0.115 yr.
  const double width = static_cast<double>(scale(high) - scale(low));
  long near = 0;
  for (const PosteriorSample& s : draws) {
    const double x = static_cast<double>(scale(static_cast<Extended>(s[column])));
    const double distance =
        upper ? static_cast<double>(scale(high)) - x : x - static_cast<double>(scale(low));
    if (distance < kEdgeShare * width) ++near;
  }
  return draws.empty() ? 0 : static_cast<double>(near) / static_cast<double>(draws.size());
}

// Appends to boundFlags without clearing it, so a second call on the same result would list the
// flags twice.
void FlagBounds(PosteriorResult& result) {
  auto logScale = [](Extended x) { return std::log(x); };
  auto linear = [](Extended x) { return x; };
  const PosteriorPriors& p = result.priors;
  struct Edge {
    int element;
    Extended low, high;
    bool upper;
    bool logarithmic;
  };
  // P and a are tested at both ends, but e only at its upper one: samples crowding near e = 0
  // raise no flag.
  const Edge edges[] = {
      {kElementP, p.periodMin, p.periodMax, false, true},
      {kElementP, p.periodMin, p.periodMax, true, true},
      {kElementA, p.axisMin, p.axisMax, false, true},
      {kElementA, p.axisMin, p.axisMax, true, true},
      {kElementE, 0, 1, true, false},
  };
  for (const Edge& edge : edges) {
    const double share =
        edge.logarithmic
            ? EdgeShare(result.draws, edge.element, edge.low, edge.high, edge.upper, logScale)
            : EdgeShare(result.draws, edge.element, edge.low, edge.high, edge.upper, linear);
    if (share > kEdgeFlagShare)
      result.boundFlags.push_back(
          {edge.element, edge.upper, edge.upper ? edge.high : edge.low, share});
  }
}

// The columns from kSampleK1 on of the sample at u (0 without velocities).
void FillVelocityColumns(const OrbitPosterior& posterior, const ParameterVector& u,
                         PosteriorSample& s) {
  const CoordinateLayout& layout = posterior.Layout();
  // A negative index in the layout marks a coordinate this posterior does not have; its column is
  // filled with 0.
  auto coordinate = [&u](int k) { return k >= 0 ? static_cast<double>(u[k]) : 0.0; };
  s[kSampleK1] = coordinate(layout.K1);
  s[kSampleK2] = coordinate(layout.K2);
  s[kSampleV0] = coordinate(layout.V0);
  s[kSampleParallax] = static_cast<double>(posterior.ParallaxOf(u).value_or(0));
  const auto masses = posterior.MassesOf(u);
  s[kSampleMassPrimary] = masses ? static_cast<double>(masses->massPrimary) : 0;
  s[kSampleMassSecondary] = masses ? static_cast<double>(masses->massSecondary) : 0;
}

// Whether column k of a posterior's samples is summarised.
bool Summarised(const OrbitPosterior& posterior, const ParameterVector& best, int k) {
  if (k < kElementCount) return true;
  // The choice is made once, at the best sample, and holds for the whole column, so that a column
  // is either summarised over all samples or left out.
  if (k == kSampleMass) return posterior.ParallaxOf(best).has_value();
  if (!posterior.Priors().velocities) return false;
  if (k == kSampleK2) return posterior.Priors().velocities->doubleLined;
  if (k == kSampleParallax) return posterior.ParallaxOf(best).has_value();
  if (k == kSampleMassPrimary || k == kSampleMassSecondary)
    return posterior.MassesOf(best).has_value();
  // Only K1 and V0 are left here, and both are present whenever there are velocities.
  return true;
}

}  // namespace

Extended Percentile(std::vector<double>& values, double p) {
  // For five values and p = 16 the position is 0.64, so 10, 20, 30, 40, 50 give 10 + 0.64 * 10 =
  // 16.4. An empty vector would wrap size() - 1 around, hence the need for at least one value.
  const double position = p / 100 * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(position));
  // A partial ordering is enough: afterwards nothing behind `below` is smaller than the value
  // there, so the minimum of that tail is the next order statistic.
  std::nth_element(values.begin(), values.begin() + static_cast<long>(below), values.end());
  const double low = values[below];
  // At p = 100, or with a single value, there is no next value to interpolate towards.
  if (below + 1 >= values.size()) return low;
  const double high =
      *std::min_element(values.begin() + static_cast<long>(below) + 1, values.end());
  const double fraction = position - static_cast<double>(below);
  return static_cast<Extended>(low) + fraction * (static_cast<Extended>(high) - low);
}

void SummariseChain(const SamplerChain& chain, const OrbitPosterior& posterior,
                    const ElementVector& reference, Extended t0, int threads,
                    PosteriorResult& result) {
  const long count = chain.steps * chain.walkers;
  result.samples = count;
  result.walkers = chain.walkers;
  result.steps = chain.steps;
  result.draws.resize(static_cast<std::size_t>(count));
  ThreadPool pool(std::max(1, threads));
  // Each task converts its own block of samples and writes only those.
  const long blocks = std::min<long>(count, kSummaryBlocks);
  pool.ForEach(blocks, [&](long block, int) {
    ParameterVector u{};
    // Integer division makes the blocks adjoin without gap or overlap: with 130 samples in 64
    // blocks, block 1 takes samples 2 and 3, and the last block ends at 130.
    for (long n = block * count / blocks; n < (block + 1) * count / blocks; ++n) {
      for (int k = 0; k < chain.dimension; ++k)
        u[k] = chain.samples[static_cast<std::size_t>(n * chain.dimension + k)];
      // The percentiles need all samples in one form. A node scattered about 0 deg would otherwise
      // split into values near 0 and near 360, with a meaningless median.
      const ElementVector p = NearestForm(ElementsOfParameters(u, t0), reference);
      PosteriorSample& s = result.draws[static_cast<std::size_t>(n)];
      for (int k = 0; k < kElementCount; ++k) s[k] = static_cast<double>(p[k]);
      // A missing mass sum is stored as 0; Summarised decides whether the column is reported at
      // all.
      s[kSampleMass] = static_cast<double>(posterior.MassSumOf(u).value_or(0));
      FillVelocityColumns(posterior, u, s);
    }
  });
  // The best orbit takes the same form as the samples, so that it can be compared with their
  // intervals.
  result.maximumPosterior = NearestForm(ElementsOfParameters(chain.best, t0), reference);
  PosteriorSample bestSample{};
  FillVelocityColumns(posterior, chain.best, bestSample);
  bestSample[kSampleMass] = static_cast<double>(posterior.MassSumOf(chain.best).value_or(0));
  for (int k = 0; k < kElementCount; ++k)
    bestSample[k] = static_cast<double>(result.maximumPosterior[k]);
  std::array<QuantityPosterior, kSampleColumns> summaries{};
  // One task per column. A column that is not summarised keeps its default slot, and the code
  // below asks Summarised again before it copies an optional quantity.
  pool.ForEach(kSampleColumns, [&](long k, int) {
    if (!Summarised(posterior, chain.best, static_cast<int>(k))) return;
    std::vector<double> column(static_cast<std::size_t>(count));
    for (long n = 0; n < count; ++n)
      column[static_cast<std::size_t>(n)] = result.draws[static_cast<std::size_t>(n)][k];
    summaries[static_cast<std::size_t>(k)] =
        Summary(column, bestSample[static_cast<std::size_t>(k)], chain.walkers, chain.steps);
  });
  double largestTau = 0;
  for (int k = 0; k < kElementCount; ++k) {
    result.elements[static_cast<std::size_t>(k)] = summaries[static_cast<std::size_t>(k)];
    largestTau = std::max(largestTau, summaries[static_cast<std::size_t>(k)].autocorrelationTime);
  }
  if (Summarised(posterior, chain.best, kSampleMass)) result.mass = summaries[kSampleMass];
  if (posterior.Priors().velocities) {
    // An existing combined part is kept and filled in, otherwise an empty one is created; callers
    // may then add their own fields to it.
    CombinedPosterior& combined = result.combined ? *result.combined : result.combined.emplace();
    combined.doubleLined = posterior.Priors().velocities->doubleLined;
    for (int k = kSampleK1; k < kSampleColumns; ++k)
      if (Summarised(posterior, chain.best, k))
        combined.quantities[static_cast<std::size_t>(k - kSampleK1)] =
            summaries[static_cast<std::size_t>(k)];
    // The semi-amplitudes and V0 are coordinates: their mixing counts too.
    for (int k : {kSampleK1, kSampleK2, kSampleV0})
      if (Summarised(posterior, chain.best, k))
        largestTau =
            std::max(largestTau, summaries[static_cast<std::size_t>(k)].autocorrelationTime);
  }
  // The slowest coordinate decides. The mass sum, parallax and component masses do not enter,
  // being reported without counting towards this maximum.
  result.autocorrelationTime = largestTau;
  result.effectiveSamples = largestTau > 0 ? static_cast<double>(count) / largestTau : 0;
  result.acceptance =
      chain.proposed > 0 ? static_cast<double>(chain.accepted) / static_cast<double>(chain.proposed)
                         : 0;
  // With 1000 steps and a largest time of 40 the chain needs 2000 steps, so lengthen becomes 2.
  const double needed = kAutocorrelationTimesNeeded * largestTau;
  if (static_cast<double>(chain.steps) < needed)
    result.lengthen = needed / static_cast<double>(chain.steps);
  // Needs the draws filled above.
  FlagBounds(result);
  const QuantityPosterior& period = result.elements[kElementP];
  // A median of 100 yr with p16 = 70 and p84 = 120 gives 50 / 200 = 0.25. The negated test comes
  // first, so a zero or NaN median counts as poorly constrained and is never divided by.
  result.poorlyConstrained =
      !(period.median > 0) || (period.p84 - period.p16) / (2 * period.median) > kGradeBRelativeP;
}
