/*
 * Builds the introduction from two strips five pages wide: sliderA holds the page pictures,
 * sliderB the extras of pages 3 and 5, and both move together past a star and bubble that stay
 * put. buildModule makes the tree and attaches the swipe; onSwipe hands a step to changePage,
 * which updates page_, the strips, the caption and the dots and switches the demo of page 4 and
 * the bills of page 5. Pictures are swapped once the strip has come to rest. inputLock keeps page
 * turns from overlapping, and close slides the screen away before a timer takes it down.
 */
#include "src/menus/slides.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>

#include "platform/display/mask.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "src/audio/mixer.h"
#include "src/common/utilities.h"
#include "src/game/gui/gui.h"
#include "src/game/sheets/sheet_sprites.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"
#include "src/menus/title.h"

namespace {

constexpr std::array<const char*, Slides::kPages> kCaptions = {
    "Yo! These are my streets,\nQuillmoore. Let's ride...",
    "Grab 50 shoes to unlock\nme and each of my Krewz...",
    "Three rolls power you up\nagainst attacking birds!",
    "Tricks and combos stack\nup the loot you grab...",
    "Roll the dice to multiply\nthe loot of every ride...",
};
// The picture each page shows, in page order.
constexpr std::array<int, Slides::kPages> kPictures = {1, 3, 4, 2, 5};

constexpr std::array<const char*, 3> kKinds = {"rail", "trick", "bird"};
const plat::Color kWhite{1, 1, 1, 1}, kYellow{1, 1, 0, 1};

// Pages count from 1 and the strip moves left to reach them: page 1 gives 0, page 3 gives -2732.
// Negated, the value is where a page's picture sits inside the strip.
float stripX(int page) { return -(static_cast<float>(page) - 1) * Slides::kPageWidth; }

} // namespace

const char* Slides::caption(int page) { return page >= 1 && page <= kPages ? kCaptions[page - 1] : ""; }

void Slides::buildModule() {
    auto& util = *game.util;
    // The object can be opened again, so the state of an earlier showing is reset first. closing_
    // matters most: while it is set, close() returns at once.
    page_ = 1;
    demoTimers_.clear();
    combo_.reset();
    billsFalling_ = false;
    closing_ = false;
    if (swipe_) swipe_->detach();
    swipe_.reset();
    createRoot(game.layer_menus);
    inputLock = true;

    auto main = util.addGroup(grp_main, "main", 0, kDrop, 0);
    main->setProp("curSlide", 1);
    main->setProp("endY", 0);
    main->setProp("startY", kDrop);
    util.addImage("images/slides/bg.png", main, "bg");
    // Touches anywhere on the screen are the slides' own.
    swallowTouches(main->field("bg"));

    util.addGroup(main, "sliderA");
    holdPages();

    if (auto star = util.addImage("images/slides/tovan.png", main, "tovan", -373, 448)) star->anchorY = 1;

    auto bubble = util.addGroup(main, "bubble", -260, -120);
    util.addImage("images/slides/bubble2.png", bubble, "bg");
    util.addTextMulti(kCaptions[0], bubble, "txt_display", "ptmonobold", 0, 0, 32, 1000, "center", 1, 1, 1);

    auto sliderB = util.addGroup(main, "sliderB");
    // Page 3: the three rolls that fill the super meter.
    const auto roll = game::loadImageSheet(game.platform.config().resourceDir, "images/game/pickup/speed");
    // Extras on sliderB are placed by page offset, (page - 1) * kPageWidth, so 2732 here. The
    // first roll lands at 2732 - 290 = 2442 and shows at -290 once the strip has moved by -2732.
    const float page3 = 2 * kPageWidth;
    int k = 0;
    for (auto [x, y] : {std::pair{-290.f, -328.f}, std::pair{-320.f, -348.f}, std::pair{-350.f, -328.f}}) {
        auto glow = game::animation(roll, 700, 0);
        glow->name = glow->id = "roll" + std::to_string(++k);
        glow->x = page3 + x;
        glow->y = y;
        glow->xScale = glow->yScale = 0.7f;
        sliderB->insert(glow);
        sliderB->setField(glow->name, glow);
        glow->play(game.app.now());
        game.app.trackSprite(glow);
    }
    auto page5 = util.addGroup(sliderB, "page5", 4 * kPageWidth, 0);
    buildBills(page5);
    auto cta = util.addGroup(page5, "cta", 450, 290);
    util.addImage("images/slides/btn-pink.png", cta, "bg");
    util.addImage("images/slides/btn-pink-over.png", cta, "over", 0, 0, 1, 1, 0, 0);
    util.addText("GET STARTED", cta, "txt_label", "oswald", 0, 0, 54, 1, 1, 1);
    onBegan(cta, [this] {
        if (inputLock) return;
        close();
    });

    auto dots = util.addGroup(main, "dots", 0, 354);
    // The dots sit 20 apart around page 3: -40, -20, 0, 20, 40. The subtracted 3 is the middle of
    // five pages and has to follow kPages.
    for (int i = 1; i <= kPages; ++i) {
        auto dot = util.addGroup(dots, "dot" + std::to_string(i), (static_cast<float>(i) - 3) * 20, 0,
                                 i == 1 ? 1.f : 0.5f);
        util.addImage("images/slides/dot-on.png", dot, "img");
    }

    pulseGetStarted();

    inputLock = false;
    // The delay of 100 and the 200 of movement end at 300, which is kInputAtMs, so the swipe is
    // attached just as the screen arrives.
    slide(main, 0, 1, 200, plat::ease::outQuad, 100);
    later(kInputAtMs, [this] {
        if (swipe_) swipe_->detach();
        swipe_ = plat::Swipe::attach(game.app, grp_main, [this](const plat::SwipeEvent& ev) { onSwipe(ev); },
                                     kSwipeMin);
        inputLock = false;
    });
}

