#include "engine/routine/routine_frame_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_ROUTINE_FRAME_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_ROUTINE_FRAME_POOL 0
#endif
#endif
#ifndef ENGINE_ROUTINE_FRAME_POOL
#define ENGINE_ROUTINE_FRAME_POOL 1
#endif

namespace engine {

#if ENGINE_ROUTINE_FRAME_POOL

namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kClassCount = 16;  // frames up to 1 KiB; larger ones are plain allocations
constexpr std::size_t kSlabBytes = 16 * 1024;

struct FreeFrame {
  FreeFrame* next;
};

// Plain pointers with no destructor: nothing here is torn down at exit.
constinit FreeFrame* freeFrames[kClassCount] = {};
constinit char* slabNext[kClassCount] = {};
constinit char* slabEnd[kClassCount] = {};

std::size_t classOf(std::size_t size) {
  return (size + kLine - 1) / kLine - 1;
}

}  // namespace

void* allocateRoutineFrame(std::size_t size) {
  const std::size_t sizeClass = classOf(size);
  if (sizeClass >= kClassCount) return ::operator new(size);
  if (FreeFrame* frame = freeFrames[sizeClass]) {
    freeFrames[sizeClass] = frame->next;
    return frame;
  }
  const std::size_t bytes = (sizeClass + 1) * kLine;
  if (slabNext[sizeClass] == nullptr ||
      static_cast<std::size_t>(slabEnd[sizeClass] - slabNext[sizeClass]) < bytes) {
    // What is left of the old slab is too small for a frame of this class: it stays unused.
    char* slab = static_cast<char*>(::operator new (kSlabBytes, std::align_val_t{kLine}));
    slabNext[sizeClass] = slab;
    slabEnd[sizeClass] = slab + kSlabBytes;
  }
  void* frame = slabNext[sizeClass];
  slabNext[sizeClass] += bytes;
  return frame;
}

void freeRoutineFrame(void* frame, std::size_t size) noexcept {
  if (frame == nullptr) return;
  const std::size_t sizeClass = classOf(size);
  if (sizeClass >= kClassCount) {
    ::operator delete(frame, size);
    return;
  }
  auto* freed = static_cast<FreeFrame*>(frame);
  freed->next = freeFrames[sizeClass];
  freeFrames[sizeClass] = freed;
}

#else

void* allocateRoutineFrame(std::size_t size) {
  return ::operator new(size);
}

void freeRoutineFrame(void* frame, std::size_t size) noexcept {
  ::operator delete(frame, size);
}

#endif

}  // namespace engine
