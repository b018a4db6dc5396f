/*
 * Formats a posterior as the text report and picks the default thinning for saved samples.
 * PosteriorListing writes the chain's size, a table of quantities, notes on velocities and
 * parallax, the verdict of Lines on the chain and the orbit, and finally the priors. Table rows
 * pass through AddQuantityRow, which fits the decimals to each quantity's own uncertainty.
 */
#include "posterior/posterior_listing.hpp"

#include <algorithm>
#include <cmath>

#include "errors/element_error_texts.hpp"
#include "text/shown_numbers.hpp"
#include "text/text_table.hpp"

namespace {

// The digits of an interval's half-width that the values are shown to.
constexpr int kIntervalDigits = 2;

// A value that is not finite, such as one read back from a null, shows as a dash.
std::string Shown(Extended x, int decimals) {
  return std::isfinite(x) ? FixedText(x, decimals) : std::string("-");
}

// The half-width of the 68 % interval sets the decimals for all values in the row, so they line up
// with the precision the posterior supports. The cap of 12 keeps an extremely narrow interval from
// producing endless digits.
void AddQuantityRow(TextTable& table, const std::string& name, const QuantityPosterior& q,
                    const std::string& unit) {
  const Extended halfWidth = (q.p84 - q.p16) / 2;
  const int decimals = std::min(DecimalsForDigits(halfWidth, kIntervalDigits), 12);
  table.AddRow(
      {name, Shown(q.median, decimals), Shown(q.p16, decimals) + " … " + Shown(q.p84, decimals),
       Shown(q.p2_5, decimals) + " … " + Shown(q.p97_5, decimals),
       Shown(q.maximumPosterior, decimals), SignificantText(q.autocorrelationTime, 3), unit});
}

std::string Lines(const PosteriorResult& r) {
  std::string text;
  text += "acceptance " + SignificantText(r.acceptance, 2) + ", autocorrelation time up to " +
          SignificantText(r.autocorrelationTime, 3) + " steps, effective samples " +
          SignificantText(r.effectiveSamples, 3) + "\n";
  // The chain's length in units of its slowest element: 1000 steps with a time of 40 make 25. A
  // time of 0 gives 0 instead of a division by zero.
  const double times =
      r.autocorrelationTime > 0 ? static_cast<double>(r.steps) / r.autocorrelationTime : 0;
  if (r.lengthen) {
    // Rounded up so that the suggested run is not shorter than the factor asks: 1.5 times 100001
    // samples gives 150002.
    const long samples = static_cast<long>(std::ceil(*r.lengthen * static_cast<double>(r.samples)));
    text += "the chain is too short: " + std::to_string(r.steps) + " steps per walker are " +
            SignificantText(times, 2) + " autocorrelation times, 50 are needed; run it about " +
            SignificantText(*r.lengthen, 3) + " times longer (--samples " +
            std::to_string(samples) + ")\n";
  } else {
    text += "the chain is long enough: " + std::to_string(r.steps) + " steps per walker are " +
            SignificantText(times, 3) + " autocorrelation times (50 needed)\n";
  }
  // share is a fraction, shown as a percentage (0.05 as 5 %), and an element without a unit gets
  // no stray space after its bound.
  for (const BoundFlag& f : r.boundFlags)
    text +=
        std::string("flag: the posterior runs into the ") + (f.upper ? "upper" : "lower") +
        " bound of " + kElementNames[f.element] + " (" + SignificantText(f.bound, 3) +
        (kElementUnits[f.element][0] != '\0' ? std::string(" ") + kElementUnits[f.element] : "") +
        "): " + SignificantText(100 * f.share, 2) +
        " % of the samples lie in the outermost 1 % of its prior's range\n";
  if (r.poorlyConstrained)
    text += "flag: the orbit is poorly constrained: the period's 68 % interval is " +
            SignificantText(r.elements[kElementP].p16, 3) + " … " +
            SignificantText(r.elements[kElementP].p84, 3) + " yr\n";
  return text;
}

}  // namespace

long DefaultThin(const PosteriorResult& result) {
  // Keeps about two samples per autocorrelation time, as closer ones add little that is
  // independent. The second limit lowers the step for short chains so that enough samples remain,
  // and the outer maximum keeps it usable as a loop step: a time of 1.5 floors to 0 and yields 1.
  const long byTime = static_cast<long>(std::floor(result.autocorrelationTime / 2));
  return std::max(1L, std::min(byTime, result.samples / kFewestThinnedSamples));
}

std::string PosteriorListing(const PosteriorResult& r) {
  std::string text = "posterior: " + std::to_string(r.samples) + " samples, " +
                     std::to_string(r.walkers) + " walkers × " + std::to_string(r.steps) +
                     " steps after " + std::to_string(r.burn) + " of burn-in, seed " +
                     std::to_string(r.seed) + ", " + SignificantText(r.seconds, 2) + " s on " +
                     std::to_string(r.threads) + (r.threads == 1 ? " thread" : " threads") + "\n\n";
  TextTable table({{"element", ColumnAlign::kLeft},
                   {"median"},
                   {"16 … 84 %"},
                   {"2.5 … 97.5 %"},
                   {"max. posterior"},
                   {"τ"},
                   {"unit", ColumnAlign::kLeft}});
  for (int k = 0; k < kElementCount; ++k)
    AddQuantityRow(table, kElementNames[k], r.elements[k], kElementUnits[k]);
  // The mass sum and the velocity quantities are optional, so the table has rows only for those
  // the result holds.
  if (r.mass) AddQuantityRow(table, "mass", *r.mass, "Msun");
  if (r.combined)
    for (int k = 0; k < kVelocityQuantities; ++k)
      if (r.combined->quantities[k])
        AddQuantityRow(table, kVelocityQuantityNames[k], *r.combined->quantities[k],
                       kVelocityQuantityUnits[k]);
  text += table.Render();
  text += "\n";
  if (r.combined) {
    const CombinedPosterior& c = *r.combined;
    text += std::string(c.doubleLined ? "double-lined" : "single-lined") + ": " +
            std::to_string(c.velocities) + " velocities of rv.txt, time scale " + c.timeScales;
    // A floor of 0 adds nothing to the velocity errors and is not mentioned.
    if (c.rvFloor > 0) text += ", sigma floor " + SignificantText(c.rvFloor, 3) + " km/s";
    text += "; positions weighed by " + c.positionWeighting + "\n";
    if (c.doubleLined)
      text += "parallax is the orbital parallax of a and K1 + K2; the masses follow from it\n";
  }
  // Left out for a double-lined pair, whose parallax comes from the orbit itself, so quoting the
  // prior's value as the source of the mass sum would mislead.
  if (r.mass && r.priors.parallax && !(r.combined && r.combined->doubleLined))
    text += "mass sum with the parallax " + SignificantText(r.priors.parallax->value, 4) + " ± " +
            SignificantText(r.priors.parallax->error, 2) + " mas\n";
  text +=
      "T is the periastron passage nearest the run's; τ is the autocorrelation time in "
      "steps\n";
  text += Lines(r);
  // The epoch is printed with the priors because the mean anomaly they refer to has a meaning only
  // at a stated epoch.
  text += "\npriors (mean anomaly at " + FixedText(r.referenceEpoch, 2) + "):\n";
  text += PriorLines(r.priors);
  return text;
}
