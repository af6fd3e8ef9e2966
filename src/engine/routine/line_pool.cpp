#include "engine/routine/line_pool.h"

#include <cstdint>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define ENGINE_LINE_POOL_HUGE_PAGES 1
#else
#define ENGINE_LINE_POOL_HUGE_PAGES 0
#endif

// Sanitized builds use the pool too, so that the allocator the release build runs on is the
// one the sanitized tests exercise. There the pool poisons every line it does not hand out: a
// free block, and the unused rest of a slab, so that a read or write through a dangling
// pointer to a freed component or routine frame is reported, as it would be for a plain
// allocation. A handed-out block is unpoisoned only as far as its object reaches.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_LINE_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_LINE_POOL_POISONS 1
#endif
#endif
#ifndef ENGINE_LINE_POOL_POISONS
#define ENGINE_LINE_POOL_POISONS 0
#endif
#if ENGINE_LINE_POOL_POISONS
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define ENGINE_POISON_LINES(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define ENGINE_UNPOISON_LINES(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define ENGINE_POISON_LINES(block, bytes) ((void)(block), (void)(bytes))
#define ENGINE_UNPOISON_LINES(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace engine {

// Every block starts a line, pooled or not.
constexpr std::align_val_t kLineAlignment{kCacheLine};

namespace {

constexpr std::size_t kClassCount = 16;  // blocks up to 1 KiB; larger ones are plain allocations
constexpr std::size_t kSlabBytes = 16 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Plain pointers with no destructor: nothing here is torn down at exit.
constinit FreeBlock* freeBlocks[kClassCount] = {};
constinit char* slabNext[kClassCount] = {};
constinit char* slabEnd[kClassCount] = {};

std::size_t classOf(std::size_t size) {
  return (size + kCacheLine - 1) / kCacheLine - 1;
}

#if ENGINE_LINE_POOL_HUGE_PAGES
// Slabs are cut from regions the size of a huge page, so that a pass over many thousands of
// pooled objects does not miss the TLB on nearly every one of them (at 100,000 objects this
// is about a third of the frame). The first region, all that a usual scene needs, is made of
// ordinary pages, so that a small story neither commits a whole huge page nor waits for the
// kernel to find one; the later ones ask for huge pages. The kernel gives one only where it
// can; otherwise the region is made of ordinary pages and works the same.
constexpr std::size_t kRegionBytes = 2 * 1024 * 1024;
static_assert(kRegionBytes % kSlabBytes == 0);

constinit char* regionNext = nullptr;
constinit char* regionEnd = nullptr;
constinit int regionsMapped = 0;

// A region aligned to its size, which is what a huge page needs; null if none can be mapped.
char* mapRegion() {
  const std::size_t mappedBytes = 2 * kRegionBytes;
  void* mapped =
      mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  char* start = static_cast<char*>(mapped);
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  char* aligned = start + ((kRegionBytes - address % kRegionBytes) % kRegionBytes);
  if (aligned != start) munmap(start, static_cast<std::size_t>(aligned - start));
  // The mapping is twice a region, so there is always a tail past the aligned one.
  char* alignedEnd = aligned + kRegionBytes;
  munmap(alignedEnd, static_cast<std::size_t>(start + mappedBytes - alignedEnd));
  // Only advice: where it is not taken, the region is made of ordinary pages.
  if (regionsMapped++ > 0) madvise(aligned, kRegionBytes, MADV_HUGEPAGE);
#if ENGINE_LINE_POOL_POISONS
  // The leak checker does not look into mapped memory unless told: what pooled objects own
  // is reachable through them.
  __lsan_register_root_region(aligned, kRegionBytes);
#endif
  return aligned;
}
#endif

char* newSlab() {
#if ENGINE_LINE_POOL_HUGE_PAGES
  if (regionNext == regionEnd) {
    if (char* region = mapRegion()) {
      regionNext = region;
      regionEnd = region + kRegionBytes;
    }
  }
  if (regionNext != regionEnd) {
    char* slab = regionNext;
    regionNext += kSlabBytes;
    return slab;
  }
#endif
  char* slab = static_cast<char*>(::operator new(kSlabBytes, kLineAlignment));
#if ENGINE_LINE_POOL_POISONS
  __lsan_ignore_object(slab);  // kept for the whole run, as the pool never gives memory back
#endif
  return slab;
}

// A slab's lines are poisoned until they are handed out.
char* newPoisonedSlab() {
  char* slab = newSlab();
  ENGINE_POISON_LINES(slab, kSlabBytes);
  return slab;
}

}  // namespace

void* allocateLines(std::size_t size) {
  const std::size_t sizeClass = classOf(size);
  if (sizeClass >= kClassCount) return ::operator new(size, kLineAlignment);
  if (FreeBlock* block = freeBlocks[sizeClass]) {
    ENGINE_UNPOISON_LINES(block, size < sizeof(FreeBlock) ? sizeof(FreeBlock) : size);
    freeBlocks[sizeClass] = block->next;
    return block;
  }
  const std::size_t bytes = (sizeClass + 1) * kCacheLine;
  if (slabNext[sizeClass] == nullptr ||
      static_cast<std::size_t>(slabEnd[sizeClass] - slabNext[sizeClass]) < bytes) {
    // What is left of the old slab is too small for a block of this class: it stays unused.
    char* slab = newPoisonedSlab();
    slabNext[sizeClass] = slab;
    slabEnd[sizeClass] = slab + kSlabBytes;
  }
  void* block = slabNext[sizeClass];
  slabNext[sizeClass] += bytes;
  ENGINE_UNPOISON_LINES(block, size < sizeof(FreeBlock) ? sizeof(FreeBlock) : size);
  return block;
}

void freeLines(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const std::size_t sizeClass = classOf(size);
  if (sizeClass >= kClassCount) {
    ::operator delete(block, kLineAlignment);  // the sized form is not declared everywhere
    return;
  }
  ENGINE_UNPOISON_LINES(block, sizeof(FreeBlock));
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = freeBlocks[sizeClass];
  freeBlocks[sizeClass] = freed;
  ENGINE_POISON_LINES(block, (sizeClass + 1) * kCacheLine);
}

}  // namespace engine
