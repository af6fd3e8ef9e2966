/*
 * Replaces the global operator new and delete so that heap allocations can be counted per thread.
 * The new forms go through allocate() or allocateAligned(), which raise a thread-local total while
 * an AllocationCounter is alive on that thread. An instance remembers the total at its
 * construction, and count() returns the difference. The helpers must not use operator new
 * themselves, since that would call back into them.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

// A depth rather than a flag, so that when a nested counter ends, the outer one goes on counting.
thread_local int countingDepth = 0;
// Never reset, because counters that are still alive measure from their own starting value.
thread_local std::size_t allocationCount = 0;

void* allocate(std::size_t size) {
  if (countingDepth > 0) ++allocationCount;
  // malloc(0) may return null, which orThrow() would report as running out of memory, so an empty
  // request asks for one byte.
  return std::malloc(size == 0 ? 1 : size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  if (countingDepth > 0) ++allocationCount;
  const std::size_t align = static_cast<std::size_t>(alignment);
  // Rounds up to a multiple of the alignment, as aligned_alloc may require: 20 bytes at alignment
  // 16 become 35 / 16 * 16 = 32. A size of zero becomes one full alignment unit.
  const std::size_t rounded = (size == 0 ? align : (size + align - 1) / align * align);
  return std::aligned_alloc(align, rounded);
}

void* orThrow(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace engine::test {

AllocationCounter::AllocationCounter() : startCount_(allocationCount) {
  ++countingDepth;
}
AllocationCounter::~AllocationCounter() {
  --countingDepth;
}
std::size_t AllocationCounter::count() const {
  return allocationCount - startCount_;
}

}  // namespace engine::test

void* operator new(std::size_t size) {
  return orThrow(allocate(size));
}
void* operator new[](std::size_t size) {
  return orThrow(allocate(size));
}
// The nothrow forms skip orThrow(), so a failed allocation reaches the caller as null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return orThrow(allocateAligned(size, a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return orThrow(allocateAligned(size, a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocateAligned(size, a);
}

// free() accepts memory from both malloc and aligned_alloc, so the delete forms can ignore size
// and alignment.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
