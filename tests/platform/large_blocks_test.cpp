#include "platform/render/large_blocks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// Blocks the heap has mapped on their own, each handed back when freed.
size_t ownMappings() { return mallinfo2().hblks; }

// Read back through a volatile, so that the compiler cannot leave a block out.
void* held(void* block) {
    void* volatile kept = block;
    return kept;
}

// A picture-sized block freed early slides glibc's threshold up to its size;
// after that, blocks of that size land in a thread's arena and stay resident.
int largeBlockOnWorkerGetsOwnMapping() {
    std::free(held(std::malloc(8 << 20)));
    plat::returnLargeBlocksAtOnce();
    bool own = false;
    bool returned = false;
    std::thread([&] {
        const size_t before = ownMappings();
        void* picture = held(std::malloc(1 << 20));
        own = ownMappings() == before + 1;
        std::free(picture);
        returned = ownMappings() == before;
    }).join();
    return own && returned ? 0 : 1;
}
#endif

} // namespace

TEST(LargeBlocks, PictureSizedBlocksAlwaysGetMappingsOfTheirOwn) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // In a fresh process: the setting holds for the whole of it, and the
    // arenas of earlier tests could hand out a block without asking the system.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(largeBlockOnWorkerGetsOwnMapping()), testing::ExitedWithCode(0), "");
#else
    GTEST_SKIP() << "glibc's heap is not in use";
#endif
}
