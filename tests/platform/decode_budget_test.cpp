// Decodes ahead that need a buffer each (a renderer keeping its own copy of
// every picture) hold no more of them at once than their budget, and each
// picture still decodes once and shows when first drawn.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/target.h"
#include "platform/render/texture_cache.h"
#include "tests/support/harness.h"

using namespace plat;

namespace {

void writePng(const std::filesystem::path& file, int side) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

constexpr size_t kib(size_t n) { return n * 1024; }

class DecodeBudgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        writePng(dir.path() / "a.png", 256);  // 256 KiB decoded
        writePng(dir.path() / "b.png", 256);
        writePng(dir.path() / "c.png", 512);  // 1 MiB: more than the budget alone
        writePng(dir.path() / "d.png", 256);
        target = OffscreenTarget::create(64, 64);
        ASSERT_NE(target, nullptr);
    }

    // Pumps as frames would until every decode ahead is a texture; the most
    // buffer bytes held at any moment.
    size_t pumpUntilDone(TextureCache& cache) {
        size_t most = cache.decodeBuffersHeld();
        for (int i = 0; i < 20000 && !(cache.decodesDone() && cache.decodesInFlight() == 0); ++i) {
            SDL_Delay(1);
            cache.pumpDecodes();
            most = std::max(most, cache.decodeBuffersHeld());
        }
        return most;
    }

    test::TempDir dir;
    std::unique_ptr<OffscreenTarget> target;
};

} // namespace

TEST_F(DecodeBudgetTest, BuffersHeldAtOnceStayWithinTheBudgetAndEachPictureDecodesOnce) {
    TextureCache cache(target->renderer(), dir.path(), nullptr);
    cache.bufferDecodesAhead(kib(600));
    for (const char* p : {"a.png", "b.png", "c.png", "d.png"}) cache.prefetch(p);
    // a and b fit together; c waits for them, d for c.
    EXPECT_EQ(cache.decodeBuffersHeld(), kib(512));
    EXPECT_FALSE(cache.decodesDone());
    // c alone is more than the budget: it runs by itself.
    EXPECT_EQ(pumpUntilDone(cache), kib(1024));
    EXPECT_EQ(cache.decodeBuffersHeld(), 0u);
    for (const char* p : {"a.png", "b.png", "c.png", "d.png"}) {
        SCOPED_TRACE(p);
        const TextureInfo& info = cache.get(p);
        ASSERT_NE(info.texture, nullptr);
        EXPECT_TRUE(info.opaque);
    }
    EXPECT_EQ(cache.decodes(), 4u);
    EXPECT_EQ(cache.decodesWaitedFor(), 0u);
    EXPECT_EQ(cache.textureBytes(), kib(256) * 3 + kib(1024));
}

TEST_F(DecodeBudgetTest, APictureDrawnBeforeItsTurnLoadsThenAndIsNotDecodedAgain) {
    TextureCache cache(target->renderer(), dir.path(), nullptr);
    cache.bufferDecodesAhead(kib(300));
    cache.prefetch("c.png");
    cache.prefetch("a.png");  // waits behind c
    cache.prefetch("a.png");  // asked again: still one place in the queue
    const TextureInfo& a = cache.get("a.png");
    ASSERT_NE(a.texture, nullptr);
    SDL_Texture* const first = a.texture;
    pumpUntilDone(cache);
    EXPECT_EQ(cache.get("a.png").texture, first);
    EXPECT_EQ(cache.decodes(), 2u);
}

TEST_F(DecodeBudgetTest, ClosingWithDecodesRunningAndWaitingLeavesNothing) {
    {
        TextureCache cache(target->renderer(), dir.path(), nullptr);
        cache.bufferDecodesAhead(kib(300));
        for (const char* p : {"c.png", "a.png", "b.png"}) cache.prefetch(p);
    }
    TextureCache cache(target->renderer(), dir.path(), nullptr);
    cache.bufferDecodesAhead(kib(300));
    for (const char* p : {"c.png", "a.png"}) cache.prefetch(p);
    cache.clear();
    EXPECT_TRUE(cache.decodesDone());
    EXPECT_EQ(cache.decodeBuffersHeld(), 0u);
    EXPECT_EQ(cache.textureBytes(), 0u);
}
