/*
 * Turns posterior samples into an ephemeris with uncertainties and renders it as text or JSON.
 * PosteriorEphemeris builds one orbit model per sample and one for the orbit of maximum posterior,
 * evaluates them at each epoch of an existing ephemeris and reduces the positions to percentiles.
 * The two renderers only read the finished rows, so both show angles that are already precessed
 * and wrapped.
 */
#include "posterior/posterior_ephemeris.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "numeric/angle_reduction.hpp"
#include "pair/orbit_model.hpp"
#include "posterior/posterior_summary.hpp"
#include "text/number_text.hpp"
#include "text/shown_numbers.hpp"
#include "text/text_table.hpp"

namespace {

// theta in [0, 360).
Extended Turned(Extended theta) {
  // fmod keeps the sign of its argument, so a negative angle needs a full turn added: 725 gives 5,
  // while -5 stays -5 and becomes 355.
  const Extended r = std::fmod(theta, 360.0L);
  return r < 0 ? r + 360 : r;
}

OrbitModel ModelOf(const ElementVector& elements, Extended epochOrigin) {
  return MakeOrbitModel(ReportElementsOf(elements), epochOrigin);
}

// best is passed in because it is the position of one orbit, not a statistic of the values, so it
// may lie away from the median.
QuantityPosterior Summary(std::vector<double>& values, Extended best) {
  QuantityPosterior q;
  q.median = Percentile(values, 50);
  q.p16 = Percentile(values, 16);
  q.p84 = Percentile(values, 84);
  q.p2_5 = Percentile(values, 2.5);
  q.p97_5 = Percentile(values, 97.5);
  q.maximumPosterior = best;
  return q;
}

std::string Interval(Extended low, Extended high, int decimals) {
  return FixedText(low, decimals) + " … " + FixedText(high, decimals);
}

nlohmann::ordered_json QuantityJson(const QuantityPosterior& q) {
  return {{"median", AsDouble(q.median)}, {"p16", AsDouble(q.p16)},
          {"p84", AsDouble(q.p84)},       {"p2_5", AsDouble(q.p2_5)},
          {"p97_5", AsDouble(q.p97_5)},   {"maximum_posterior", AsDouble(q.maximumPosterior)}};
}

}  // namespace

std::vector<PosteriorEphemerisRow> PosteriorEphemeris(const Ephemeris& ephemeris,
                                                      const PosteriorResult& posterior,
                                                      Extended epochOrigin) {
  std::vector<OrbitModel> models;
  models.reserve(posterior.draws.size());
  for (const PosteriorSample& s : posterior.draws) {
    ElementVector elements{};
    // Only the leading kElementCount entries of a sample describe the orbit; the mass and velocity
    // columns after them do not move the position.
    for (int k = 0; k < kElementCount; ++k) elements[k] = s[k];
    models.push_back(ModelOf(elements, epochOrigin));
  }
  const OrbitModel best = ModelOf(posterior.maximumPosterior, epochOrigin);
  std::vector<PosteriorEphemerisRow> rows;
  // Allocated once and overwritten in full at each epoch, so nothing carries over from one row to
  // the next.
  std::vector<double> thetas(models.size());
  std::vector<double> rhos(models.size());
  for (const EphemerisRow& row : ephemeris.rows) {
    // The run's theta less the precession: the angle of the orbit's equinox.
    const Extended centre = row.theta - row.precession;
    for (std::size_t n = 0; n < models.size(); ++n) {
      const SkyPosition p = PositionAtEpoch(models[n], row.epoch);
      // Moves each angle to the turn nearest centre before the percentiles are taken: with centre
      // 359 and a sample at 2, the difference -357 reduces to 3 and 362 is stored. Otherwise
      // samples on both sides of north would split into groups near 0 and 360, and the median
      // could fall between them.
      thetas[n] = static_cast<double>(centre + ReduceAngleDifference(p.theta - centre));
      rhos[n] = static_cast<double>(p.rho);
    }
    const SkyPosition b = PositionAtEpoch(best, row.epoch);
    PosteriorEphemerisRow r;
    r.epoch = row.epoch;
    r.theta = Summary(thetas, centre + ReduceAngleDifference(b.theta - centre));
    r.rho = Summary(rhos, b.rho);
    // Wrapping has to wait until the percentiles exist. Afterwards p16 may be the larger number:
    // 358 and 362 without precession become 358 and 2.
    for (Extended* x : {&r.theta.median, &r.theta.p16, &r.theta.p84, &r.theta.p2_5, &r.theta.p97_5,
                        &r.theta.maximumPosterior})
      *x = Turned(*x + row.precession);
    rows.push_back(r);
  }
  return rows;
}

std::string PosteriorEphemerisListing(const std::vector<PosteriorEphemerisRow>& rows,
                                      const PosteriorResult& posterior,
                                      const std::string& equinoxSentence) {
  TextTable table({{"epoch"}, {"theta"}, {"68 %"}, {"95 %"}, {"rho"}, {"68 %"}, {"95 %"}});
  for (const PosteriorEphemerisRow& r : rows) {
    // Half the 68 % width sets the decimals, with at least three, and all rho cells of the row
    // share them.
    const int rhoDecimals = std::max(3, DecimalsForDigits((r.rho.p84 - r.rho.p16) / 2, 2));
    table.AddRow({FormatEpoch(r.epoch, 1), FixedText(r.theta.median, 2),
                  Interval(r.theta.p16, r.theta.p84, 2), Interval(r.theta.p2_5, r.theta.p97_5, 2),
                  FixedText(r.rho.median, rhoDecimals), Interval(r.rho.p16, r.rho.p84, rhoDecimals),
                  Interval(r.rho.p2_5, r.rho.p97_5, rhoDecimals)});
  }
  // The newline is added only when the sentence does not bring its own.
  return table.Render() + "medians and intervals of theta (deg) and rho (arcsec) over " +
         std::to_string(posterior.draws.size()) + " posterior samples; " + equinoxSentence +
         (equinoxSentence.empty() || equinoxSentence.back() != '\n' ? "\n" : "");
}

std::string PosteriorEphemerisJson(const std::vector<PosteriorEphemerisRow>& rows,
                                   const PosteriorResult& posterior) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const PosteriorEphemerisRow& r : rows)
    list.push_back({{"epoch", AsDouble(r.epoch)},
                    {"theta", QuantityJson(r.theta)},
                    {"rho", QuantityJson(r.rho)}});
  // The count is that of the draws used here, which is below the chain's own sample count when the
  // draws were thinned.
  const nlohmann::ordered_json document = {{"samples", posterior.draws.size()}, {"rows", list}};
  return document.dump(2) + "\n";
}
