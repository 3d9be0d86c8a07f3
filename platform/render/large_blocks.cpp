#include "platform/render/large_blocks.h"

// Included first: it is what defines __GLIBC__ for the test below.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plat {

void returnLargeBlocksAtOnce() {
#if defined(__GLIBC__)
    constexpr int kLargeBlock = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    // A threshold raised before this call raised the trim threshold with it.
    mallopt(M_TRIM_THRESHOLD, 2 * kLargeBlock);
#endif
}

void oneHeapForAllThreads() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace plat
