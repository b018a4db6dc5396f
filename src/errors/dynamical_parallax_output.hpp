#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "errors/dynamical_parallax.hpp"

// The dynamical parallax as text and JSON, with the inputs it rests on
// (the relation, the magnitudes and the corrections with their sign).

// "dynamical parallax: 760.19 mas ..." lines for the listing of errors.
std::string DynamicalParallaxText(const DynamicalParallax& result,
                                  const DynamicalParallaxInput& input);

// {parallax, parallax_error, mass_primary, mass_secondary,
//  bolometric_magnitudes, steps, steps_to_1e-6, relation: {name, intercept,
//  slope, form}, magnitudes, bolometric_corrections, bc_sign, P, a}
nlohmann::ordered_json DynamicalParallaxJson(const DynamicalParallax& result,
                                             const DynamicalParallaxInput& input);

// The sentence of the convention of BC, as the outputs state it.
inline constexpr const char* kBolometricCorrectionSign =
    "M_bol = m + 5 + 5 log10(parallax) - BC: BC is counted positive when the star is brighter "
    "bolometrically (the opposite sign of BC_V = M_bol - M_V)";
