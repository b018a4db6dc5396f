#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/run_error.hpp"

[[noreturn]] void StopOnIndexOutOfRange(long index, long first, long last);

// A fixed array indexed first ... last, as the system's arrays are declared
// (most from 1). Every index is tested; one outside the range stops the run
// with the range check error.
template <class T, long First, long Last>
class IndexedArray {
  static_assert(Last >= First);

 public:
  static constexpr long kFirst = First;
  static constexpr long kLast = Last;
  static constexpr std::size_t kSize = static_cast<std::size_t>(Last - First + 1);

  T& operator[](long index) {
    if (index < First || index > Last) [[unlikely]]
      StopOnIndexOutOfRange(index, First, Last);
    return items_[static_cast<std::size_t>(index - First)];
  }
  const T& operator[](long index) const {
    if (index < First || index > Last) [[unlikely]]
      StopOnIndexOutOfRange(index, First, Last);
    return items_[static_cast<std::size_t>(index - First)];
  }
  void Fill(const T& value) { items_.fill(value); }

 private:
  std::array<T, kSize> items_{};
};

// An array indexed 1 ... N.
template <class T, long N>
using OneBased = IndexedArray<T, 1, N>;
