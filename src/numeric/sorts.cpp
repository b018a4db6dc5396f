/*
 * Sorts one-based arrays with one shared loop that compares neighbours and leaves the swap to a
 * callback, so a table's other columns can move with its key.
 */
#include "numeric/sorts.hpp"

#include <utility>

namespace {

// The exchange sort of every array here; `exchange` swaps rows j - 1 and j.
template <class Array, class Exchange>
void ExchangeSort(Array& a, long n, Exchange exchange) {
  // Pass i settles position i - 1: 3 1 2 becomes 1 3 2, then 1 2 3.
  for (long i = 2; i <= n; ++i)
    for (long j = n; j >= i; --j)
      if (a[j - 1] > a[j]) exchange(j);
}

}  // namespace

void SortReals(OneBased<Extended, 499>& a, long n) {
  ExchangeSort(a, n, [&a](long j) { std::swap(a[j - 1], a[j]); });
}

void SortSmallReals(OneBased<Extended, 50>& a, long n) {
  ExchangeSort(a, n, [&a](long j) { std::swap(a[j - 1], a[j]); });
}

void SortTrials(OneBased<float, 2000>& key, OneBased<float, 2000>& c1, OneBased<float, 2000>& c2,
                OneBased<float, 2000>& c3, long n) {
  ExchangeSort(key, n, [&](long j) {
    std::swap(key[j - 1], key[j]);
    std::swap(c1[j - 1], c1[j]);
    std::swap(c2[j - 1], c2[j]);
    std::swap(c3[j - 1], c3[j]);
  });
}
