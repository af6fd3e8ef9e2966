#include "player/heap_settings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lorekit_player {

void useStartupHeapSettings() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

void useSteadyHeapSettings() {
#if defined(__GLIBC__)
  // Fixed values: glibc's own would raise the threshold after the first big free, keeping
  // later pictures on the heap again.
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
  malloc_trim(0);
#endif
}

}  // namespace lorekit_player
