#include "engine/host/HeapPolicy.h"

#include <cstdlib>  // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {
constexpr int kOwnPagesFrom = 128 * 1024;  // glibc's own starting value, kept fixed
}

void HeapPolicy::separateBigBlocks() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
#endif
}

void HeapPolicy::returnFreePages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace engine
