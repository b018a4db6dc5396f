/*
 * Converts a PosteriorResult to its JSON document and back. PosteriorJson writes the summary,
 * SavedPosteriorJson adds thinned samples to it, and PosteriorOfSavedJson rebuilds a result from
 * that larger document. Writer and reader share the key names and the small helpers' convention
 * that null stands for an absent or non-finite value, so a key changed on one side must be changed
 * on the other. Figures that follow from others are recomputed on reading.
 */
#include "posterior/posterior_json.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Json = PosteriorJsonDocument;

// JSON has no NaN or infinity, so both become null; finite values are narrowed to double.
Json Number(Extended x) {
  if (!std::isfinite(x)) return nullptr;
  return static_cast<double>(x);
}

// The inverse of Number, except that an infinity comes back as NaN, since null does not record
// which one it was.
Extended NumberOf(const Json& value) {
  return value.is_null() ? std::numeric_limits<Extended>::quiet_NaN()
                         : static_cast<Extended>(value.get<double>());
}

// The autocorrelation time is left out here: callers put it in the chain block for elements and
// velocity quantities, and beside the values for the mass sum.
Json QuantityJson(const QuantityPosterior& q, const char* unit) {
  return {{"median", Number(q.median)},
          {"p16", Number(q.p16)},
          {"p84", Number(q.p84)},
          {"p2_5", Number(q.p2_5)},
          {"p97_5", Number(q.p97_5)},
          {"maximum_posterior", Number(q.maximumPosterior)},
          {"unit", unit}};
}

// The unit is not read, and autocorrelationTime keeps its default until the caller fills it from
// its own place in the document.
QuantityPosterior QuantityOf(const Json& j) {
  QuantityPosterior q;
  q.median = NumberOf(j.at("median"));
  q.p16 = NumberOf(j.at("p16"));
  q.p84 = NumberOf(j.at("p84"));
  q.p2_5 = NumberOf(j.at("p2_5"));
  q.p97_5 = NumberOf(j.at("p97_5"));
  q.maximumPosterior = NumberOf(j.at("maximum_posterior"));
  return q;
}

Json GaussianJson(const std::optional<GaussianPrior>& prior) {
  if (!prior) return nullptr;
  return {{"value", Number(prior->value)}, {"error", Number(prior->error)}};
}

// A null document means no prior at all, unlike a prior whose value is null, which comes back as a
// GaussianPrior holding NaN.
std::optional<GaussianPrior> GaussianOf(const Json& j) {
  if (j.is_null()) return std::nullopt;
  return GaussianPrior{NumberOf(j.at("value")), NumberOf(j.at("error"))};
}

}  // namespace

