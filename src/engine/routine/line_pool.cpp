#include "engine/routine/line_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_LINE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_LINE_POOL 0
#endif
#endif
#ifndef ENGINE_LINE_POOL
#define ENGINE_LINE_POOL 1
#endif

namespace engine {

#if ENGINE_LINE_POOL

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

}  // namespace

void* allocateLines(std::size_t size) {
  const std::size_t sizeClass = classOf(size);
  if (sizeClass >= kClassCount) return ::operator new(size);
  if (FreeBlock* block = freeBlocks[sizeClass]) {
    freeBlocks[sizeClass] = block->next;
    return block;
  }
  const std::size_t bytes = (sizeClass + 1) * kCacheLine;
  if (slabNext[sizeClass] == nullptr ||
      static_cast<std::size_t>(slabEnd[sizeClass] - slabNext[sizeClass]) < bytes) {
    // What is left of the old slab is too small for a block of this class: it stays unused.
    char* slab = static_cast<char*>(::operator new (kSlabBytes, std::align_val_t{kCacheLine}));
    slabNext[sizeClass] = slab;
    slabEnd[sizeClass] = slab + kSlabBytes;
  }
  void* block = slabNext[sizeClass];
  slabNext[sizeClass] += bytes;
  return block;
}

void freeLines(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const std::size_t sizeClass = classOf(size);
  if (sizeClass >= kClassCount) {
    ::operator delete(block);  // the sized form is not declared by every compiler
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = freeBlocks[sizeClass];
  freeBlocks[sizeClass] = freed;
}

#else

void* allocateLines(std::size_t size) {
  return ::operator new(size);
}

void freeLines(void* block, std::size_t) noexcept {
  ::operator delete(block);  // the sized form is not declared by every compiler
}

#endif

}  // namespace engine
