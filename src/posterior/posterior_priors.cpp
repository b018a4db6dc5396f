/*
 * Turns the text of a prior option into a Gaussian prior and prints the priors in force as lines
 * of text. AddPriorText cuts the text at the first '=', ParseGaussian cuts the rest into value and
 * error, and WholeNumber converts each piece. The prior is stored only after every check has
 * passed, so a refused text leaves the priors as they were. PriorLines works from the stored
 * priors alone.
 */
#include "posterior/posterior_priors.hpp"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "text/number_text.hpp"

namespace {

// A number filling the whole of `text`; nothing otherwise.
std::optional<Extended> WholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Without this test strtold would consume nothing, the end check would still match, and a blank
  // would count as 0.
  if (text.empty()) return std::nullopt;
  // strtold needs a terminating null, which a string_view into a longer text does not have.
  const std::string copy(text);
  char* end = nullptr;
  const Extended value = std::strtold(copy.c_str(), &end);
  // Text left over, as in "1.2x", is refused, and so are "nan", "inf" and numbers that overflow to
  // infinity.
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<GaussianPrior> ParseGaussian(std::string_view text) {
  GaussianPrior prior;
  std::size_t split = text.find("+-");
  // Both separators, "+-" and the UTF-8 sign, are two bytes long, so one width serves for either.
  const std::size_t width = 2;
  if (split == std::string_view::npos) {
    split = text.find("\xC2\xB1");  // "±" in UTF-8, two bytes
  }
  // "33.0+-1.2" splits at 4 into "33.0" and "1.2". Without a separator split is npos, and substr
  // takes the whole text as the value.
  const auto value = WholeNumber(text.substr(0, split));
  if (!value || *value <= 0) return std::nullopt;
  prior.value = *value;
  if (split != std::string_view::npos) {
    const auto error = WholeNumber(text.substr(split + width));
    if (!error || *error < 0) return std::nullopt;
    prior.error = *error;
  }
  return prior;
}

std::string Shown(Extended x) { return ShortestText(AsDouble(x)); }

}  // namespace

bool AddPriorText(const std::string& text, PosteriorPriors& priors) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) return false;
  const std::string_view key = std::string_view(text).substr(0, equals);
  const auto prior = ParseGaussian(std::string_view(text).substr(equals + 1));
  if (!prior) return false;
  if (key == "parallax") {
    priors.parallax = prior;
  } else if (key == "mass" && prior->error > 0) {
    // "mass=1.4" parses with error 0 and so ends in the refusal below. A second prior for the same
    // key replaces the first.
    priors.mass = prior;
  } else {
    return false;
  }
  return true;
}

std::string PriorLines(const PosteriorPriors& priors) {
  std::string lines;
  lines += "  P      log-uniform in [" + Shown(priors.periodMin) + ", " + Shown(priors.periodMax) +
           "] yr\n";
  lines += "  a      log-uniform in [" + Shown(priors.axisMin) + ", " + Shown(priors.axisMax) +
           "] arcsec\n";
  lines += "  e      uniform in [0, 1)\n";
  lines += "  i      cos i uniform in [-1, 1]\n";
  lines += "  Node, omega  uniform in [0, 360) deg\n";
  lines += "  T      through the mean anomaly at the mean epoch of the measures, uniform\n";
  if (priors.relativeWeights)
    lines += "  s      error of unit weight, p(s) ~ 1/s (integrated out; S floored at N (1 µas)^2)\n";
  if (priors.velocities) {
    const VelocityPriors& v = *priors.velocities;
    lines += std::string(v.doubleLined ? "  K1, K2" : "  K1    ") + " uniform in [0, " +
             Shown(v.semiAmplitudeMax) + "] km/s\n";
    lines += "  V0     uniform in [" + Shown(-v.systemicMax) + ", " + Shown(v.systemicMax) +
             "] km/s\n";
  }
  if (priors.parallax)
    lines += std::string(priors.velocities && priors.velocities->doubleLined
                             ? "  orbital parallax  Gaussian "
                             : "  parallax  Gaussian ") +
             Shown(priors.parallax->value) + " ± " + Shown(priors.parallax->error) + " mas\n";
  if (priors.mass)
    lines += "  mass sum  Gaussian " + Shown(priors.mass->value) + " ± " +
             Shown(priors.mass->error) + " Msun\n";
  return lines;
}
