// How pictures are decoded, held and let go: once each, as their texture only,
// early when their screen is gone, ahead when asked, and never fatally when a
// file is damaged.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/mask.h"
#include "platform/render/renderer.h"
#include "platform/render/target.h"
#include "platform/storage/image_header.h"
#include "tests/support/harness.h"
#include "tests/support/draw_frame.h"

using namespace plat;

namespace {

void writePng(const std::filesystem::path& file, int w, int h, SDL_Color fill) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, fill.r, fill.g, fill.b, fill.a));
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

size_t heapInUse() {
#if defined(__GLIBC__)
    const auto m = mallinfo2();
    return m.uordblks + m.hblkhd;
#else
    return 0;
#endif
}

size_t lines(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

constexpr SDL_Color kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

class PictureHolding : public ::testing::Test {
protected:
    void SetUp() override {
        writePng(dir.path() / "big.png", 512, 512, kRed);  // 1 MiB as a texture
        writePng(dir.path() / "small.png", 16, 16, kRed);
        writePng(dir.path() / "dense.png", 256, 256, kRed);
        writePng(dir.path() / "dense@2x.png", 512, 512, kBlue);
        target = OffscreenTarget::create(200, 100);
        ASSERT_NE(target, nullptr);
        renderer = std::make_unique<Renderer>(target->renderer(), dir.path(), nullptr);
        root = std::make_shared<Group>();
    }

    void draw(unsigned frames = 1) {
        for (unsigned i = 0; i < frames; ++i) {
            test::drawFrame(*renderer, *root);
        }
    }

    std::shared_ptr<Image> image(const std::string& path, const GroupPtr& parent, float x = 50, float y = 50) {
        auto img = std::make_shared<Image>(path, 10, 10);
        img->x = x;
        img->y = y;
        parent->insert(img);
        return img;
    }

    std::set<std::string> held() const {
        std::set<std::string> out;
        renderer->textures().forEach([&](const std::string& path, size_t bytes) {
            if (bytes) out.insert(path);
        });
        return out;
    }

    test::TempDir dir;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<Renderer> renderer;
    GroupPtr root;
};

} // namespace

TEST_F(PictureHolding, EachPictureIsDecodedOnceAndHeldOnlyAsItsTexture) {
    struct Case {
        const char* path;
        float pixelsPerUnit;
        int w, h;  // the file drawn
    } cases[] = {
        {"big.png", 1, 512, 512},
        {"dense.png", 2, 512, 512},  // the "@2x" file alone: the plain one is not decoded to size it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        renderer = std::make_unique<Renderer>(target->renderer(), dir.path(), nullptr);
        renderer->setPixelsPerUnit(c.pixelsPerUnit);
        auto& cache = renderer->textures();
        const size_t before = heapInUse();
        const TextureInfo& info = cache.get(c.path);
        const size_t grown = heapInUse() - before;
        ASSERT_NE(info.texture, nullptr);
        int w = 0, h = 0;
        Uint32 format = 0;
        SDL_QueryTexture(info.texture, &format, nullptr, &w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * SDL_BYTESPERPIXEL(format);
        EXPECT_EQ(cache.textureBytes(), bytes);
        // The texture's pixels and nothing like a second copy of them (where the
        // heap can be read: a sanitizer's allocator tells glibc's counters nothing).
        if (before > 0) {
            EXPECT_GE(grown, bytes);
            EXPECT_LT(grown, bytes + bytes / 2);
        }
        auto img = image(c.path, root);
        draw(3);
        EXPECT_EQ(cache.decodes(), 1u);
        root->remove(img);
    }
}

TEST_F(PictureHolding, DamagedOrTruncatedPicturesLogOneLineAndDrawNothing) {
    const std::string good = readAll(dir.path() / "big.png");
    ASSERT_GT(good.size(), 100u);
    struct Case {
        const char* what;
        std::string bytes;
        bool measures;  // its header still gives its size
    } cases[] = {
        {"damaged after a valid header", good.substr(0, 33) + std::string(200, '\x5a'), true},
        {"cut in half", good.substr(0, good.size() / 2), true},
        {"cut inside its header", good.substr(0, 20), false},
        {"not a picture at all", "just some text, not a PNG", false},
        {"empty", "", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "broken" + std::to_string(++n) + ".png";
        writeAll(dir.path() / name, c.bytes);
        const auto size = readImageSize(dir.path() / name, [](std::string_view) {});
        EXPECT_EQ(size.has_value(), c.measures);
        if (size) {
            EXPECT_EQ(size->width, 512);
        }
        // The game's own console line: once, however often it is asked for (the
        // decoder may add its own diagnostics to stderr).
        std::vector<std::string> logged;
        TextureCache cache(target->renderer(), dir.path(), [&](std::string_view l) { logged.emplace_back(l); });
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.get(name).texture, nullptr);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(name), std::string::npos) << logged[0];
        // Drawn, it shows nothing and the rest still draws.
        auto img = image(name, root);
        auto after = image("small.png", root, 150, 50);
        draw(3);
        EXPECT_EQ(renderer->textures().get(name).texture, nullptr);
        EXPECT_NE(renderer->textures().get("small.png").texture, nullptr);
        root->remove(img);
        root->remove(after);
    }
}

