#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "posterior/posterior_result.hpp"

// The JSON document of `orbit-tools posterior --json` (nlohmann/json, keys
// in the order written; a value that is not finite or is absent is null):
//   {"elements": {"P" | "T" | "e" | "a" | "i" | "Node" | "omega" (the names
//     of errors --json): {"median", "p16", "p84", "p2_5", "p97_5",
//     "maximum_posterior", "unit"}; with velocities also "K1", "K2"
//     (double-lined), "V0", "parallax", "mass_primary", "mass_secondary"
//     where there are such: kVelocityQuantityNames},
//    "element_order", "mass_sum" ({... as an element, "parallax",
//    "parallax_error"} or null), "velocities" ({"double_lined",
//    "velocities", "time_scales", "rv_floor", "position_weighting"} or
//    null),
//    "chain": {"samples", "walkers", "steps", "burn", "seed", "threads",
//      "autocorrelation_time": {per element}, "effective_samples",
//      "acceptance", "seconds", "long_enough", "lengthen" (null when long
//      enough)},
//    "poorly_constrained", "bound_flags": [{"element", "bound" ("lower" or
//    "upper"), "value", "share"}],
//    "reference": {"epoch" (t0, the epoch of the mean anomaly), "elements"
//    (the run's orbit the walkers started at, per element)},
//    "priors": {"period_min", "period_max", "axis_min", "axis_max",
//    "parallax" ({"value", "error"} or null), "mass" (likewise),
//    "relative_weights", and with velocities "semi_amplitude_max",
//    "systemic_max"}}
using PosteriorJsonDocument = nlohmann::ordered_json;

PosteriorJsonDocument PosteriorJson(const PosteriorResult& result);

// The document saved in the pair's folder (posterior.json): PosteriorJson
// with "samples": the stored samples thinned by `thin` (every thin-th, in
// the order stored), each an array of the seven elements and the mass sum
// (0 without a parallax).
PosteriorJsonDocument SavedPosteriorJson(const PosteriorResult& result, long thin);

// A saved document read back: the summary, the chain's figures, the flags,
// the reference orbit and the thinned samples (in `draws`); priors and seed
// as saved. Throws nlohmann::json::exception for a document that lacks a key
// or holds a value of another type.
PosteriorResult PosteriorOfSavedJson(const PosteriorJsonDocument& document);
