// What no player can see is neither drawn nor held: what lies under a picture
// covering the whole window, and pictures drawn too small to light a pixel.
// Each frame is compared byte for byte with the same tree drawn by a renderer
// that has not seen the frames before (and so skips nothing it learnt).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/shapes.h"
#include "platform/render/renderer.h"
#include "platform/render/target.h"
#include "tests/support/draw_frame.h"
#include "tests/support/harness.h"
#include "tests/support/target_bytes.h"

using namespace plat;

namespace {

constexpr int kW = 200, kH = 100;

// A w x h PNG of stripes, so that a picture drawn one pixel off shows it; alpha
// below 255 makes it see-through, rgb leaves the alpha channel out.
void writePng(const std::filesystem::path& file, int w, int h, Uint8 alpha, bool rgb = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, rgb ? 24 : 32, rgb ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int x = 0; x < w; ++x) {
        SDL_Rect col{x, 0, 1, h};
        SDL_FillRect(s, &col, SDL_MapRGBA(s->format, static_cast<Uint8>(x * 37), static_cast<Uint8>(255 - x * 11), 90, alpha));
    }
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

std::shared_ptr<Image> image(const std::string& path, const GroupPtr& parent, float w, float h, float x, float y) {
    auto img = std::make_shared<Image>(path, w, h);
    img->x = x;
    img->y = y;
    parent->insert(img);
    return img;
}

class Covers : public ::testing::Test {
public:  // the cases below change the scene through it
    void SetUp() override {
        writePng(dir.path() / "world.png", 512, 512, 200);  // 1 MiB: large enough to go early
        writePng(dir.path() / "cover.png", kW, kH, 255);
        writePng(dir.path() / "top.png", 20, 20, 160);
        writePng(dir.path() / "rgb.png", 40, 40, 255, true);
        target = OffscreenTarget::create(kW, kH);
        fresh = OffscreenTarget::create(kW, kH);
        ASSERT_NE(target, nullptr);
        ASSERT_NE(fresh, nullptr);
        renderer = std::make_unique<Renderer>(target->renderer(), dir.path(), nullptr);
        renderer->setSoftwareTarget(target->surface());
        root = std::make_shared<Group>();
        world = std::make_shared<Group>();
        root->insert(world);
        image("world.png", world, 150, 80, 90, 50);
        screen = std::make_shared<Group>();
        root->insert(screen);
        cover = image("cover.png", screen, kW, kH, kW / 2.f, kH / 2.f);
        image("top.png", screen, 20, 20, 60, 40);
    }

    // Draws a frame, and the same tree once on a renderer of its own: true when
    // every byte agrees.
    bool drawSame() {
        test::drawFrame(*renderer, *root);
        Renderer once(fresh->renderer(), dir.path(), nullptr);
        once.setSoftwareTarget(fresh->surface());
        test::drawFrame(once, *root);
        return samePixels();
    }

    bool samePixels() const { return test::bytesOf(*target) == test::bytesOf(*fresh); }

    void drawFrames(unsigned n) {
        for (unsigned i = 0; i < n; ++i) {
            test::drawFrame(*renderer, *root);
        }
    }

    bool holds(const std::string& path) {
        const TextureInfo* t = renderer->textures().peek(path);
        return t && t->texture;
    }

    // Two sweeps: what is let go early is gone by then.
    static constexpr unsigned kSoon = 2 * Renderer::kSweepEveryFrames + 1;

    test::TempDir dir;
    std::unique_ptr<OffscreenTarget> target, fresh;
    std::unique_ptr<Renderer> renderer;
    GroupPtr root, world, screen;
    std::shared_ptr<Image> cover;
};

} // namespace

