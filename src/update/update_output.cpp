/*
 * Renders a finished OrbitUpdate for people, as aligned text tables, and for programs, as JSON.
 * Neither form computes a fit: both combine the update with the observation set it was made from,
 * looking up each measure by the index stored in its residual. They must therefore be given that
 * same set. The listing rounds its numbers and converts small distances to milliarcseconds, while
 * the JSON keeps arcseconds and degrees and marks missing values with null.
 */
#include "update/update_output.hpp"

#include <cmath>

#include "fit/fit_output.hpp"
#include "platform/number_format.hpp"
#include "text/quoted_value.hpp"
#include "text/text_table.hpp"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSigma = "\xCF\x83";
constexpr const char* kMinus = "\xE2\x88\x92";

// JSON has no notation for infinity or NaN, so these become null; the infinite sigma of an
// undetermined element takes this path. Finite values are narrowed to double.
Json Number(Extended x) {
  if (!std::isfinite(x)) return nullptr;
  return static_cast<double>(x);
}

// Takes arcseconds, so 0.0123 is formatted as 12.3.
std::string Mas(Extended arcsec) { return FormatFixed(1000 * arcsec, 0, 1); }

}  // namespace

std::string UpdateListing(const OrbitUpdate& u, const ObservationSet& set,
                          const std::string& measures) {
  std::string text;
  // The count covers the measures in use, so it can be smaller than the number of rows in the
  // table below.
  const long n = u.before.residuals.inUseCount;
  text += "Update of the orbit of " + u.published.source + " with the " + std::to_string(n) +
          " measures of " + measures + "\n";
  if (!u.weighting.empty()) text += "positions weighed by " + u.weighting + "\n";
  text += "\n";
  text += std::string("O") + kMinus + "C against the published orbit:\n";
  TextTable table({{"epoch"},
                   {"\xCE\xB8 obs"},
                   {"\xCF\x81 obs"},
                   {"\xCE\xB8 C"},
                   {"\xCF\x81 C"},
                   {"d\xCE\xB8 deg"},
                   {"d\xCF\x81 mas"},
                   {"arc mas"},
                   {"", ColumnAlign::kLeft}});
  for (const MeasureResidual& m : u.before.residuals.measures) {
    const ObservationResidual& r = m.residual;
    // Epochs are stored relative to the set's origin, which is added back for display: 5.04 with
    // an origin of 2000 reads 2005.04. Excluded measures are listed too, marked in the last
    // column.
    table.AddRow({FormatTrimmedFixed(set.obsEpoch[m.index] + set.epochOrigin, 4),
                  FormatTrimmedFixed(set.obsTheta[m.index], 4),
                  FormatTrimmedFixed(set.obsRho[m.index], 5), FormatFixed(r.model.theta, 0, 2),
                  FormatFixed(r.model.rho, 0, 4), FormatFixed(r.dTheta, 0, 2), Mas(r.dRho),
                  Mas(r.arc), m.inUse ? "" : "excluded"});
  }
  text += table.Render();
  text += "rms " + Mas(u.before.rms) + " mas (of the distance between the measured and the " +
          "computed position)\n\n";
  text += FitListing(u.fit, u.published.source) + "\n";
  text += "Published and new elements (change in units of the new " + std::string(kSigma) + "):\n";
  TextTable changes({{"element", ColumnAlign::kLeft},
                     {"published"},
                     {"new"},
                     {"\xC2\xB1 " + std::string(kSigma), ColumnAlign::kLeft},
                     {"change"},
                     {"change/" + std::string(kSigma)},
                     {"unit", ColumnAlign::kLeft}});
  for (const ElementChange& c : u.changes) {
    // A held element has no error to quote, so it bypasses QuoteWithError and shows "fixed" in the
    // error column. Its change is still printed, because --fix can move it away from the published
    // value.
    if (c.fixed) {
      changes.AddRow({c.name, FormatTrimmedFixed(c.before, 6), FormatTrimmedFixed(c.after, 9),
                      "fixed", FormatTrimmedFixed(c.change, 6), "", c.unit});
      continue;
    }
    const QuotedValue q = QuoteWithError(c.after, c.sigma);
    // The change is given as many decimals as the quoted new value, with a negative count raised
    // to 0. An empty changeInSigma here can only mean an unusable sigma, since fixed elements have
    // already been handled.
    changes.AddRow({c.name, FormatTrimmedFixed(c.before, 6), q.value, "\xC2\xB1 " + q.error,
                    FixedAt(c.change, std::max(q.decimals, 0)),
                    c.changeInSigma ? FormatFixed(*c.changeInSigma, 0, 1) : "not determined",
                    c.unit});
  }
  text += changes.Render();
  text += std::string("rms of the O") + kMinus + "C against the new orbit: " + Mas(u.after.rms) +
          " mas (published orbit: " + Mas(u.before.rms) + " mas)\n";
  if (u.flags.empty()) {
    text += "flags: none\n";
  } else {
    text += "flags:\n";
    for (const std::string& f : u.flags) text += "  " + f + "\n";
  }
  return text;
}

