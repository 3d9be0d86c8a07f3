#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/display/text.h"
#include "platform/render/renderer.h"
#include "src/menus/slides.h"
#include "src/menus/title.h"
#include "tests/menus/menus_fixture.h"

using menus_test::kTitleAtMs;
using menus_test::kTitleUnlockMs;
using menus_test::textOf;
using test::Harness;

namespace {

const std::string kMain = "layer_menus.grp_main.main.";

// A fresh install up to the moment the slides take swipes.
void toSlides(Harness& h) { h.runMs(kTitleAtMs + kTitleUnlockMs + 50 + Slides::kInputAtMs + 50); }

// A horizontal drag from x to x + dx across the middle of the stage, one frame a step.
void drag(Harness& h, float dx, float from = 200) {
    h.touch(plat::TouchPhase::Began, from, 0);
    h.touch(plat::TouchPhase::Moved, from + dx / 2, 0);
    h.touch(plat::TouchPhase::Ended, from + dx, 0);
}

class SlidesTest : public ::testing::Test {
protected:
    void SetUp() override { toSlides(h); }
    Slides& slides() { return *g.screens.get<Slides>(); }
    Title& title() { return *g.screens.get<Title>(); }
    // Swipes to the page, waiting out each change.
    void toPage(int page) {
        while (slides().page() < page) {
            drag(h, -200);
            h.runMs(Slides::kChangeMs + 20);
        }
    }
    std::string caption() const { return textOf(h, kMain + "bubble.txt_display"); }

    Harness h;
    Game& g = h.game();
};

} // namespace

TEST(SlidesLaunch, FirstLaunchShowsThemOnceAndASecondLaunchDoesNot) {
    test::TempDir dir;
    Harness::Options o;
    o.dataDir = dir.path();
    {
        Harness h(o);
        toSlides(h);
        auto& g = h.game();
        ASSERT_TRUE(g.screens.isBuilt("slides"));
        EXPECT_TRUE(g.screens.get<Title>()->inputLocked());
        auto saved = nlohmann::ordered_json::parse(h.readFile("userdata.json"), nullptr, false);
        EXPECT_EQ(saved["tutorials"]["main"], true);  // saved as they open
        EXPECT_EQ(textOf(h, kMain + "bubble.txt_display"), Slides::caption(1));
    }
    Harness again(o);
    toSlides(again);
    EXPECT_FALSE(again.game().screens.isBuilt("slides"));
    EXPECT_FALSE(again.game().screens.get<Title>()->inputLocked());
}

