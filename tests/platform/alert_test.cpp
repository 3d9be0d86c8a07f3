/*
 * Lays an alert over a button in a small app driven by a virtual clock, and checks that the alert
 * takes the touches while it is up and gives them back once closed. Touches are queued in window
 * coordinates and delivered by the next app step. The button below counts what reaches it, and the
 * alert's callback records the index it was closed with, so each test reads its result from those
 * two records and from the alert's parent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/native/alert.h"
#include "platform/runtime/app.h"

using namespace plat;

namespace {

// The clock has to stay declared before the app, which is constructed from it. The listeners and
// the alert's callback capture this, so a scene must not be copied or moved once built.
struct AlertScene {
    VirtualClock clock;
    App app{clock};
    std::shared_ptr<FontLibrary> fonts = std::make_shared<FontLibrary>();
    std::shared_ptr<Rect> button;  // a screen's button under the alert
    int buttonTouches = 0;
    std::vector<int> closedWith;
    GroupPtr alert;

    explicit AlertScene(std::vector<std::string> buttons = {"OK"}) {
        const auto dir = std::filesystem::path(KR_SOURCE_RESOURCES) / "fonts";
        fonts->registerFont("bold", dir / "DejaVuSans-Bold.ttf");
        fonts->registerFont("native", dir / "DejaVuSans.ttf");
        button = std::make_shared<Rect>(100.f, 100.f);
        button->x = 100;
        button->y = 100;
        button->addTouchListener([this](const TouchEvent&) { ++buttonTouches; return true; });
        button->addTapListener([this](const TouchEvent&) { ++buttonTouches; return true; });
        // Inserted before the alert is made, so the alert ends up in front of it.
        app.root()->insert(button);
        AlertSpec spec;
        spec.title = "No Internet Connection";
        spec.message = "You need to be online to access this content.";
        spec.buttons = std::move(buttons);
        alert = showAlert(app.root(), fonts, 512, 384, spec, [this](int i) { closedWith.push_back(i); });
    }
    void tapAt(float x, float y, int times = 1) {
        for (int i = 0; i < times; ++i) {
            app.queueTouch(TouchPhase::Began, x, y);
            app.queueTouch(TouchPhase::Ended, x, y);
        }
        // One step serves all the queued pairs, so with times at 2 the second tap arrives in the
        // same frame, after the first has been handled.
        clock.advanceMs(App::kFrameMs);
        app.step();
    }
    void tapButton(const std::string& name, int times = 1) {
        auto b = alert->field(name);
        ASSERT_NE(b, nullptr) << name;
        // Button positions are relative to the alert, which the constructor centres at (512, 384).
        tapAt(512 + b->x, 384 + b->y, times);
    }
    // A closed alert is still held by the member pointer, so being shown is judged by its parent,
    // not by its existence.
    bool shown() const { return alert->parent() == app.root(); }
};

std::string textOf(const GroupPtr& g, const std::string& path) {
    auto t = std::dynamic_pointer_cast<Text>(g->findPath(path));
    return t ? t->text() : "<none>";
}

} // namespace

TEST(Alert, ShowsItsTextsAndSwallowsEveryTouchBelow) {
    AlertScene s;
    EXPECT_EQ(textOf(s.alert, "txt_title"), "No Internet Connection");
    EXPECT_EQ(textOf(s.alert, "txt_value"), "You need to be online to access this content.");
    EXPECT_EQ(textOf(s.alert, "btn1.txt_value"), "OK");
    EXPECT_EQ(s.app.root()->children().back(), s.alert);  // on top of everything
    s.tapAt(100, 100);  // the screen's button, under the dimmer
    s.tapAt(512, 384);  // the panel's text
    s.tapAt(5, 760);    // a far corner
    EXPECT_EQ(s.buttonTouches, 0);
    EXPECT_TRUE(s.closedWith.empty());
    EXPECT_TRUE(s.shown());
}

TEST(Alert, ItsButtonClosesItAndCallsBackOnce) {
    AlertScene s;
    s.tapButton("btn1", 2);  // a double tap in one frame
    EXPECT_FALSE(s.shown());
    EXPECT_EQ(s.closedWith, std::vector<int>{0});
    s.tapAt(100, 100);  // the screen takes touches again
    EXPECT_EQ(s.buttonTouches, 3);  // began, ended and the tap
}

TEST(Alert, EachButtonReportsItsIndex) {
    for (int pick : {1, 2, 3}) {
        AlertScene s({"Later", "Never", "Rate"});
        EXPECT_EQ(textOf(s.alert, "btn" + std::to_string(pick) + ".txt_value"),
                  (std::vector<std::string>{"Later", "Never", "Rate"}[static_cast<size_t>(pick - 1)]));
        // Button names count from 1 and the reported index from 0: tapping btn3, "Rate", reports
        // 2.
        s.tapButton("btn" + std::to_string(pick));
        EXPECT_EQ(s.closedWith, std::vector<int>{pick - 1});
    }
}

TEST(Alert, NoLabelsStillGivesAWayOut) {
    // The empty list has to be passed explicitly, because leaving the argument out would supply
    // {"OK"}. The label checked below therefore comes from showAlert itself.
    AlertScene s(std::vector<std::string>{});
    EXPECT_EQ(textOf(s.alert, "btn1.txt_value"), "OK");
    s.tapButton("btn1");
    EXPECT_FALSE(s.shown());
}

TEST(Alert, WithoutAParentItIsMadeButNotShown) {
    auto fonts = std::make_shared<FontLibrary>();
    AlertSpec spec;
    spec.title = "No Internet Connection";
    auto g = showAlert(nullptr, fonts, 0, 0, spec);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->parent(), nullptr);
}
