#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <functional>

#include "platform/display/mask.h"
#include "platform/display/shapes.h"
#include "platform/render/renderer.h"
#include "platform/render/target.h"
#include "tests/storage/temp_dir.h"

using namespace plat;

namespace {

// Writes an RGB mask picture whose grey level comes from a function of the pixel.
void writeMask(const std::filesystem::path& file, int w, int h, const std::function<uint8_t(int, int)>& grey) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px + y * s->pitch + 4 * x;
            p[0] = p[1] = p[2] = grey(x, y);
            p[3] = 255;
        }
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

// A small offscreen scene: 120 x 80 pixels, root at the identity transform.
class MaskRender : public ::testing::Test {
protected:
    void SetUp() override {
        target = OffscreenTarget::create(120, 80);
        ASSERT_TRUE(target);
        renderer = std::make_unique<Renderer>(target->renderer(), dir.path(), nullptr);
        root = std::make_shared<Group>();
        // Left half white, right half black, a grey column at x 20..23.
        writeMask(dir.path() / "half.png", 40, 20, [](int x, int) -> uint8_t { return x >= 20 && x < 24 ? 128 : x < 20 ? 255 : 0; });
    }
    void render() {
        renderer->beginFrame({0, 0, 1, 1});  // blue background
        renderer->draw(*root);
        renderer->endFrame();
    }
    SDL_Color at(int x, int y) const {
        SDL_Surface* s = target->surface();
        const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
        return {p[0], p[1], p[2], p[3]};
    }
    std::shared_ptr<MaskedGroup> maskedRed(float x, float y, float w, float h) {
        auto g = std::make_shared<MaskedGroup>();
        auto r = std::make_shared<Rect>(w, h);
        r->fill = {1, 0, 0, 1};
        g->insert(r);
        g->x = x;
        g->y = y;
        root->insert(g);
        return g;
    }

    testing_support::TempDir dir;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<Renderer> renderer;
    GroupPtr root;
};

} // namespace

TEST_F(MaskRender, WhiteShowsBlackHidesGreyFadesAndOutsideIsHidden) {
    auto g = maskedRed(60, 40, 100, 60);  // the red covers x 10..110, y 10..70
    g->mask = Mask{"half.png"};           // the mask covers x 40..80, y 30..50
    render();
    const SDL_Color shown = at(45, 40), hidden = at(70, 40), outside = at(20, 40), grey = at(61, 40);
    EXPECT_EQ(shown.r, 255);
    EXPECT_EQ(shown.b, 0);
    EXPECT_EQ(hidden.r, 0);
    EXPECT_EQ(hidden.b, 255);
    EXPECT_EQ(outside.r, 0);
    EXPECT_EQ(outside.b, 255);
    EXPECT_NEAR(grey.r, 128, 8);
    EXPECT_NEAR(grey.b, 127, 8);
}

TEST_F(MaskRender, MaskFollowsItsOffsetAndTheGroupsTransform) {
    auto g = maskedRed(60, 40, 100, 60);
    g->mask = Mask{"half.png", -20, 0};  // shown part now x 20..40
    render();
    EXPECT_EQ(at(25, 40).r, 255);
    EXPECT_EQ(at(45, 40).r, 0);

    g->mask = Mask{"half.png"};
    g->xScale = 2;  // the mask doubles with the group: x 20..100, shown 20..60
    render();
    EXPECT_EQ(at(25, 40).r, 255);
    EXPECT_EQ(at(55, 40).r, 255);
    EXPECT_EQ(at(70, 40).r, 0);
    EXPECT_EQ(at(70, 40).b, 255);
}

TEST_F(MaskRender, TranslucentContentKeepsItsColourThroughWhite) {
    auto g = maskedRed(60, 40, 100, 60);
    g->children()[0]->fill = {1, 1, 0, 0.5f};  // half-transparent yellow
    g->alpha = 0.8f;
    g->mask = Mask{"half.png"};
    render();
    const SDL_Color masked = at(45, 40);
    g->mask.reset();
    render();
    const SDL_Color plain = at(45, 40);
    EXPECT_NEAR(masked.r, plain.r, 2);
    EXPECT_NEAR(masked.g, plain.g, 2);
    EXPECT_NEAR(masked.b, plain.b, 2);
}

TEST_F(MaskRender, NestedMasksIntersectAndTheOutsideIsUntouched) {
    auto outer = maskedRed(60, 40, 100, 60);
    outer->mask = Mask{"half.png"};  // shown x 40..60
    auto inner = std::make_shared<MaskedGroup>();
    auto r = std::make_shared<Rect>(100, 60);
    r->fill = {0, 1, 0, 1};
    inner->insert(r);
    inner->mask = Mask{"half.png", 10, 0};  // shown x 50..70 of the window
    outer->insert(inner);
    render();
    EXPECT_EQ(at(45, 40).r, 255);  // outer only: red
    EXPECT_EQ(at(45, 40).g, 0);
    EXPECT_EQ(at(55, 40).g, 255);  // both: green over red
    EXPECT_EQ(at(65, 40).b, 255);  // outside the outer mask: background
    EXPECT_EQ(at(5, 5).b, 255);
}

TEST_F(MaskRender, MissingMaskHidesTheGroupAndNoMaskDrawsPlainly) {
    auto g = maskedRed(60, 40, 100, 60);
    g->mask = Mask{"nowhere.png"};
    render();
    EXPECT_EQ(at(45, 40).b, 255);
    g->mask.reset();
    render();
    EXPECT_EQ(at(45, 40).r, 255);
    EXPECT_EQ(at(70, 40).r, 255);
}