TEST_F(SlidesTest, SwipesTurnPagesForwardAndBack) {
    struct Case {
        const char* what;
        std::vector<float> drags;  // each waits out the page change
        int page;
    } cases[] = {
        {"right on the first page", {200}, 1},
        {"left", {-200}, 2},
        {"exactly the least move", {-Slides::kSwipeMin}, 1},
        {"just past it", {-Slides::kSwipeMin - 1}, 2},
        {"vertical", {0}, 1},
        {"forward and back", {-200, -200, 200}, 2},
        {"to the last page", {-200, -200, -200, -200}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g.screens.killModule("slides");
        slides().buildModule();
        h.runMs(Slides::kInputAtMs + 50);
        for (float dx : c.drags) {
            if (dx == 0) {
                h.touch(plat::TouchPhase::Began, 0, -200);
                h.touch(plat::TouchPhase::Moved, 0, 0);
                h.touch(plat::TouchPhase::Ended, 0, 200);
            } else {
                drag(h, dx);
            }
            h.runMs(Slides::kChangeMs + 20);
        }
        EXPECT_EQ(slides().page(), c.page);
        EXPECT_EQ(caption(), Slides::caption(c.page));
        for (int i = 1; i <= Slides::kPages; ++i)
            EXPECT_FLOAT_EQ(h.find(kMain + "dots.dot" + std::to_string(i))->alpha, i == c.page ? 1.f : 0.5f) << i;
        EXPECT_FLOAT_EQ(h.find(kMain + "sliderA")->x, -(c.page - 1) * Slides::kPageWidth);
        EXPECT_FLOAT_EQ(h.find(kMain + "sliderB")->x, -(c.page - 1) * Slides::kPageWidth);
    }
}

TEST_F(SlidesTest, ASwipeDuringAPageChangeIsIgnored) {
    drag(h, -200);
    h.runMs(Slides::kChangeMs - 100);
    drag(h, -200);
    h.runMs(Slides::kChangeMs + 20);
    EXPECT_EQ(slides().page(), 2);
}

TEST_F(SlidesTest, GetStartedOrASwipePastTheLastPageHandsTheTitleBack) {
    for (const char* how : {"GET STARTED twice", "swipe on"}) {
        SCOPED_TRACE(how);
        g.screens.killModule("slides");
        title().toggleInputPause(true);
        slides().buildModule();
        h.runMs(Slides::kInputAtMs + 50);
        toPage(5);
        const size_t frames = g.app.enterFrame().count();
        if (std::string(how) == "swipe on") {
            drag(h, -200);
        } else {
            ASSERT_TRUE(h.tapAt(kMain + "sliderB.page5.cta"));
            ASSERT_TRUE(h.tapAt(kMain + "sliderB.page5.cta"));
        }
        EXPECT_TRUE(slides().inputLocked());
        h.runMs(Slides::kRemoveMs - 50);
        EXPECT_TRUE(title().inputLocked());  // held until the slides are gone
        EXPECT_TRUE(slides().isBuilt());
        h.runMs(100);
        EXPECT_FALSE(title().inputLocked());
        EXPECT_FALSE(slides().isBuilt());
        EXPECT_EQ(slides().liveWork(), 0u);
        EXPECT_EQ(g.app.enterFrame().count(), frames - 1);  // the bills stopped falling
        EXPECT_EQ(slides().page(), 5);
    }
}

TEST_F(SlidesTest, ComboDemoTalliesOnPageFourWithoutPayingAndStartsOverOnReturn) {
    g.userdata["cash"] = 100;
    toPage(4);
    auto first = h.find(kMain + "sliderA.demo");
    ASSERT_NE(first, nullptr);
    h.runMs(420);  // 840 ms into the page: rail and trick are up, the bird and the tally not yet
    EXPECT_EQ(textOf(h, kMain + "sliderA.demo.tally.txt_cash"), "");
    EXPECT_FLOAT_EQ(h.find(kMain + "sliderA.demo.trick")->alpha, 1);
    EXPECT_FLOAT_EQ(h.find(kMain + "sliderA.demo.bird")->alpha, 0);

    drag(h, 200);  // back to page 3 before the tally
    h.runMs(2000);
    EXPECT_EQ(h.find(kMain + "sliderA.demo"), nullptr);
    EXPECT_EQ(first->parent(), nullptr);

    toPage(4);
    auto second = h.find(kMain + "sliderA.demo");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    h.runMs(2800);  // tallied, bursts and colour changes over
    EXPECT_EQ(textOf(h, kMain + "sliderA.demo.tally.txt_cash"), "25");
    EXPECT_FLOAT_EQ(h.find(kMain + "sliderA.demo.tally")->alpha, 1);  // it stays up
    for (const char* kind : {"rail", "trick", "bird"}) EXPECT_FLOAT_EQ(h.find(kMain + "sliderA.demo." + kind)->alpha, 0);
    auto amount = std::dynamic_pointer_cast<plat::Text>(h.find(kMain + "sliderA.demo.tally.txt_cash"));
    ASSERT_NE(amount, nullptr);
    EXPECT_FLOAT_EQ(amount->fill.b, 1);  // the flashing ends white, not yellow
    EXPECT_EQ(g.userdata["cash"], 100);
}

TEST_F(SlidesTest, BillsFallInALoopOnlyWhileTheLastPageShows) {
    const std::string bill = kMain + "sliderB.page5.cg.bill1";
    toPage(4);
    const float still = h.find(bill)->y;
    h.runMs(500);
    EXPECT_FLOAT_EQ(h.find(bill)->y, still);
    toPage(5);
    float lowest = 1e9f, highest = -1e9f;
    for (int f = 0; f < 900; ++f) {  // long enough for every bill to wrap round
        h.step();
        lowest = std::min(lowest, h.find(bill)->y);
        highest = std::max(highest, h.find(bill)->y);
    }
    EXPECT_LE(highest, 1000.f + 2);
    EXPECT_LT(lowest, 0.f);  // it came round from the top
    drag(h, 200);
    h.runMs(Slides::kChangeMs + 20);
    const float parked = h.find(bill)->y;
    h.runMs(500);
    EXPECT_FLOAT_EQ(h.find(bill)->y, parked);
}

TEST_F(SlidesTest, OnceGoneTheTitleIsFoundByItsNamesAgain) {
    ASSERT_EQ(h.find("layer_menus.grp_main.main.play"), nullptr);  // the slides hold the name
    toPage(5);
    ASSERT_TRUE(h.tapAt(kMain + "sliderB.page5.cta"));
    h.runMs(Slides::kRemoveMs + 20);
    EXPECT_EQ(h.find("layer_menus.grp_main"), title().root());
    EXPECT_TRUE(h.tapAt(menus_test::kPlay));
}

// The pages are full-screen pictures: only the one shown and its neighbours hold
// theirs, and a page coming back near is drawn as it was.
TEST(SlidesPictures, OnlyThePageShownAndItsNeighboursAreHeldAndFarPagesComeBackAsTheyWere) {
    Harness::Options o;
    o.width = 683;  // small and plain pictures: cheap to draw every frame
    o.height = 384;
    Harness h(o);
    toSlides(h);
    auto& g = h.game();
    auto* renderer = h.platform().renderer();
    ASSERT_NE(renderer, nullptr);
    auto picturesHeld = [&] {
        std::set<int> out;
        renderer->textures().forEach([&](const std::string& path, size_t bytes) {
            const std::string prefix = "images/slides/img0";
            if (bytes && path.rfind(prefix, 0) == 0) out.insert(path[prefix.size()] - '0');
        });
        return out;
    };
    // Long enough for two sweeps of what nothing draws, and each frame drawn.
    auto settle = [&] {
        for (unsigned i = 0; i < 2 * plat::Renderer::kSweepEveryFrames + 2; ++i) {
            h.step();
            h.platform().draw();
        }
    };
    auto turn = [&](float dx, int times) {
        for (int i = 0; i < times; ++i) {
            drag(h, dx);
            h.runMs(Slides::kChangeMs + 20);
        }
    };
    test::TempDir shots;
    auto shot = [&](const std::string& name) {
        h.platform().draw();
        EXPECT_TRUE(h.platform().target()->savePng(shots.path() / name));
        return shots.path() / name;
    };
    // The pages show pictures 1, 3, 4, 2 and 5 in turn.
    struct Step {
        int dragsLeft;  // negative: to the right
        int page;
        std::set<int> held;
    } steps[] = {
        {0, 1, {1, 3}},
        {2, 3, {3, 4, 2}},
        {2, 5, {2, 5}},
        {-4, 1, {1, 3}},
    };
    const auto first = shot("first.png");
    for (const auto& s : steps) {
        SCOPED_TRACE("page " + std::to_string(s.page));
        turn(s.dragsLeft > 0 ? -200.f : 200.f, std::abs(s.dragsLeft));
        ASSERT_EQ(g.screens.get<Slides>()->page(), s.page);
        settle();
        EXPECT_EQ(picturesHeld(), s.held);
        auto sliderA = std::dynamic_pointer_cast<plat::Group>(h.find(kMain + "sliderA"));
        ASSERT_NE(sliderA, nullptr);
        for (int i = 1; i <= Slides::kPages; ++i) {
            auto pic = sliderA->field("img" + std::to_string(i));
            EXPECT_EQ(pic != nullptr, std::abs(i - s.page) <= 1) << i;
            if (pic) {
                EXPECT_FLOAT_EQ(pic->x, (i - 1) * Slides::kPageWidth) << i;
            }
        }
    }
    // Back on the first page after its picture went and came back: the same pixels.
    settle();
    std::ifstream a(first, std::ios::binary), b(shot("again.png"), std::ios::binary);
    const std::string pa{std::istreambuf_iterator<char>(a), {}}, pb{std::istreambuf_iterator<char>(b), {}};
    EXPECT_FALSE(pa.empty());
    EXPECT_TRUE(pa == pb) << "the first page looks different when it comes back";
}