// Under the cover the world is not drawn, and its picture goes; whatever ends
// the cover, that very frame shows the world again, pixel for pixel.
TEST_F(Covers, WhatACoverHidesGoesAndShowsAgainTheFrameTheCoverGoes) {
    struct Case {
        const char* what;
        std::function<void(Covers&)> uncover;
    } cases[] = {
        {"hidden", [](Covers& t) { t.cover->visible = false; }},
        {"its screen hidden", [](Covers& t) { t.screen->visible = false; }},
        {"no longer wholly opaque", [](Covers& t) { t.cover->alpha = 0.99f; }},
        {"moved one pixel", [](Covers& t) { t.cover->x += 1; }},
        {"a hair smaller", [](Covers& t) { t.cover->xScale = 0.999f; }},
        {"turned", [](Covers& t) { t.cover->rotation = 0.5f; }},
        {"removed", [](Covers& t) { t.screen->remove(t.cover); }},
        {"moved below the world", [](Covers& t) {
             t.screen->remove(t.cover);
             t.root->insertAt(0, t.cover);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_TRUE(drawSame());
        ASSERT_TRUE(holds("world.png"));
        ASSERT_TRUE(drawSame());  // the first frame that skips
        drawFrames(kSoon);
        EXPECT_TRUE(drawSame());
        EXPECT_FALSE(holds("world.png"));
        EXPECT_TRUE(holds("cover.png"));
        EXPECT_TRUE(holds("top.png"));
        c.uncover(*this);
        EXPECT_TRUE(drawSame());
        EXPECT_TRUE(holds("world.png"));
        EXPECT_TRUE(drawSame());
    }
}

// A picture that something over the cover uses too stays, hidden or shown; a
// hidden object outside the cover still holds its picture as before.
TEST_F(Covers, WhatIsAlsoUsedOverTheCoverStays) {
    auto popup = std::make_shared<Group>();
    root->insert(popup);
    image("world.png", popup, 20, 20, 30, 30);
    auto hidden = std::make_shared<Group>();
    hidden->visible = false;
    root->insert(hidden);
    image("rgb.png", hidden, 20, 20, 30, 30);
    image("rgb.png", world, 20, 20, 150, 30);
    drawFrames(kSoon);
    EXPECT_TRUE(drawSame());
    EXPECT_TRUE(holds("world.png"));
    EXPECT_TRUE(holds("rgb.png"));
    popup->visible = false;  // a hidden object over the cover still holds it
    drawFrames(kSoon);
    EXPECT_TRUE(holds("world.png"));
    root->remove(popup);
    drawFrames(kSoon);
    EXPECT_FALSE(holds("world.png"));
}

// What a cover let go is brought back on workers ahead of the cover's going,
// held while the cover stays, and ready when it goes: nothing waits for it.
TEST_F(Covers, BroughtBackPicturesAreReadyTheFrameTheCoverGoes) {
    drawFrames(kSoon);
    ASSERT_FALSE(holds("world.png"));
    const unsigned decodes = renderer->textures().decodes();
    renderer->bringBack(*world);
    renderer->bringBack(*world);  // asked twice, decoded once
    for (int i = 0; i < 5000 && !renderer->textures().decodesDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    drawFrames(kSoon);  // the cover stays a while: what came back stays with it
    EXPECT_TRUE(holds("world.png"));
    cover->visible = false;
    EXPECT_TRUE(drawSame());
    EXPECT_EQ(renderer->textures().decodes(), decodes + 1);
    EXPECT_EQ(renderer->textures().decodesWaitedFor(), 0u);
    // Only what a cover let go comes back: a picture never drawn is not decoded.
    image("rgb.png", world, 20, 20, 30, 30)->visible = false;
    renderer->bringBack(*world);
    EXPECT_EQ(renderer->textures().decodesInFlight(), 0u);
    EXPECT_FALSE(holds("rgb.png"));
}

// A quad the software renderer would copy into no pixel is not drawn and does
// not ask for its picture; the rest, turned ones among them (SDL's triangles
// follow rules of their own), draw as SDL draws them.
TEST_F(Covers, PicturesTooSmallToLightAPixelAreNotDrawnNorHeld) {
    struct Case {
        const char* what;
        const char* path;
        float w, h, x, y, rotation;
        bool skipped;
    } cases[] = {
        {"a tenth of a pixel wide", "top.png", 0.1f, 20, 50.5f, 50, 0, true},
        {"just under a pixel high", "top.png", 20, 0.999f, 50, 50.2f, 0, true},
        {"flat", "top.png", 20, 0, 50, 50, 0, true},
        {"astride a pixel's edge", "top.png", 0.6f, 20, 50, 50, 0, true},
        {"opaque, without alpha, blended by SDL", "rgb.png", 0.5f, 30, 70.7f, 40, 0, true},
        {"at 1/10000 scale", "world.png", 0.0256f, 0.0256f, 99.99f, 50.01f, 0, true},
        {"exactly a pixel", "top.png", 1, 1, 50.5f, 50.5f, 0, false},
        {"a pixel and a half", "top.png", 1.5f, 20, 50.3f, 50, 0, false},
        {"turned, away from a pixel centre", "top.png", 0.05f, 0.05f, 40, 40, 30, false},
        {"turned, over a pixel centre", "top.png", 0.5f, 0.5f, 40.5f, 40.5f, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = std::make_shared<Group>();
        image("cover.png", scene, kW, kH, kW / 2.f, kH / 2.f)->alpha = 0.5f;  // something under it to show a change
        auto pic = image(c.path, scene, c.w, c.h, c.x, c.y);
        pic->rotation = c.rotation;
        auto draw = [&](Renderer& r) {
            test::drawFrame(r, *scene);
        };
        Renderer skipping(target->renderer(), dir.path(), nullptr);
        skipping.setSoftwareTarget(target->surface());
        draw(skipping);
        // All of it through SDL, as given.
        Renderer bare(fresh->renderer(), dir.path(), nullptr);
        bare.setSkipHidden(false);
        draw(bare);
        EXPECT_TRUE(samePixels());
        const TextureInfo* held = skipping.textures().peek(c.path);
        EXPECT_EQ(held == nullptr, c.skipped);
        if (!c.skipped) continue;
        // What SDL draws of it is nothing at all.
        scene->remove(pic);
        draw(bare);
        EXPECT_TRUE(samePixels());
    }
}

// Pictures that show now and then, each moment announced: once let go, hidden
// objects no longer hold them, and an announcement brings them back ahead.
TEST_F(Covers, PicturesHeldWhileShownGoWhenHiddenAndComeBackWhenAnnounced) {
    screen->visible = false;
    auto counts = std::make_shared<Group>();
    root->insert(counts);
    auto count = image("world.png", counts, 40, 40, 50, 50);
    drawFrames(1);
    ASSERT_TRUE(holds("world.png"));
    root->remove(world);
    count->visible = false;
    drawFrames(kSoon);
    EXPECT_TRUE(holds("world.png"));  // hidden, it holds its picture
    renderer->holdWhileShown(*counts);
    drawFrames(kSoon);
    EXPECT_FALSE(holds("world.png"));
    renderer->prefetch(*counts);
    for (int i = 0; i < 5000 && !renderer->textures().decodesDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    count->visible = true;
    EXPECT_TRUE(drawSame());
    EXPECT_EQ(renderer->textures().decodesWaitedFor(), 0u);
    // Drawn again, it is held as any other: hidden once more, it stays.
    count->visible = false;
    drawFrames(kSoon);
    EXPECT_TRUE(holds("world.png"));
}

// A closed screen's large pictures go before the next frame draws, so that the
// next screen never decodes while they are held; what the tree drawn still
// uses stays and is not decoded again.
TEST_F(Covers, AClosedScreensPicturesGoBeforeTheNextFrameUnlessTheTreeStillUsesThem) {
    struct Case {
        const char* what;
        std::function<void(Covers&, const GroupPtr& closed, const GroupPtr& next)> change;  // as the screen goes
        bool kept;
    } cases[] = {
        {"nothing else uses it", [](Covers&, const GroupPtr&, const GroupPtr&) {}, false},
        {"the next screen uses it", [](Covers&, const GroupPtr&, const GroupPtr& next) { image("shut.png", next, 40, 40, 150, 50); }, true},
        {"a hidden object that stays uses it",
         [](Covers& t, const GroupPtr&, const GroupPtr&) { image("shut.png", t.world, 40, 40, 30, 30)->visible = false; }, true},
        {"put back the same frame", [](Covers& t, const GroupPtr& closed, const GroupPtr&) { t.root->insert(closed); }, true},
        {"something under a cover uses it", [](Covers& t, const GroupPtr&, const GroupPtr& next) {
             image("shut.png", t.world, 40, 40, 30, 30);
             image("cover.png", next, kW, kH, kW / 2.f, kH / 2.f);
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        writePng(dir.path() / "shut.png", 512, 512, 255);  // 1 MiB
        writePng(dir.path() / "small.png", 64, 64, 255);
        root->remove(screen);
        auto closing = std::make_shared<Group>();
        root->insert(closing);
        image("shut.png", closing, 50, 50, 50, 50);
        image("small.png", closing, 20, 20, 150, 50);
        drawFrames(1);
        ASSERT_TRUE(holds("shut.png"));
        auto next = std::make_shared<Group>();
        root->insert(next);
        image("top.png", next, 20, 20, 60, 40);
        root->remove(closing);
        renderer->letGoSoon(*closing);
        c.change(*this, closing, next);
        const unsigned decodes = renderer->textures().decodes();
        EXPECT_TRUE(drawSame());
        EXPECT_EQ(holds("shut.png"), c.kept);
        EXPECT_TRUE(holds("small.png"));  // small ones wait for the idle drop: decoding them again costs more
        drawFrames(3);
        EXPECT_EQ(holds("shut.png"), c.kept);
        EXPECT_TRUE(drawSame());
        // Only the next screen's own pictures decoded: nothing a closing screen shares, twice.
        const bool coverNew = std::string(c.what) == "something under a cover uses it";
        EXPECT_EQ(renderer->textures().decodes(), decodes + 1 + (coverNew ? 1 : 0));
    }
}

// A cover said to stay (a screen's backdrop) lets go of what it hides the
// first frame it covers, keeps what is also used over it, and what it let go
// comes back ahead of its going with nothing waited for and no pixel changed.
TEST_F(Covers, ACoverSaidToStayLetsGoTheFirstFrameItCovers) {
    auto popup = std::make_shared<Group>();
    root->insert(popup);
    image("rgb.png", popup, 20, 20, 30, 30);
    image("rgb.png", world, 20, 20, 150, 30);  // under the cover, and over it
    screen->visible = false;
    ASSERT_TRUE(drawSame());
    ASSERT_TRUE(holds("world.png"));
    renderer->coverStays(*cover);
    screen->visible = true;
    EXPECT_TRUE(drawSame());
    EXPECT_FALSE(holds("world.png"));
    EXPECT_TRUE(holds("rgb.png"));
    EXPECT_TRUE(holds("cover.png"));
    EXPECT_TRUE(holds("top.png"));
    EXPECT_TRUE(drawSame());
    const unsigned decodes = renderer->textures().decodes();
    renderer->bringBack(*world);
    for (int i = 0; i < 5000 && !renderer->textures().decodesDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    drawFrames(kSoon);  // held while the cover stays
    EXPECT_TRUE(holds("world.png"));
    screen->visible = false;
    EXPECT_TRUE(drawSame());
    EXPECT_EQ(renderer->textures().decodes(), decodes + 1);
    EXPECT_EQ(renderer->textures().decodesWaitedFor(), 0u);
    // Said once: the same cover showing again waits as any other.
    screen->visible = true;
    EXPECT_TRUE(drawSame());
    EXPECT_TRUE(holds("world.png"));
}

// A cover that takes over from last frame's the frame that one goes hides
// all that was skipped: nothing is drawn again, and nothing let go comes back.
TEST_F(Covers, ACoverTakingOverFromAnotherBringsBackNothing) {
    auto next = std::make_shared<Group>();
    root->insert(next);
    auto second = image("cover.png", next, kW, kH, kW / 2.f, kH / 2.f);
    second->visible = false;
    drawFrames(kSoon);
    ASSERT_FALSE(holds("world.png"));
    const unsigned decodes = renderer->textures().decodes();
    cover->visible = false;
    second->visible = true;
    EXPECT_TRUE(drawSame());
    EXPECT_FALSE(holds("world.png"));
    EXPECT_EQ(renderer->textures().decodes(), decodes);
    EXPECT_EQ(renderer->textures().decodesInFlight(), 0u);
}

// Bringing back what shows of a scene leaves its hidden and faded-out objects'
// pictures away; the scene still draws whole the frame the cover goes, and a
// full bring-back later decodes the rest.
TEST_F(Covers, BringingBackWhatShowsLeavesHiddenPicturesAway) {
    writePng(dir.path() / "shut.png", 512, 512, 255);  // 1 MiB
    writePng(dir.path() / "faded.png", 512, 512, 255);
    image("shut.png", world, 40, 40, 30, 30)->visible = false;
    image("faded.png", world, 40, 40, 60, 30)->alpha = 0;
    renderer->preload(*world);
    renderer->coverStays(*cover);
    ASSERT_TRUE(drawSame());
    ASSERT_FALSE(holds("world.png"));
    ASSERT_FALSE(holds("shut.png"));
    ASSERT_FALSE(holds("faded.png"));
    const unsigned decodes = renderer->textures().decodes();
    renderer->bringBackShown(*root);
    for (int i = 0; i < 5000 && !renderer->textures().decodesDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    cover->visible = false;
    EXPECT_TRUE(drawSame());
    EXPECT_EQ(renderer->textures().decodes(), decodes + 1);
    EXPECT_EQ(renderer->textures().decodesWaitedFor(), 0u);
    EXPECT_TRUE(holds("world.png"));
    EXPECT_FALSE(holds("shut.png"));
    EXPECT_FALSE(holds("faded.png"));
    renderer->bringBack(*world);
    EXPECT_EQ(renderer->textures().decodesInFlight(), 2u);
}

// A panel that leaves as the scene under its screen is brought back, taken off
// the tree or faded out for good and kept in it, goes at once, before the scene
// decodes, so the two are never held together; a picture the tree still shows
// elsewhere stays. The scene is counted as coming back until it is drawn, is
// ready ahead of its first frame and draws the same bytes.
TEST_F(Covers, WhatLeavesGoesBeforeTheSceneComesBack) {
    writePng(dir.path() / "panel.png", 512, 512, 255);   // 1 MiB
    writePng(dir.path() / "shared.png", 512, 512, 255);  // also shown beside the panel
    struct Case {
        const char* how;
        std::function<void(Renderer&, Group&)> leave;
    } cases[] = {
        {"taken off", [](Renderer& r, Group& panel) {
             r.letGoSoon(panel);
             panel.removeSelf();
         }},
        {"faded out for good", [](Renderer& r, Group& panel) {
             panel.alpha = 0;
             r.letGoHidden(panel);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        renderer = std::make_unique<Renderer>(target->renderer(), dir.path(), nullptr);
        renderer->setSoftwareTarget(target->surface());
        cover->visible = true;
        auto panel = std::make_shared<Group>();
        screen->insert(panel);
        image("panel.png", panel, 40, 40, 30, 30);
        image("shared.png", panel, 40, 40, 60, 30);
        auto beside = image("shared.png", screen, 40, 40, 120, 30);
        renderer->preload(*world);
        renderer->coverStays(*cover);
        ASSERT_TRUE(drawSame());
        ASSERT_TRUE(holds("panel.png"));
        ASSERT_FALSE(holds("world.png"));
        ASSERT_EQ(renderer->textures().bytesComingBack(), 0u);
        c.leave(*renderer, *panel);
        renderer->bringBackShown(*root);
        EXPECT_FALSE(holds("panel.png"));
        EXPECT_TRUE(holds("shared.png"));
        EXPECT_EQ(renderer->textures().decodesInFlight(), 1u);
        EXPECT_EQ(renderer->textures().bytesComingBack(), 512u * 512u * 4u);
        for (int i = 0; i < 5000 && !renderer->textures().decodesDone(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cover->visible = false;
        EXPECT_TRUE(drawSame());
        EXPECT_EQ(renderer->textures().decodesWaitedFor(), 0u);
        EXPECT_EQ(renderer->textures().bytesComingBack(), 0u);
        EXPECT_TRUE(holds("world.png"));
        EXPECT_FALSE(holds("panel.png"));
        panel->removeSelf();
        beside->removeSelf();
    }
}

// A sheet held as its kept frames goes under the cover as a whole picture does,
// and, brought back while the cover stays, is ready the frame the cover goes:
// the same pixels, and no draw waits for it.
TEST_F(Covers, KeptFramesGoUnderTheCoverAndComeBackAhead) {
    writePng(dir.path() / "sheet.png", 512, 512, 200);
    auto sheet = std::make_shared<ImageSheet>();
    sheet->path = "sheet.png";
    sheet->options.sheetContentWidth = sheet->options.sheetContentHeight = 512;
    sheet->options.frames = {{0, 0, 200, 300, 0, 0, 200, 300}, {256, 0, 256, 512, 0, 0, 256, 512}};
    sheet->options.keep = std::make_shared<FrameKeep>();
    sheet->options.keep->set({1});
    auto part = std::make_shared<SheetImage>(sheet, 1);
    part->x = 70.3f;
    part->y = 40.6f;
    part->xScale = part->yScale = 0.3f;
    world->insert(part);
    const auto keptBytes = [&] {
        size_t n = 0;
        renderer->textures().forEach([&](const std::string& p, size_t bytes) { n += p == "sheet.png" ? bytes : 0; });
        return n;
    };
    cover->visible = false;
    drawFrames(1);
    const size_t held = keptBytes();
    ASSERT_GT(held, 0u);
    ASSERT_FALSE(holds("sheet.png"));  // not whole
    cover->visible = true;
    drawFrames(kSoon);
    EXPECT_EQ(keptBytes(), 0u);
    renderer->bringBack(*world);
    // Until everything brought back has landed: on a loaded machine a worker
    // may still be busy after the first kept texture is ready.
    for (int i = 0; i < 500 && (keptBytes() == 0 || renderer->textures().bytesComingBack() > 0); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        drawFrames(Renderer::kSweepEveryFrames);
    }
    EXPECT_EQ(keptBytes(), held);
    const unsigned decodes = renderer->textures().decodes();
    cover->visible = false;
    EXPECT_TRUE(drawSame());
    EXPECT_EQ(renderer->textures().decodes(), decodes);
    EXPECT_EQ(renderer->textures().decodesWaitedFor(), 0u);
    EXPECT_FALSE(holds("sheet.png"));
}