TEST(MaskPixelsTest, SampleIsBilinearInsideAndZeroOutside) {
    MaskPixels m;
    m.pixelWidth = 2;
    m.pixelHeight = 1;
    m.width = 2;
    m.height = 1;
    m.luminance = {0, 255};
    EXPECT_NEAR(m.sample(-0.5f, 0), 0.f, 1e-4);   // centre of the black pixel
    EXPECT_NEAR(m.sample(0.5f, 0), 1.f, 1e-4);    // centre of the white pixel
    EXPECT_NEAR(m.sample(0.f, 0), 0.5f, 1e-4);    // half way
    EXPECT_EQ(m.sample(5.f, 0), 0.f);
    EXPECT_EQ(m.sample(0.f, 3.f), 0.f);
}

namespace {

size_t offscreenBatches(const std::vector<CapturedBatch>& batches) {
    return static_cast<size_t>(std::count_if(batches.begin(), batches.end(), [](const CapturedBatch& b) { return b.target; }));
}

} // namespace

// A masked group keeps its finished pixels while nothing under it changes; any
// change to what it draws, where it stands or its mask shows on the next frame.
TEST_F(MaskRender, KeptPixelsLastOnlyWhileNothingChanges) {
    auto g = maskedRed(60, 40, 100, 60);
    g->mask = Mask{"half.png"};
    render();
    std::vector<CapturedBatch> batches;
    renderer->captureBatches(&batches);
    render();
    EXPECT_EQ(offscreenBatches(batches), 0u);  // unchanged: no offscreen pass
    EXPECT_EQ(at(45, 40).r, 255);

    struct Step {
        const char* what;
        std::function<void()> change;
        int x, y;
        SDL_Color want;
    };
    const Step steps[] = {
        {"fill", [&] { g->children()[0]->fill = {0, 1, 0, 1}; }, 45, 40, {0, 255, 0, 255}},
        {"child hidden", [&] { g->children()[0]->alpha = 0.f; }, 45, 40, {0, 0, 255, 255}},
        {"child back", [&] { g->children()[0]->alpha = 1.f; }, 45, 40, {0, 255, 0, 255}},
        {"group moves", [&] { g->x = 40; }, 25, 40, {0, 255, 0, 255}},
        {"mask moves", [&] { g->mask->x = 20; }, 25, 40, {0, 0, 255, 255}},
        {"mask moves the other way", [&] { g->mask->x = -20; }, 25, 40, {0, 0, 255, 255}},
        {"mask back", [&] { g->mask->x = 0; }, 25, 40, {0, 255, 0, 255}},
    };
    for (const auto& s : steps) {
        s.change();
        render();
        const SDL_Color c = at(s.x, s.y);
        EXPECT_EQ(c.r, s.want.r) << s.what;
        EXPECT_EQ(c.g, s.want.g) << s.what;
        EXPECT_EQ(c.b, s.want.b) << s.what;
    }
}

TEST_F(MaskRender, AChangeInsideANestedMaskRedrawsTheOuterOne) {
    auto outer = maskedRed(60, 40, 100, 60);
    outer->mask = Mask{"half.png"};
    auto inner = std::make_shared<MaskedGroup>();
    auto r = std::make_shared<Rect>(100, 60);
    r->fill = {0, 1, 0, 1};
    inner->insert(r);
    inner->mask = Mask{"half.png", 10, 0};
    outer->insert(inner);
    render();
    render();
    EXPECT_EQ(at(55, 40).g, 255);
    r->fill = {1, 1, 1, 1};
    render();
    EXPECT_EQ(at(55, 40).r, 255);
    EXPECT_EQ(at(55, 40).b, 255);
    EXPECT_EQ(at(45, 40).g, 0);  // outer only: still red
    r->fill = {0, 0, 0, 1};
    render();
    EXPECT_EQ(at(55, 40).r, 0);
    EXPECT_EQ(at(55, 40).b, 0);
}

// Two masked groups side by side each keep their own pixels.
TEST_F(MaskRender, SiblingMasksKeepTheirOwnPixels) {
    auto left = maskedRed(60, 40, 100, 60);
    left->mask = Mask{"half.png", -20, 0};  // shown x 20..40
    auto right = maskedRed(60, 40, 100, 60);
    right->children()[0]->fill = {0, 1, 0, 1};
    right->mask = Mask{"half.png", 20, 0};  // shown x 60..80
    for (int frame = 0; frame < 3; ++frame) {
        render();
        EXPECT_EQ(at(25, 40).r, 255) << frame;
        EXPECT_EQ(at(25, 40).g, 0) << frame;
        EXPECT_EQ(at(65, 40).g, 255) << frame;
        EXPECT_EQ(at(65, 40).r, 0) << frame;
    }
}

// A masked group inside a clipped one: the mask and the clip both cut it, the
// clip where it stands on screen although the group draws off screen first.
TEST_F(MaskRender, AClipAroundAMaskedGroupCutsWhereItStands) {
    auto g = maskedRed(60, 40, 100, 60);
    g->mask = Mask{"half.png"};  // shows x 40..60
    g->removeSelf();
    auto clipped = std::make_shared<Group>();
    clipped->clip = Bounds{0, 0, 50, 80};
    clipped->insert(g);
    root->insert(clipped);
    render();
    EXPECT_EQ(at(45, 40).r, 255);
    EXPECT_EQ(at(55, 40).r, 0);
    EXPECT_EQ(at(55, 40).b, 255);
}
