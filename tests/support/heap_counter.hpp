#pragma once

#include <cstdint>

// Counts the heap allocations of a test program: a test program that calls
// HeapAllocations() links the counting replacements of the global operator
// new (all its forms end in the counted ones), which count every call and
// then take the memory from malloc as usual.

// Calls of operator new (every form) in this process so far.
std::uint64_t HeapAllocations();

// The allocations made while `action` runs.
template <class Action>
std::uint64_t HeapAllocationsOf(Action&& action) {
  const std::uint64_t before = HeapAllocations();
  action();
  return HeapAllocations() - before;
}