// Each page's picture is a full-screen one, and the player sees one page at a
// time: only the page shown and its neighbours are in the strip. A neighbour
// comes in (and is decoded) while the strip stands still, before a swipe can
// bring it into view; a page two or more away leaves and lets its picture go.
void Slides::holdPages() {
    auto sliderA = std::dynamic_pointer_cast<plat::Group>(part("main.sliderA"));
    if (!sliderA) return;
    size_t below = 0;  // page pictures before this one in the strip, which they start
    for (int i = 1; i <= kPages; ++i) {
        const std::string name = "img" + std::to_string(i);
        auto pic = sliderA->field(name);
        // With page_ at 3, pages 2, 3 and 4 stay while 1 and 5 go; at page 1 just 1 and 2 are
        // held. The field is cleared with the node, because an empty field is what makes the
        // picture load again later.
        if (std::abs(i - page_) > 1) {
            if (pic) {
                pic->removeSelf();
                sliderA->clearField(name);
                letGoOfPictures(pic);
            }
            continue;
        }
        if (!pic) {
            pic = game.util->addImage("images/slides/img0" + std::to_string(kPictures[i - 1]) + ".png", sliderA,
                                      name, stripX(i) * -1, 0);
            if (!pic) continue;
            // On a swipe back from page 5 to 4 the demo's sign is already in the strip when page
            // 3's picture comes in. Inserting at the count of pictures so far keeps them in page
            // order and under the sign.
            sliderA->insertAt(below, pic);
            preloadPictures(pic);
        }
        ++below;
    }
}

// Lays 60 bills on a loose grid of 5 columns 60 apart and 12 rows 100 apart, each nudged at
// random. For i = 7, c is 2 and r is 1, so the bill lies near (120, 100) with picture p_cash02.
// Its spin rate is stored as a property on the bill, where fallBills reads it.
void Slides::buildBills(const plat::GroupPtr& page5) {
    auto cg = std::make_shared<plat::MaskedGroup>();
    cg->name = cg->id = "cg";
    cg->x = 360;
    cg->y = -380;
    cg->mask = plat::Mask{"images/slides/cash-mask.png", 100, 384};
    page5->insert(cg);
    page5->setField("cg", cg);
    bills_ = cg;
    spins_.clear();
    std::uniform_real_distribution<float> across(-20, 20), upDown(-40, 40), turn(0, 360), spin(-2, 2);
    for (int i = 0; i < kBills; ++i) {
        const int c = i % 5, r = i / 5;
        auto bill = game.util->addImage("images/slides/p_cash0" + std::to_string(i % 6 + 1) + ".png", cg,
                                        "bill" + std::to_string(i + 1), 60.f * c + across(game.rng),
                                        100.f * r + upDown(game.rng));
        const float rate = spin(game.rng);
        if (!bill) continue;
        bill->rotation = turn(game.rng);
        bill->setProp("spin", rate);
    }
}

