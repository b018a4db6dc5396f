#pragma once

#include <array>

#include "numeric/random.hpp"
#include "platform/extended.hpp"

// Coefficients c1 ... c12 of ln P as a polynomial in u = 500 r, the
// quantile function of the trial periods (P in years, r uniform in [0, 1)).
inline constexpr std::array<Extended, 12> periodLogPolynomial = {
    -2.20038592302443L,     0.395320923444222L,     -0.0140651047392788L,
    0.000297817055140045L,  -3.75276309676466e-06L, 2.96148505471758e-08L,
    -1.51821284077818e-10L, 5.13531862870052e-13L,  -1.13748354489786e-15L,
    1.58736519209883e-18L,  -1.26633323012809e-21L, 4.40435754835436e-25L,
};

// Scale of the polynomial's argument: u = 500 r.
inline constexpr Extended kPeriodQuantileScale = 500;

// The trial period for a variate r in [0, 1): e^(c1 + c2 u + ... + c12 u^11)
// years with u = 500 r.
Extended TrialPeriodForVariate(Extended r);

// One trial period for the random phase of the pipeline.
//   random  the program's generator; exactly one value is drawn
// Returns P in years, from e^c1 = 0.1108 (r = 0) to about 6.2e5 (r -> 1);
// never 0 or below.
Extended SampleTrialPeriod(RandomGenerator& random);
