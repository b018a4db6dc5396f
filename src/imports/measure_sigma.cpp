#include "imports/measure_sigma.hpp"

#include <algorithm>
#include <cmath>

#include "numeric/constants.hpp"
#include "text/shown_text.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"

namespace {

std::optional<Extended> ErrorOf(const std::string& text) {
  Extended value = 0;
  if (text.empty() || !ParseDecimalReal(text, &value) || !(value > 0)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Extended> StatedSigma(Extended rho, std::optional<Extended> rhoError,
                                    std::optional<Extended> thetaError) {
  std::optional<Extended> sigma;
  if (rhoError && *rhoError > 0) sigma = *rhoError;
  if (thetaError && *thetaError > 0) {
    const Extended arc = rho * *thetaError * kPi / 180;
    sigma = sigma ? std::max(*sigma, arc) : arc;
  }
  return sigma;
}

void GiveMeasureSigma(ImportedMeasure& measure, const std::string& file,
                      const std::string& rhoError, const std::string& thetaError,
                      const TechniqueSigmaTable& techniques) {
  const std::optional<Extended> rhoSigma = ErrorOf(rhoError);
  const std::optional<Extended> thetaSigma = ErrorOf(thetaError);
  if (const auto stated = StatedSigma(measure.rhoValue, rhoSigma, thetaSigma)) {
    measure.sigma = stated;
    measure.sigmaSource = SigmaSource::kStated;
    const bool fromTheta =
        thetaSigma && (!rhoSigma || measure.rhoValue * *thetaSigma * kPi / 180 > *rhoSigma);
    measure.sigmaBasis = fromTheta ? "error of theta " + thetaError + " deg at rho " + measure.rho
                                   : "error of rho " + rhoError;
    return;
  }
  const TechniqueSigma* entry = SigmaOfTechnique(techniques, measure.technique);
  if (!entry)
    StopOnDataLine(file, measure.line,
                   "no entry of " + techniques.source + " gives the sigma of the technique " +
                       (measure.technique.empty() ? std::string("(none)")
                                                  : ShownText(measure.technique)) +
                       " (add a line for it, or \"* SIGMA\" for every other technique)");
  measure.sigma = entry->sigma;
  measure.sigmaSource = SigmaSource::kTechnique;
  measure.sigmaBasis = "technique " +
                       (measure.technique.empty() ? std::string("(none)") : measure.technique) +
                       (entry->remark.empty() ? "" : " (" + entry->remark + ")");
}

std::string SigmaText(Extended sigma) {
  const int decimals = std::max(0, 1 - static_cast<int>(std::floor(std::log10(sigma))));
  return FormatTrimmedFixed(sigma, decimals);
}
