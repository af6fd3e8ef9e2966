#pragma once

// Where routine frames live. Frames are packed densely in slabs by size class (whole cache
// lines), each frame aligned to a line, so that the routine pass, which visits every frame
// every frame, reads as few lines as the frames fill, close together in the order routines
// started. A freed frame's memory goes back to its class's free list for the next frame of
// that class and never back to the system, so the pool may be used at any time, exit
// included. One thread, as the engine is. In builds with AddressSanitizer every frame is a
// plain allocation of its own, so that the sanitizer sees each one.

#include <cstddef>

namespace engine {

void* allocateRoutineFrame(std::size_t size);
void freeRoutineFrame(void* frame, std::size_t size) noexcept;

}  // namespace engine