PosteriorJsonDocument PosteriorJson(const PosteriorResult& r) {
  Json elements = Json::object();
  Json order = Json::array();
  Json tau = Json::object();
  Json reference = Json::object();
  for (int k = 0; k < kElementCount; ++k) {
    order.push_back(kElementNames[k]);
    elements[kElementNames[k]] = QuantityJson(r.elements[k], kElementUnits[k]);
    tau[kElementNames[k]] = r.elements[k].autocorrelationTime;
    reference[kElementNames[k]] = Number(r.reference[k]);
  }
  // Velocity quantities join the orbital elements in the same objects. One that is not set leaves
  // no key, and the reader relies on that to tell which quantities exist.
  if (r.combined)
    for (int k = 0; k < kVelocityQuantities; ++k)
      if (r.combined->quantities[k]) {
        const QuantityPosterior& q = *r.combined->quantities[k];
        order.push_back(kVelocityQuantityNames[k]);
        elements[kVelocityQuantityNames[k]] = QuantityJson(q, kVelocityQuantityUnits[k]);
        tau[kVelocityQuantityNames[k]] = q.autocorrelationTime;
      }
  Json combined = nullptr;
  if (r.combined)
    combined = {{"double_lined", r.combined->doubleLined},
                {"velocities", r.combined->velocities},
                {"time_scales", r.combined->timeScales},
                {"rv_floor", Number(r.combined->rvFloor)},
                {"position_weighting", r.combined->positionWeighting}};
  Json mass = nullptr;
  if (r.mass) {
    mass = QuantityJson(*r.mass, "Msun");
    mass["autocorrelation_time"] = r.mass->autocorrelationTime;
    mass["parallax"] = r.priors.parallax ? Number(r.priors.parallax->value) : Json(nullptr);
    mass["parallax_error"] = r.priors.parallax ? Number(r.priors.parallax->error) : Json(nullptr);
  }
  Json flags = Json::array();
  for (const BoundFlag& f : r.boundFlags)
    flags.push_back({{"element", kElementNames[f.element]},
                     {"bound", f.upper ? "upper" : "lower"},
                     {"value", Number(f.bound)},
                     {"share", f.share}});
  // long_enough and lengthen both derive from r.lengthen, so they cannot disagree; the reader uses
  // only lengthen.
  Json chain = {{"samples", r.samples},
                {"walkers", r.walkers},
                {"steps", r.steps},
                {"burn", r.burn},
                {"seed", r.seed},
                {"threads", r.threads},
                {"autocorrelation_time", tau},
                {"effective_samples", r.effectiveSamples},
                {"acceptance", r.acceptance},
                {"seconds", r.seconds},
                {"long_enough", !r.lengthen.has_value()},
                {"lengthen", r.lengthen ? Json(*r.lengthen) : Json(nullptr)}};
  Json priors = {
      {"period_min", Number(r.priors.periodMin)},    {"period_max", Number(r.priors.periodMax)},
      {"axis_min", Number(r.priors.axisMin)},        {"axis_max", Number(r.priors.axisMax)},
      {"parallax", GaussianJson(r.priors.parallax)}, {"mass", GaussianJson(r.priors.mass)}};
  priors["relative_weights"] = r.priors.relativeWeights;
  // These two keys appear only with velocity priors, and the presence of semi_amplitude_max is
  // what makes the reader restore them.
  if (r.priors.velocities) {
    priors["semi_amplitude_max"] = Number(r.priors.velocities->semiAmplitudeMax);
    priors["systemic_max"] = Number(r.priors.velocities->systemicMax);
  }
  return {{"elements", elements},
          {"element_order", order},
          {"mass_sum", mass},
          {"velocities", combined},
          {"chain", chain},
          {"poorly_constrained", r.poorlyConstrained},
          {"bound_flags", flags},
          {"reference", {{"epoch", Number(r.referenceEpoch)}, {"elements", reference}}},
          {"priors", priors}};
}

PosteriorJsonDocument SavedPosteriorJson(const PosteriorResult& result, long thin) {
  Json document = PosteriorJson(result);
  Json samples = Json::array();
  // thin must be at least 1, since 0 would never advance n. The first draw is always kept: 10
  // draws with thin 4 give rows 0, 4 and 8.
  for (std::size_t n = 0; n < result.draws.size(); n += static_cast<std::size_t>(thin)) {
    Json row = Json::array();
    // Without velocities the columns after the mass sum carry nothing, so the rows stop there.
    const int columns = result.combined ? kSampleColumns : kSampleMass + 1;
    for (int k = 0; k < columns; ++k) row.push_back(result.draws[n][k]);
    samples.push_back(row);
  }
  document["thin"] = thin;
  document["samples"] = samples;
  return document;
}

