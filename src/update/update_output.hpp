#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "update/orbit_update.hpp"

// The update of a published orbit as text and as JSON.

// The listing: how the positions are weighed (when the update says), the
// O-C of every measure against the published orbit and
// its rms, the local fit (FitListing), old and new elements side by side
// with the change in units of the new sigma, the rms against the new orbit
// and the flags.
//   update    UpdateOrbit's
//   set       the measures it was made with
//   measures  where the measures are from, for the heading ("input.txt")
std::string UpdateListing(const OrbitUpdate& update, const ObservationSet& set,
                          const std::string& measures);

// The JSON: the keys of the fit (FitResultJson: elements, element_order,
// free, covariance, correlation, unit_weight_error, degrees_of_freedom,
// absolute_sigma, condition_number, chi2, fit, start) and
//   published       {source, elements: {NAME: value}}
//   changes         {NAME: {before, after, change, sigma, change_in_sigma, fixed}}
//   residuals       [{index, epoch, in_use, before: {rho, theta, d_rho, d_theta,
//                   arc}, after: {...}}] (arcsec and degrees)
//   rms             {before, after} (arcsec)
//   flags           the flags' sentences
//   positions_weighed_by  how the positions are weighed (when the update
//                   says)
nlohmann::ordered_json UpdateJson(const OrbitUpdate& update, const ObservationSet& set);
