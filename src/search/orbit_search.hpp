#pragma once

#include "search/search_state.hpp"

// An observation whose normalised residual exceeds this is excluded by the
// outlier pass, with this exclusion code.
inline constexpr Extended kOutlierThreshold = 5.0L;
inline constexpr std::int16_t kOutlierCode = 3;

// Refines e, T and P of the current orbit by a damped Gauss-Newton search.
//   context         observations, work rows, the current orbit (start and
//                   result in orbE, orbT, orbP), the search state, the
//                   generator and the time budget
//   rejectOutliers  after the iterations, exclude the worst observation when
//                   its normalised residual is above 5 and search again
// Every trial (e, T, P) gets its own least-squares Thiele-Innes
// coefficients. An iteration solves the normal equations of the numerical
// derivatives for the corrections, shortens the step factor while the step
// makes the fit worse, makes a random restart scaled by the recent
// corrections when the factor collapses or e comes near 1, tunes the factor
// by 1/1.1 and 1.03, and applies the step. The search ends when every
// correction is below 1e-6, or when |e - 1| < 0.001, e > 1, the iteration
// limit is passed, the factor falls below 1e-10, 1440 minutes have passed
// since the budget's start, or the period of the iteration's start was
// below 1 year. After every iteration the console shows the state of the
// search (on a screen; otherwise once, when the search ends) and the key
// "a" ends the program at once.
// Notes:
//  1. With fewer than three observations in use no orbit can be fitted: the
//     search makes no iteration, leaves the orbit as it is and sets
//     searchRms to 1e38.
//  2. A singular system of corrections counts as corrections of 0, which
//     ends the search as converged.
//  3. The outlier pass is made only for e < 50; for e >= 50 no outlier is
//     taken as found, so a search never resumes on an earlier finding.
//  4. Draws from the generator only in the random restarts: up to 750 tries
//     of k values each.
//  5. The trials are solved by context.trials, on the threads of its pool:
//     the records of an iteration together, the trials of the step factor
//     in batches with those the search is likely to ask for next, the tries
//     of a restart in batches taken in order up to the stop rule. Every
//     decision is taken on the results in the order of the one-threaded
//     search, so the result, the values drawn and the console are the same
//     on any number of threads, to the bit; trials solved on speculation and
//     not asked for change nothing.
//  6. The base trial of an iteration is nearly always a trial the search
//     took in the last one (its longer step), found by its bits among the
//     evaluator's kept trials and not solved again; an exclusion forgets
//     them.
void SearchOrbit(SearchContext& context, bool rejectOutliers);