void Slides::fallBills(bool on) {
    if (on == billsFalling_) return;
    billsFalling_ = on;
    if (!on) {
        game.app.enterFrame().remove("slidesBills");
        return;
    }
    listen(game.app.enterFrame(), "slidesBills", [this](const plat::FrameEvent&) {
        if (!bills_) return;
        for (const auto& bill : bills_->children()) {
            bill->y += 2;
            bill->rotation += static_cast<float>(bill->prop("spin"));
            // Twelve rows of 100 make 1200, so a jump back by that much keeps the rows' spacing: a
            // bill that reaches 1002 goes on from -198.
            if (bill->y > 1000) bill->y -= 1200;
        }
    });
}

// Plays one beat and starts the next when the highlight's fade-out ends, at 350 + 300 = 650 ms.
// The button is looked up anew each time, so the loop ends once it is no longer found.
void Slides::pulseGetStarted() {
    auto cta = std::dynamic_pointer_cast<plat::Group>(part("main.sliderB.page5.cta"));
    if (!cta) return;
    auto over = cta->field("over");
    plat::TweenParams in = plat::timed(300, 0, plat::ease::inQuad);
    in.to.alpha = 1;
    plat::TweenParams out = plat::timed(300, 350, plat::ease::outQuad);
    out.to.alpha = 0;
    out.onComplete = [this] { pulseGetStarted(); };
    plat::TweenParams grow = plat::timed(400);
    grow.to.xScale = grow.to.yScale = 1.05f;
    plat::TweenParams shrink = plat::timed(400, 400);
    shrink.to.xScale = shrink.to.yScale = 1;
    if (over) {
        tween(over, in);
        tween(over, out);
    }
    tween(cta, grow);
    tween(cta, shrink);
}

void Slides::onSwipe(const plat::SwipeEvent& ev) {
    if (inputLock || !isBuilt()) return;
    // The move comes back through window pixels: a hair over the least move is noise.
    constexpr float kNoise = 0.01f;
    // A move to the left has a negative dx and turns forward. A move of exactly 50 turns nothing,
    // since 50.01 has to be passed.
    if (ev.dx < -(kSwipeMin + kNoise)) changePage(1);
    else if (ev.dx > kSwipeMin + kNoise) changePage(-1);
}