TEST_F(PictureHolding, ADamagedDoubleDensityFileFallsBackToThePlainOneWithOneLine) {
    writeAll(dir.path() / "dense@2x.png", readAll(dir.path() / "dense@2x.png").substr(0, 40));
    std::vector<std::string> logged;
    TextureCache cache(target->renderer(), dir.path(), [&](std::string_view l) { logged.emplace_back(l); });
    cache.setPixelsPerUnit(2);
    for (int i = 0; i < 3; ++i) {
        const TextureInfo& info = cache.get("dense.png");
        EXPECT_NE(info.texture, nullptr);
        EXPECT_EQ(info.pixelWidth, 256);
    }
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("dense@2x.png"), std::string::npos) << logged[0];
}

TEST_F(PictureHolding, PicturesLetGoSoonGoOnceNothingDrawnUsesThem) {
    auto screen = std::make_shared<Group>();
    root->insert(screen);
    image("big.png", screen);
    image("small.png", screen);
    auto other = std::make_shared<Group>();
    root->insert(other);
    draw();
    const unsigned soon = 2 * Renderer::kSweepEveryFrames + 1;

    // Still drawn elsewhere: let go but kept.
    auto shared = image("big.png", other);
    root->remove(screen);
    renderer->letGoSoon(*screen);
    draw(soon);
    EXPECT_EQ(held(), (std::set<std::string>{"big.png", "small.png"}));

    // Used by nothing: the large one goes well before the idle drop, the small one waits for it.
    other->remove(shared);
    renderer->letGoSoon(*screen);
    draw(soon);
    EXPECT_EQ(held(), (std::set<std::string>{"small.png"}));
    ASSERT_LT(soon, Renderer::kIdleTextureFrames);

    // Drawn again before its sweep: letting go is called off.
    root->insert(screen);
    draw();
    renderer->letGoSoon(*screen);
    draw(soon);
    EXPECT_EQ(held(), (std::set<std::string>{"big.png", "small.png"}));
    EXPECT_EQ(renderer->textures().decodes(), 3u);  // big, small, and big once more
}

TEST_F(PictureHolding, PreloadDecodesPicturesBeforeTheyShow) {
    auto page = std::make_shared<Group>();
    page->x = 1000;  // far outside the window
    image("big.png", page);
    auto hidden = image("small.png", page);
    hidden->visible = false;
    renderer->preload(*page);
    EXPECT_EQ(held(), (std::set<std::string>{"big.png", "small.png"}));
    EXPECT_EQ(renderer->textures().decodes(), 2u);
    root->insert(page);
    page->x = 0;
    draw();
    EXPECT_EQ(renderer->textures().decodes(), 2u);
}

