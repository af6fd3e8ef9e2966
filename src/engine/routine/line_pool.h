#pragma once

// Memory in whole cache lines for the objects that the per-frame passes visit every frame:
// routine frames and small components. Blocks are packed densely in slabs by size class (whole
// lines), each aligned to a line, so that a pass reads as few lines as the objects fill, close
// together in the order they were made. A freed block goes back to its class's free list for
// the next block of that class and never back to the system, so the pool may be used at any
// time, exit included. On Linux the slabs come from regions that ask the kernel for huge
// pages (see line_pool.cpp). One thread, as the engine is. Builds with AddressSanitizer use the
// same pool and poison every line that is not handed out, so a use after free is reported.

#include <cstddef>

namespace engine {

constexpr std::size_t kCacheLine = 64;

void* allocateLines(std::size_t size);
void freeLines(void* block, std::size_t size) noexcept;

}  // namespace engine