// Turns one page. A step back from page 1 is ignored before the lock is taken, so input stays
// open; a step on from page 5 gives 6 and closes the screen.
void Slides::changePage(int step) {
    const int next = page_ + step;
    if (next < 1) return;
    if (next > kPages) {
        close();
        return;
    }
    inputLock = true;
    const int old = page_;
    // page_ changes at once, but the callbacks at 200 and 300 ms read it later. The lock lasts
    // kChangeMs = 400, so no further swipe can change it before they run.
    page_ = next;
    auto main = std::dynamic_pointer_cast<plat::Group>(part("main"));
    if (main) main->setProp("curSlide", page_);

    const float x = stripX(page_);
    // Both strips get the same tween, which keeps pictures and extras aligned; the follow-up hangs
    // on sliderA alone so that it runs once. It waits for the end of the move, so page 4's sign
    // leaves with its page and no picture is dropped while in view.
    for (const char* name : {"sliderA", "sliderB"})
        if (auto strip = part(std::string("main.") + name)) {
            game.app.tweens().cancelAll(strip.get());
            plat::TweenParams move = plat::timed(200, 0, plat::ease::inOutQuad);
            move.to.x = x;
            if (std::string(name) == "sliderA")
                move.onComplete = [this] {
                    if (page_ != 4) stopComboDemo();
                    holdPages();
                };
            tween(strip, move);
        }
    if (auto bubble = part("main.bubble")) {
        game.app.tweens().cancelAll(bubble.get());
        plat::TweenParams shrink = plat::timed(100, 0, plat::ease::inBack);
        shrink.to.xScale = shrink.to.yScale = 0.0001f;
        tween(bubble, shrink);
        later(300, [this] {
            auto b = part("main.bubble");
            auto text = std::dynamic_pointer_cast<plat::Text>(part("main.bubble.txt_display"));
            if (text) game.util->updateText(text, kCaptions[page_ - 1]);
            if (!b) return;
            plat::TweenParams grow = plat::timed(200, 0, plat::ease::outBack);
            grow.to.xScale = grow.to.yScale = 1;
            tween(b, grow);
        });
    }
    if (auto dot = part("main.dots.dot" + std::to_string(old))) dot->alpha = 0.5f;
    if (auto dot = part("main.dots.dot" + std::to_string(page_))) dot->alpha = 1;
    later(kChangeMs, [this] { inputLock = false; });

    // Pending demo steps stop as the page turns, though the sign itself stays until the strip
    // rests. This has to come before startComboDemo, which fills the list anew.
    for (auto id : demoTimers_) game.app.timers().cancel(id);
    demoTimers_.clear();
    if (page_ == 4) startComboDemo();
    fallBills(page_ == 5);
}

void Slides::stopComboDemo() {
    for (auto id : demoTimers_) game.app.timers().cancel(id);
    demoTimers_.clear();
    if (combo_) {
        if (auto strip = combo_->parent()) {
            strip->clearField("demo");
            strip->clearField("combo");
        }
        combo_->removeSelf();
    }
    combo_.reset();
}