PosteriorResult PosteriorOfSavedJson(const PosteriorJsonDocument& j) {
  PosteriorResult r;
  const Json& elements = j.at("elements");
  const Json& chain = j.at("chain");
  const Json& reference = j.at("reference");
  // The orbit of maximum posterior has no block of its own and is reassembled from the elements'
  // maximum_posterior values. The overall autocorrelation time is the largest of the elements'
  // times, so 12, 30 and 18 give 30; those of the mass sum and velocity quantities do not enter.
  for (int k = 0; k < kElementCount; ++k) {
    r.elements[k] = QuantityOf(elements.at(kElementNames[k]));
    r.elements[k].autocorrelationTime = chain.at("autocorrelation_time").at(kElementNames[k]);
    r.reference[k] = NumberOf(reference.at("elements").at(kElementNames[k]));
    r.maximumPosterior[k] = r.elements[k].maximumPosterior;
    r.autocorrelationTime = std::max(r.autocorrelationTime, r.elements[k].autocorrelationTime);
  }
  if (!j.at("mass_sum").is_null()) {
    r.mass = QuantityOf(j.at("mass_sum"));
    r.mass->autocorrelationTime = j.at("mass_sum").at("autocorrelation_time");
  }
  // The contains test lets a document without this key load as a posterior without velocities,
  // where at would throw.
  if (j.contains("velocities") && !j.at("velocities").is_null()) {
    const Json& v = j.at("velocities");
    CombinedPosterior& c = r.combined.emplace();
    c.doubleLined = v.at("double_lined");
    c.velocities = v.at("velocities");
    c.timeScales = v.at("time_scales");
    c.rvFloor = NumberOf(v.at("rv_floor"));
    c.positionWeighting = v.at("position_weighting");
    for (int k = 0; k < kVelocityQuantities; ++k)
      if (elements.contains(kVelocityQuantityNames[k])) {
        c.quantities[k] = QuantityOf(elements.at(kVelocityQuantityNames[k]));
        c.quantities[k]->autocorrelationTime =
            chain.at("autocorrelation_time").at(kVelocityQuantityNames[k]);
      }
  }
  r.referenceEpoch = NumberOf(reference.at("epoch"));
  // This is the length of the whole chain, not the number of rows in "samples", which thinning
  // makes smaller.
  r.samples = chain.at("samples");
  r.walkers = chain.at("walkers");
  r.steps = chain.at("steps");
  r.burn = chain.at("burn");
  r.seed = chain.at("seed");
  r.threads = chain.at("threads");
  r.effectiveSamples = chain.at("effective_samples");
  r.acceptance = chain.at("acceptance");
  r.seconds = chain.at("seconds");
  if (!chain.at("lengthen").is_null()) r.lengthen = chain.at("lengthen").get<double>();
  r.poorlyConstrained = j.at("poorly_constrained");
  for (const Json& f : j.at("bound_flags")) {
    BoundFlag flag;
    // Flags are saved by element name, so the index is looked up again here.
    const std::string name = f.at("element");
    for (int k = 0; k < kElementCount; ++k)
      if (name == kElementNames[k]) flag.element = k;
    flag.upper = f.at("bound") == "upper";
    flag.bound = NumberOf(f.at("value"));
    flag.share = f.at("share");
    r.boundFlags.push_back(flag);
  }
  const Json& priors = j.at("priors");
  r.priors.periodMin = NumberOf(priors.at("period_min"));
  r.priors.periodMax = NumberOf(priors.at("period_max"));
  r.priors.axisMin = NumberOf(priors.at("axis_min"));
  r.priors.axisMax = NumberOf(priors.at("axis_max"));
  r.priors.parallax = GaussianOf(priors.at("parallax"));
  r.priors.mass = GaussianOf(priors.at("mass"));
  // A document without this key leaves the default of relativeWeights in place.
  if (priors.contains("relative_weights")) r.priors.relativeWeights = priors.at("relative_weights");
  // Whether the pair is double-lined is not saved with the priors but taken from the velocities
  // block, so r.combined must be filled before this step. Without that block the pair counts as
  // double-lined.
  if (priors.contains("semi_amplitude_max"))
    r.priors.velocities = VelocityPriors{r.combined ? r.combined->doubleLined : true,
                                         NumberOf(priors.at("semi_amplitude_max")),
                                         NumberOf(priors.at("systemic_max"))};
  for (const Json& row : j.at("samples")) {
    PosteriorSample s{};
    // Bounded by both lengths: a short row, as saved without velocities, leaves the remaining
    // columns at 0, and surplus values in a long row are ignored.
    for (std::size_t k = 0; k < s.size() && k < row.size(); ++k) s[k] = row.at(k).get<double>();
    r.draws.push_back(s);
  }
  return r;
}
