#pragma once

#include <optional>
#include <string>

#include "imports/imported_measures.hpp"
#include "imports/technique_sigma.hpp"
#include "platform/extended.hpp"

// The standard error of an imported measure's position, arcsec: one number
// for both directions, as the weight tables take it.

// The error a file states for a measure: the larger of the error of rho and
// the error of theta as an arc at the separation, rho sigma_theta pi/180.
//   rho          arcsec, > 0
//   rhoError     arcsec; nothing when not stated
//   thetaError   degrees; nothing when not stated
// Returns nothing when neither is stated or both are 0 (a file writes 0
// for an error it does not know as often as for a tiny one, and a weight
// 1/0 is none); an error of 0 beside one above 0 counts as not stated.
std::optional<Extended> StatedSigma(Extended rho, std::optional<Extended> rhoError,
                                    std::optional<Extended> thetaError);

// Gives a measure its sigma: the stated one when there is one, else the
// typical error of its technique from the table.
//   measure     rhoValue and technique filled; sigma, sigmaSource and
//               sigmaBasis are set
//   rhoError, thetaError  the texts of the file's error columns, empty
//               when not stated (numbers of the observation reader's grammar)
//   techniques  the table of typical errors
// Stops with the data error, naming the table and the file's line, when no
// entry of the table matches the measure's technique.
void GiveMeasureSigma(ImportedMeasure& measure, const std::string& file,
                      const std::string& rhoError, const std::string& thetaError,
                      const TechniqueSigmaTable& techniques);

// The sigma as the weight tables write it and as measures are grouped by
// it: two significant digits, without trailing zeros ("0.0135" -> "0.014",
// "0.00002" -> "0.00002", "0.1" -> "0.1").
std::string SigmaText(Extended sigma);