// Plays a timed scene with the sign that game.gui builds: it drops in at 700 ms, its icons are
// laid out anew at 1200, and at 1700 they fold into a cash tally. An earlier demo is stopped
// first, so there is one sign at a time. Without the strip or game.gui the page shows just its
// picture.
void Slides::startComboDemo() {
    stopComboDemo();
    auto sliderA = std::dynamic_pointer_cast<plat::Group>(part("main.sliderA"));
    if (!sliderA || !game.gui) return;
    combo_ = game.gui->buildComboDisplay(sliderA);
    if (!combo_) return;
    combo_->name = combo_->id = "demo";
    sliderA->clearField("combo");
    sliderA->setField("demo", combo_);
    combo_->x = 3 * kPageWidth + 510;
    combo_->xScale = combo_->yScale = 0.9f;
    const float endY = static_cast<float>(combo_->prop("endY")) + 16;
    combo_->setProp("endY", endY);
    // The timers hold the sign weakly: a strong pointer would keep it alive after stopComboDemo
    // has let it go.
    std::weak_ptr<plat::Group> weak = combo_;

    // The sign shows the kinds present, newest first, each with its count; the
    // newest one's icon pulses.
    auto show = [this, weak](std::vector<const char*> order) {
        auto combo = weak.lock();
        if (!combo) return;
        const float n = static_cast<float>(order.size());
        for (const char* kind : kKinds) {
            auto g = std::dynamic_pointer_cast<plat::Group>(combo->field(kind));
            if (!g) continue;
            game.app.tweens().cancelAll(g.get());
            auto slot = std::find(order.begin(), order.end(), kind);
            plat::TweenParams to = plat::timed(100, 0, plat::ease::outQuad);
            if (slot == order.end()) {
                to.to.x = 0;
                to.to.alpha = 0;
            } else {
                if (auto counter = g->fieldAs<plat::Text>("txt_counter")) game.util->updateText(counter, "x1");
                // Centres a row of slots 86 wide: two come out at -46 and 40, three at -89, -3 and
                // 83.
                to.to.x = -(n * 86) / 2 + 40 + static_cast<float>(slot - order.begin()) * 86;
                to.to.alpha = 1;
            }
            tween(g, to);
        }
        // front() needs a non-empty order, so a call must name at least one kind.
        if (auto img = combo->findPath(std::string(order.front()) + ".img"))
            for (double at : {0.0, 400.0}) {
                plat::TweenParams up = plat::timed(100, at, plat::ease::inQuad);
                up.to.xScale = up.to.yScale = 1.2f;
                plat::TweenParams down = plat::timed(100, at + 200, plat::ease::outQuad);
                down.to.xScale = down.to.yScale = 1;
                tween(img, up);
                tween(img, down);
            }
    };
    demoTimers_.push_back(later(700, [this, weak, show, endY] {
        auto combo = weak.lock();
        if (!combo) return;
        plat::TweenParams down = plat::timed(300, 0, plat::ease::outBack);
        down.to.y = endY;
        tween(combo, down);
        show({"trick", "rail"});
    }));
    demoTimers_.push_back(later(1200, [show] { show({"bird", "trick", "rail"}); }));
    demoTimers_.push_back(later(1700, [this, weak] {
        auto combo = weak.lock();
        if (!combo) return;
        for (const char* kind : kKinds)
            if (auto g = combo->field(kind)) {
                plat::TweenParams out = plat::timed(100);
                out.to.x = 0;
                out.to.alpha = 0;
                tween(g, out);
            }
        auto tally = combo->fieldAs<plat::Group>("tally");
        if (!tally) return;
        plat::TweenParams in = plat::timed(100, 100);
        in.to.alpha = 1;
        tween(tally, in);
        auto amount = tally->fieldAs<plat::Text>("txt_cash");
        // One rail, one trick and one bird: 5 + 10 + 10.
        if (amount) game.util->updateText(amount, "25");
        tally->x = -tally->width() / 2 - 30;
        std::weak_ptr<plat::Node> weakAmount = amount;
        // Eleven tints 100 ms apart, white for even k and yellow for odd, so the last one, k = 10,
        // leaves the amount white. They join demoTimers_ from inside a running timer, so a page
        // change cancels them as well.
        for (int k = 0; k < 11; ++k)
            demoTimers_.push_back(later(300.0 + 100.0 * k, [this, weakAmount, k] {
                if (auto a = weakAmount.lock(); a && game.vfx) game.vfx->setTint(a, k % 2 == 0 ? kWhite : kYellow);
            }));
        for (double at : {300.0, 400.0})
            demoTimers_.push_back(later(at, [this, weak] {
                auto c = weak.lock();
                auto t = c ? c->field("tally") : nullptr;
                auto parent = c ? c->parent() : nullptr;
                if (!t || !parent || !game.vfx) return;
                // The tally's y is in the sign's own scaled space, so yScale (0.9) converts it to
                // the strip's. The stars go into the strip and move with the page.
                game.vfx->explodeStarsNew(c->x, c->y + (t->y + 30) * c->yScale, "yellow", 10, parent);
            }));
    }));
}

void Slides::close() {
    // The tree stays built for kRemoveMs after the first call, so isBuilt() alone would let a
    // second close through.
    if (!isBuilt() || closing_) return;
    closing_ = true;
    inputLock = true;
    if (swipe_) swipe_->pause();
    if (game.mixer) game.mixer->stopVO();
    if (auto main = part("main")) slide(main, kDrop, 1, 200, plat::ease::inQuad);
    if (auto black = game.layer_modal ? game.layer_modal->field("black") : nullptr) {
        plat::TweenParams clear = plat::timed(200);
        clear.to.alpha = 0;
        game.app.tweens().to(black, clear);
    }
    // The takedown waits until the 200 ms slide is over, and the title gets its input back only
    // then. endBuild comes last, after the steps that still use this screen's nodes.
    later(kRemoveMs, [this] {
        if (auto title = game.screens.get<Title>(); title && title->isBuilt()) title->toggleInputPause(false);
        fallBills(false);
        stopComboDemo();
        if (swipe_) swipe_->detach();
        swipe_.reset();
        bills_.reset();
        endBuild();
    });
}