// A picture decoded on a worker ahead of its moment draws exactly as one decoded
// when first drawn; damage found on the worker costs one line as usual, a
// damaged "@2x" file still leaves the plain one, one never drawn still ages out,
// and a cache closed while a decode is in flight waits for it.
TEST_F(PictureHolding, PrefetchedPicturesAreReadyWhenDrawnAndHeldLikeAnyOther) {
    writeAll(dir.path() / "cut.png", readAll(dir.path() / "big.png").substr(0, 300));
    writeAll(dir.path() / "cutdense.png", readAll(dir.path() / "dense.png"));
    writeAll(dir.path() / "cutdense@2x.png", readAll(dir.path() / "dense@2x.png").substr(0, 300));
    struct Case {
        const char* path;
        float pixelsPerUnit;
        int pixelWidth;  // 0: nothing draws
        size_t lines;
    } cases[] = {
        {"big.png", 1, 512, 0},
        {"dense.png", 2, 512, 0},
        {"cut.png", 1, 0, 1},
        {"cutdense.png", 2, 256, 1},
        {"missing.png", 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<std::string> logged;
        TextureCache cache(target->renderer(), dir.path(), [&](std::string_view l) { logged.emplace_back(l); });
        cache.setPixelsPerUnit(c.pixelsPerUnit);
        cache.prefetch(c.path);
        cache.prefetch(c.path);  // asked twice, decoded once
        for (int i = 0; i < 3; ++i) {
            const TextureInfo& info = cache.get(c.path);
            EXPECT_EQ(cache.decodesInFlight(), 0u);
            EXPECT_EQ(info.texture != nullptr, c.pixelWidth > 0);
            EXPECT_EQ(info.pixelWidth, c.pixelWidth);
        }
        EXPECT_EQ(cache.decodes(), 1u);
        EXPECT_EQ(logged.size(), c.lines);
        if (c.pixelWidth == 0) continue;

        // Byte for byte what a decode when first drawn gives.
        TextureCache plain(target->renderer(), dir.path(), nullptr);
        plain.setPixelsPerUnit(c.pixelsPerUnit);
        const TextureInfo& a = cache.get(c.path);
        const TextureInfo& b = plain.get(c.path);
        EXPECT_EQ(a.opaque, b.opaque);
        const SoftwarePicture* pa = cache.softwarePicture(a.texture);
        const SoftwarePicture* pb = plain.softwarePicture(b.texture);
        ASSERT_TRUE(pa && pb);
        ASSERT_EQ(pa->pitch * pa->h, pb->pitch * pb->h);
        EXPECT_EQ(std::memcmp(pa->pixels, pb->pixels, static_cast<size_t>(pa->pitch) * pa->h), 0);
    }

    // Prefetched and never drawn: the next sweep makes it a texture, and it goes with the idle ones.
    {
        TextureCache cache(target->renderer(), dir.path(), nullptr);
        cache.prefetch("big.png");
        cache.dropUnused(100, 10);
        while (cache.decodesInFlight() > 0) {
            SDL_Delay(1);
            cache.dropUnused(100, 10);
        }
        EXPECT_EQ(cache.textureBytes(), 512u * 512u * 4u);
        cache.setFrame(101);
        cache.dropUnused(100, 10);
        EXPECT_EQ(cache.textureBytes(), 0u);
    }
    // Closed with decodes in flight.
    {
        TextureCache cache(target->renderer(), dir.path(), nullptr);
        cache.prefetch("big.png");
        cache.prefetch("small.png");
    }
}

TEST(MaskPictures, SizedByThePlainFileAndDecodedFromTheOneUsed) {
    test::TempDir dir;
    writePng(dir.path() / "mask.png", 20, 10, SDL_Color{255, 255, 255, 255});
    writePng(dir.path() / "mask@2x.png", 40, 20, SDL_Color{255, 255, 255, 255});
    // The plain file's pixels are never needed at double density: damaged, it still sizes the mask.
    writeAll(dir.path() / "damaged.png", readAll(dir.path() / "mask.png").substr(0, 40));
    std::filesystem::copy_file(dir.path() / "mask@2x.png", dir.path() / "damaged@2x.png");
    struct Case {
        const char* path;
        bool useDouble;
        bool loads;
        int pixelWidth;
    } cases[] = {
        {"mask.png", false, true, 20},
        {"mask.png", true, true, 40},
        {"damaged.png", true, true, 40},
        {"damaged.png", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.useDouble ? " @2x" : ""));
        ::testing::internal::CaptureStderr();
        const auto m = loadMaskPixels(dir.path(), c.path, c.useDouble);
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(m.has_value(), c.loads) << err;
        if (!m) {
            EXPECT_GE(lines(err), 1u);
            continue;
        }
        EXPECT_EQ(m->pixelWidth, c.pixelWidth);
        EXPECT_FLOAT_EQ(m->width, 20);
        EXPECT_FLOAT_EQ(m->height, 10);
        EXPECT_EQ(err, "");
    }
}
