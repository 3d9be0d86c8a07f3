/*
 * Exercises the helpers of game().util that make screen objects, change texts, raise the
 * connection alert and open links. A test starts its own Harness, in most cases hangs objects on a
 * group in layer_menus, and then reads the display tree back: child order, named fields, positions
 * and texts. The alert is a child of the app's root instead, so it is looked up there. The network
 * tests put their own functions into probeFn, openUrlFn and onlineFn before the call that uses
 * them, so the outcome is set by the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/text.h"
#include "src/common/utilities.h"
#include "src/main/game.h"
#include "tests/support/harness.h"

using test::Harness;

namespace {

constexpr const char* kPicture = "images/skaters/super/new/skater01.png";  // 440 x 440, with an "@2x" file

plat::GroupPtr screenGroup(Harness& h) { return h.game().util->addGroup(h.game().layer_menus, "grp_main"); }

// Looks only at the root's direct children and takes the first one with the name. Null means no
// alert is up, which the tests use both for "never opened" and for "closed again". The cast is
// unchecked, so whatever carries this name has to be a Group.
plat::GroupPtr findAlert(Harness& h) {
    for (const auto& c : h.platform().app().root()->children())
        if (c->name == "alert") return std::static_pointer_cast<plat::Group>(c);
    return nullptr;
}

std::string textAt(const plat::GroupPtr& g, const std::string& path) {
    auto t = g ? std::dynamic_pointer_cast<plat::Text>(g->findPath(path)) : nullptr;
    return t ? t->text() : "<none>";
}

// Turns the node's own origin into window coordinates, so the tap lands on it wherever its parents
// have put it. Both phases are queued at that one point before the single step that handles them.
void tapObject(Harness& h, const plat::NodePtr& n) {
    float px, py;
    plat::App::toWindow(*n, 0, 0, px, py);
    h.platform().app().queueTouch(plat::TouchPhase::Began, px, py);
    h.platform().app().queueTouch(plat::TouchPhase::Ended, px, py);
    h.step();
}

} // namespace

// Every kit call files its object in the parent under the name; only texts go without an id.
TEST(Kit, EachCallFilesOneObjectUnderItsName) {
    Harness h;
    auto& util = *h.game().util;
    auto parent = screenGroup(h);
    struct Case {
        const char* name;
        plat::NodePtr made;
        plat::NodeKind kind;
        const char* id;
        float x, y;
    };
    // A braced list is evaluated from first to last, so the objects are made in the order of the
    // rows. The loop below relies on this when it compares child i with row i.
    const Case cases[] = {
        {"btn1", util.addGroup(parent, "btn1", 10, 20, 0.5f), plat::NodeKind::Group, "btn1", 10, 20},
        {"icon", util.addImage(kPicture, parent, "icon", -5, 6, 2, 3, 45, 0.25f), plat::NodeKind::Image, "icon", -5,
         6},
        {"black", util.addFill(parent, "black", 0, 0, 0, 0.7f, 1, 2, 300, 200), plat::NodeKind::Rect, "black", 1, 2},
        {"txt_title", util.addText("SHOP", parent, "txt_title", "oswald", 7, 8, 40, 1, 1, 0), plat::NodeKind::Text,
         "", 7, 8},
        {"txt_value", util.addTextMulti("Collect fifty shoes", parent, "txt_value", "native", 3, 4, 20, 100,
                                        "center", 1, 1, 1),
         plat::NodeKind::Text, "", 3, 4},
    };
    // Has to stop the test on failure, because the loop indexes children() by row and would read
    // past the end if an object were missing.
    ASSERT_EQ(parent->numChildren(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        ASSERT_NE(c.made, nullptr) << c.name;
        EXPECT_EQ(parent->children()[i], c.made) << c.name << ": inserted on top, in call order";
        EXPECT_EQ(parent->field(c.name), c.made) << c.name;
        EXPECT_EQ(c.made->kind(), c.kind) << c.name;
        EXPECT_EQ(c.made->id, c.id) << c.name;
        EXPECT_EQ(c.made->name, c.name) << c.name;
        EXPECT_FLOAT_EQ(c.made->x, c.x) << c.name;
        EXPECT_FLOAT_EQ(c.made->y, c.y) << c.name;
    }
    EXPECT_EQ(h.game().layer_menus->field("grp_main"), parent);
    EXPECT_FLOAT_EQ(cases[0].made->alpha, 0.5f);

    auto icon = parent->fieldAs<plat::Image>("icon");
    EXPECT_FLOAT_EQ(icon->width(), 440);  // the plain file's size, though the "@2x" file is drawn
    EXPECT_FLOAT_EQ(icon->height(), 440);
    EXPECT_FLOAT_EQ(icon->xScale, 2);
    EXPECT_FLOAT_EQ(icon->yScale, 3);
    EXPECT_FLOAT_EQ(icon->rotation, 45);
    EXPECT_FLOAT_EQ(icon->alpha, 0.25f);
    EXPECT_GE(h.platform().contentScale(), 1.2f);

    auto black = parent->fieldAs<plat::Rect>("black");
    EXPECT_FLOAT_EQ(black->w, 300);
    EXPECT_FLOAT_EQ(black->h, 200);
    EXPECT_FLOAT_EQ(black->fill.a, 0.7f);

    auto title = parent->fieldAs<plat::Text>("txt_title");
    EXPECT_EQ(title->text(), "SHOP");
    EXPECT_EQ(title->font(), "oswald");
    EXPECT_FLOAT_EQ(title->size(), 40);
    // The title was coloured 1, 1, 0, so zero blue tells the given colour from plain white.
    EXPECT_FLOAT_EQ(title->fill.b, 0);
    EXPECT_GT(title->width(), 0);

    auto multi = parent->fieldAs<plat::Text>("txt_value");
    EXPECT_FLOAT_EQ(multi->wrapWidth(), 100);
    // At size 20 the sentence is too long for 100 units, so a second line proves it was wrapped.
    // The exact number of lines depends on the font and is left open.
    EXPECT_GE(multi->lines().size(), 2u);
}

TEST(Kit, AlignmentsOfWrappedTexts) {
    Harness h;
    auto parent = screenGroup(h);
    struct Case {
        const char* align;
        plat::TextAlign expected;
    } cases[] = {{"left", plat::TextAlign::Left},
                 {"center", plat::TextAlign::Center},
                 {"right", plat::TextAlign::Right},
                 {"middle", plat::TextAlign::Left}};
    // "middle" is not a known alignment and falls back to Left. The rounds reuse one parent and
    // one name, which is harmless because the returned text is checked and not the field.
    for (const auto& c : cases) {
        auto t = h.game().util->addTextMulti("a b", parent, "t", "native", 0, 0, 20, 200, c.align, 1, 1, 1);
        EXPECT_EQ(t->align(), c.expected) << c.align;
    }
}

TEST(Kit, AMissingPictureGivesNothingAndOneConsoleLine) {
    Harness h;
    auto parent = screenGroup(h);
    // Occupies the name first, so the test can tell that a failed addImage neither adds a child
    // nor overwrites the field with null.
    auto old = h.game().util->addFill(parent, "icon", 1, 1, 1, 1, 0, 0, 10, 10);
    ::testing::internal::CaptureStderr();
    auto img = h.game().util->addImage("images/title/no_such_picture.png", parent, "icon");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(img, nullptr);
    // The whole captured output is compared, so a second line or any added detail such as the path
    // would fail here.
    EXPECT_EQ(err, "no image at that path\n");
    EXPECT_EQ(parent->numChildren(), 1u);
    EXPECT_EQ(parent->field("icon"), old);
}

TEST(Kit, TwoChildrenNamedAlikeAreBothShownAndTheFieldIsTheSecond) {
    Harness h;
    auto parent = screenGroup(h);
    auto first = h.game().util->addImage(kPicture, parent, "icon", -100, 0);
    auto second = h.game().util->addImage(kPicture, parent, "icon", 100, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(parent->numChildren(), 2u);
    // The later call takes over the field, so the first image can no longer be reached by name,
    // only through children() or a kept pointer.
    EXPECT_EQ(parent->field("icon"), second);
    EXPECT_EQ(first->parent(), parent);
    EXPECT_TRUE(first->visibleInTree());
}

TEST(Kit, UpdateTextPutsTheTextBackAtItsStart) {
    Harness h;
    auto& util = *h.game().util;
    auto parent = screenGroup(h);
    auto t = util.addText("0", parent, "txt_value", "bold", 120, -40, 30, 1, 1, 1);
    // addText stores its position in these two properties. They are the place updateText returns
    // the text to, as the move to 500, 0 below shows.
    EXPECT_DOUBLE_EQ(t->prop("startX"), 120);
    EXPECT_DOUBLE_EQ(t->prop("startY"), -40);
    const float narrow = t->width();
    t->x = 500;  // a tween moved it
    t->y = 0;
    util.updateText(t, h.game().util->formatEndScoring(2592000));
    EXPECT_EQ(t->text(), "2,592,000");
    EXPECT_FLOAT_EQ(t->x, 120);
    EXPECT_FLOAT_EQ(t->y, -40);
    // The text grew from one character to nine, so a larger width shows that it was measured again
    // after the change.
    EXPECT_GT(t->width(), narrow);
    util.updateText(nullptr, "x");  // nothing to update: no harm

    // A wrapped text has no start: updating it leaves it where it is.
    auto multi = util.addTextMulti("a", parent, "txt_multi", "native", 10, 10, 20, 200, "left", 1, 1, 1);
    // Moved away from its first x of 10, so a jump back to the start would show as 10 instead of
    // 30.
    multi->x = 30;
    util.updateText(multi, "b");
    EXPECT_EQ(multi->text(), "b");
    EXPECT_FLOAT_EQ(multi->x, 30);
}

TEST(Kit, DropImageRemovesOnlyWhatIsStillInAGroup) {
    Harness h;
    auto& util = *h.game().util;
    auto parent = screenGroup(h);
    auto a = util.addFill(parent, "a", 1, 1, 1, 1, 0, 0, 10, 10);
    auto b = util.addFill(parent, "b", 1, 1, 1, 1, 0, 0, 10, 10);
    util.dropImage(a);
    // The test's own pointer keeps the object alive after it has left its parent, so it can still
    // be queried, dropped a second time and inserted again.
    EXPECT_TRUE(a->removed());
    EXPECT_EQ(parent->numChildren(), 1u);
    util.dropImage(a);  // already gone: left alone
    util.dropImage(nullptr);
    parent->insert(a);  // back in: dropping works again
    util.dropImage(a);
    EXPECT_EQ(parent->numChildren(), 1u);
    EXPECT_EQ(parent->children().front(), b);
}

TEST(Kit, TheConnectionAlertHasItsTextsAndSwallowsTouches) {
    Harness h;
    auto& util = *h.game().util;
    auto parent = screenGroup(h);
    auto btn = util.addFill(parent, "btn1", 1, 1, 1, 1, 0, 0, 200, 100);
    int presses = 0;
    // Only Began is counted, so one tap adds one press although it also sends Ended.
    btn->addTouchListener([&](const plat::TouchEvent& e) {
        if (e.phase == plat::TouchPhase::Began) ++presses;
        return true;
    });
    util.showConnectionError();
    auto alert = findAlert(h);
    ASSERT_NE(alert, nullptr);
    // The last child is drawn on top, so the alert has to be at the end of the root to cover the
    // screens.
    EXPECT_EQ(h.platform().app().root()->children().back(), alert);
    EXPECT_EQ(textAt(alert, "txt_title"), "No Internet Connection");
    EXPECT_EQ(textAt(alert, "txt_value"), "You need to be online to access this content.");
    EXPECT_EQ(textAt(alert, "btn1.txt_value"), "OK");
    EXPECT_EQ(alert->field("btn2"), nullptr);  // one button only
    h.tap(0, 0);  // the screen's button is right under the alert's centre
    EXPECT_EQ(presses, 0);
    tapObject(h, alert->field("btn1"));
    EXPECT_EQ(findAlert(h), nullptr);
    // The same tap as before the alert closed now counts. That proves the first one was stopped by
    // the alert and did not simply miss the button.
    h.tap(0, 0);
    EXPECT_EQ(presses, 1);
}

TEST(Kit, ExternalLinkOpensOnlyAfterAnAnsweredProbe) {
    struct Case {
        const char* what;
        bool probeAnswers;
        bool opened;
        bool alert;
    } cases[] = {
        {"online", true, true, false},
        {"no answer", false, false, true},
    };
    for (const auto& c : cases) {
        // A new game for each case, so an alert or a replaced function from one cannot reach the
        // next.
        Harness h;
        auto& util = *h.game().util;
        std::vector<std::string> probed, opened;
        util.probeFn = [&](const std::string& url) {
            probed.push_back(url);
            return c.probeAnswers;
        };
        util.openUrlFn = [&](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        util.externalLink("https://help.example.com/faq");
        // The address probed is the configured one, not the link itself, and it is asked exactly
        // once whether or not an answer comes.
        EXPECT_EQ(probed, std::vector<std::string>{h.game().config.probeUrl}) << c.what;
        EXPECT_EQ(opened, c.opened ? std::vector<std::string>{"https://help.example.com/faq"}
                                   : std::vector<std::string>{})
            << c.what;
        auto alert = findAlert(h);
        EXPECT_EQ(alert != nullptr, c.alert) << c.what;
        if (alert) {
            EXPECT_EQ(textAt(alert, "txt_title"), "No Internet Connection");
        }
    }
}

TEST(Kit, OnlineStatusComesFromTheDevice) {
    Harness h;
    auto& util = *h.game().util;
    for (bool online : {true, false}) {
        // Captured by value because util keeps the function beyond this round of the loop. Trying
        // both values rules out a fixed answer.
        util.onlineFn = [online] { return online; };
        EXPECT_EQ(util.isNetworkOn(), online);
    }
}
