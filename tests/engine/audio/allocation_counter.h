#pragma once

#include <cstddef>

namespace engine::test {

// Counts the calls of any global operator new made on this thread while an instance lives.
// allocation_counter.cpp replaces the global allocation functions of the whole test binary
// (all plain, array, nothrow, sized and aligned forms, on malloc/free, so sanitizers still
// pair every allocation with its release); outside a counting scope they only allocate.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  std::size_t count() const;

 private:
  std::size_t startCount_;
};

}  // namespace engine::test