// Starts from the fit's own JSON and adds the update's keys to that top-level object, so a new key
// here must not reuse one of the fit's names. The ordered type keeps keys in the order of
// insertion.
Json UpdateJson(const OrbitUpdate& u, const ObservationSet& set) {
  Json json = FitResultJson(u.fit, u.published.source);
  Json published = Json::object();
  for (int k = 0; k < kElementCount; ++k)
    published[kElementNames[k]] = Number(u.published.elements[k]);
  json["published"] = {{"source", u.published.source}, {"elements", published}};
  Json changes = Json::object();
  // Changes are keyed by element name, which must be unique or a later entry would replace an
  // earlier one. A null sigma occurs both for a fixed element, whose stored 0 would look like a
  // perfect error, and for an undetermined one; "fixed" tells them apart.
  for (const ElementChange& c : u.changes)
    changes[c.name] = {
        {"before", Number(c.before)},
        {"after", Number(c.after)},
        {"change", Number(c.change)},
        {"sigma", c.fixed ? Json(nullptr) : Number(c.sigma)},
        {"change_in_sigma", c.changeInSigma ? Number(*c.changeInSigma) : Json(nullptr)},
        {"fixed", c.fixed}};
  json["changes"] = changes;
  auto residual = [](const MeasureResidual& m) {
    return Json{{"rho", Number(m.residual.model.rho)},
                {"theta", Number(m.residual.model.theta)},
                {"d_rho", Number(m.residual.dRho)},
                {"d_theta", Number(m.residual.dTheta)},
                {"arc", Number(m.residual.arc)}};
  };
  Json residuals = Json::array();
  // Before and after are paired by position. This holds because UpdateOrbit computes both lists
  // from the same set; reordering or filtering one of them would join residuals of different
  // measures.
  for (std::size_t k = 0; k < u.before.residuals.measures.size(); ++k) {
    const MeasureResidual& b = u.before.residuals.measures[k];
    residuals.push_back({{"index", b.index},
                         {"epoch", Number(set.obsEpoch[b.index] + set.epochOrigin)},
                         {"theta", Number(set.obsTheta[b.index])},
                         {"rho", Number(set.obsRho[b.index])},
                         {"in_use", b.inUse},
                         {"before", residual(b)},
                         {"after", residual(u.after.residuals.measures[k])}});
  }
  json["residuals"] = residuals;
  json["rms"] = {{"before", Number(u.before.rms)}, {"after", Number(u.after.rms)}};
  json["flags"] = u.flags;
  // The key is left out, not set to null, when the weighting is unknown.
  if (!u.weighting.empty()) json["positions_weighed_by"] = u.weighting;
  return json;
}
