#pragma once

#include "platform/extended.hpp"
#include "platform/indexed_array.hpp"

// Exchange sorts of the first n elements of an array, in place: for
// i = 2 ... n, for j = n down to i, a[j - 1] and a[j] change places when
// a[j - 1] > a[j]. The comparison is strict, so equal elements keep their
// order (the sort is stable). n < 2 changes nothing, and elements beyond n
// are never touched. Quadratic: the arrays hold at most a few thousand.
// Notes: a NaN compares false with everything and so is never exchanged;
// the elements on either side of it are sorted separately. Callers keep
// NaN out (a failed fit is 1e38, not NaN).

// Ascending sort of a[1 ... n] (the residuals of the outlier test).
void SortReals(OneBased<Extended, 499>& a, long n);

// Ascending sort of a[1 ... n] (the recent corrections of the orbit search,
// before a median is read from the middle).
void SortSmallReals(OneBased<Extended, 50>& a, long n);

// Trial table sorted by key[1 ... n] ascending; c1, c2 and c3 follow their
// key row by row. The values are moved unchanged.
void SortTrials(OneBased<float, 2000>& key, OneBased<float, 2000>& c1, OneBased<float, 2000>& c2,
                OneBased<float, 2000>& c3, long n);
