#include "platform/render/large_blocks.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plat {

void returnLargeBlocksAtOnce() {
#if defined(__GLIBC__)
    constexpr int kLargeBlock = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

} // namespace plat
