/*
 * Steps through what a run unlocked, one picture at a time, on a panel above the badge collection.
 * index_ counts from 1 and steers the flow: showEntry fills the panel for the current entry, leave
 * clears it and moves the index, and once the index passes the last entry closeCarousel sends the
 * remaining parts away. inputLock stays set from the tap that leaves one entry until a timer in
 * showEntry releases it for the next. shareSubject_ is refilled with each entry, so that onShare
 * posts the one on show.
 */
#include "src/menus/achievements/unlock_carousel.h"

#include "platform/display/text.h"
#include "src/common/look.h"
#include "src/common/record.h"
#include "src/common/text_utils.h"
#include "src/common/utilities.h"
#include "src/game/supers/supers.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"
#include "src/menus/achievements/badge_panel.h"
#include "src/menus/tracking.h"

namespace {

using Json = nlohmann::ordered_json;

const look::TextStyle kBigText{"ptmonobold", 62};
using namespace badge_panel;
// A character's name is shorter than ACHIEVEMENT and its pose stands wider than a badge.
constexpr float kCharacterHeadingShift = 80;
constexpr float kPoseScale = 0.95f;
// The pose stands higher than a badge so that its flames stay near the panel.
constexpr float kPoseX = -110, kPoseY = -60;

} // namespace

// Without an achievements object the list is empty, and the collection beneath is all that shows.
void UnlockCarousel::open(const std::string&) {
    auto* ach = achievementsOf(game);
    buildModule(ach ? ach->runUnlocks() : std::vector<Unlock>{});
}

// The collection opens first so that the carousel's root comes to lie over it. An empty list ends
// early with index_ at 1, which closed() already reads as closed, since 1 > 0.
void UnlockCarousel::buildModule(std::vector<Unlock> entries) {
    game.screens.open("badges", "endofrun");
    entries_ = std::move(entries);
    index_ = 1;
    shareSubject_ = Json::object();
    if (entries_.empty()) {
        endBuild();
        return;
    }
    auto& util = *game.util;
    createRoot(game.layer_menus, 1, "carousel");
    inputLock = true;
    addBackdrop(grp_main, "black", 0);

    auto main = util.addGroup(grp_main, "main", 0, kPanelDrop, 0);
    util.addImage("images/achievements/bg01.png", main, "bg");
    auto heading = util.addGroup(main, "txt_detail1", kHeadingX, kHeadingY);
    heading->rotation = kHeadingTilt;
    util.addText("ACHIEVEMENT", heading, "txt_line1", kBigText, 0, kLine1Y);
    util.addText("UNLOCKED!", heading, "txt_line2", kBigText, 0, kLine2Y);

    auto share = util.addGroup(main, "share", kShareX, kShareY);
    util.addImage("images/casino/overlay/btn_blue.png", share, "bg");
    util.addImage("images/casino/overlay/btn_over.png", share, "over", 0, 0, 1, 1, 0, 0);
    util.addImage("images/casino/overlay/icon_fb.png", share, "icon", -70, 0);
    util.addText("SHARE", share, "txt_value", look::TextStyle{"oswald", 36}, 14, -2);
    share->visible = !game.hideShare;
    onBegan(share, [this] { onShare(); });
    if (share->visible) {
        plat::TweenProps big, small;
        big.xScale = big.yScale = 1.05f;
        small.xScale = small.yScale = 1;
        pingPong(share, big, small, 400);
    }

    auto next = util.addImage("images/achievements/arrow.png", grp_main, "next", kArrowX + kSlideOut, 0);
    // The same arrow picture, mirrored by an x scale of -1. It starts at -740 as the other starts
    // at 740, and both come to rest 440 from the middle.
    auto prev = util.addImage("images/achievements/arrow.png", grp_main, "prev", -kArrowX - kSlideOut, 0, -1, 1);
    onBegan(next, [this] { onArrow("next", Action::Next); });
    onBegan(prev, [this] { onArrow("prev", Action::Prev); });
    if (entries_.size() < 2)
        for (const auto& arrow : {next, prev})
            if (arrow) arrow->visible = false;

    auto close = util.addImage("images/continue/cancel.png", grp_main, "close", kCloseX + kCloseSlideOut, kCloseY);
    onBegan(close, [this] {
        if (inputLock) return;
        // Puts the index on the last entry, whichever is on show, so that the step forward in
        // leave goes past the end: with five entries 5 becomes 6 and the carousel closes.
        index_ = entries_.size();
        leave(Action::Exit);
    });
    showEntry();
}

void UnlockCarousel::showEntry() {
    auto main = std::dynamic_pointer_cast<plat::Group>(part("main"));
    if (!main || index_ < 1 || index_ > entries_.size()) return;
    if (auto old = main->field("badge")) old->removeSelf();
    main->clearField("badge");
    const Unlock& entry = entries_[index_ - 1];
    // An entry that is not a shoe must carry a record, as the pointer is followed without a test.
    if (entry.isShoe()) showCharacter(entry.shoe, main);
    else showBadge(*entry.record, main);

    if (auto prev = part("prev")) {
        auto fade = plat::timed(200);
        // The dimming also disables: onArrow accepts only an arrow at full alpha, so the first
        // entry has no way back.
        fade.to.alpha = index_ == 1 ? 0.2f : 1.0f;
        tween(prev, fade);
    }
    // The picture has just been inserted on top, and the button must stay above it.
    main->toFront(main->field("share"));

    auto dim = plat::timed(200, 0, plat::ease::outQuad);
    dim.to.alpha = 0.7f;
    tween(part("black"), dim);
    slide(main, 0, 1, 200, plat::ease::outQuad, 100);
    for (const auto& [name, x, delay, ms] : {std::tuple{"next", kArrowX, 200.0, 500.0},
                                            std::tuple{"prev", -kArrowX, 200.0, 500.0},
                                            std::tuple{"close", kCloseX, 600.0, 200.0}}) {
        auto p = plat::timed(ms, delay, plat::ease::outQuad);
        p.to.x = x;
        if (auto n = part(name)) tween(n, p);
    }
    // The panel has settled by 300 ms, so touches open at 400. The arrows travel until 700 ms and
    // close until 800, and they can be tapped on the way.
    later(400, [this] { inputLock = false; });
    if (entry.isShoe() && entry.shoe.skater == "skater07")
        later(500, [this] { game.screens.open("sweepstakes", "achievements"); });
}

// The pose goes under the name "badge", the field that showEntry and leave clear, so both kinds of
// picture are taken down by the same code.
void UnlockCarousel::showCharacter(const ShoeRow& row, const plat::GroupPtr& main) {
    auto& util = *game.util;
    auto picture = util.addGroup(main, "badge", kPoseX, kPoseY);
    if (game.supers) {
        auto pose = game.supers->getBadgePose(row.skater);
        pose->xScale = pose->yScale = kPoseScale;
        picture->insert(pose);
        picture->setField("pose", pose);
    }
    if (game.vfx) game.vfx->bounceY(picture, 20, 1000);
    util.updateText(std::dynamic_pointer_cast<plat::Text>(part("main.txt_detail1.txt_line1")), util::upper(row.name));
    // Moves the heading from 40 to 120. Both kinds of entry share this heading, so showBadge sets
    // its text and place back.
    if (auto heading = part("main.txt_detail1")) heading->x = kHeadingX + kCharacterHeadingShift;

    // The share texts start empty and stay so when the shop has no item of this id; the subject
    // has the same keys either way.
    shareSubject_ = Json{{"id", row.skater}, {"shareTitle", ""}, {"shareDescription", ""}};
    if (const auto item = game.shop->getItemById(row.skater)) {
        shareSubject_["shareTitle"] = item->shareTitle;
        shareSubject_["shareDescription"] = item->shareDescription;
    }
    track("Gameplay", "Unlock", row.name);
}

void UnlockCarousel::showBadge(const Json& record, const plat::GroupPtr& main) {
    auto* ach = achievementsOf(game);
    // Without an achievements object an empty group stands in, so that the placing and the tween
    // below still have something to work on.
    auto badge = ach ? ach->buildBadge(record, true) : game.util->addGroup(main, "badge");
    badge->x = kPictureX;
    badge->y = kPictureY;
    badge->xScale = badge->yScale = 0.0001f;
    badge->rotation = 720;
    main->insert(badge);
    main->setField("badge", badge);
    auto pop = plat::timed(300, 300, plat::ease::outQuad);
    pop.to.xScale = pop.to.yScale = kBadgeScale;
    pop.to.rotation = 0;
    tween(badge, pop);
    game.util->updateText(std::dynamic_pointer_cast<plat::Text>(part("main.txt_detail1.txt_line1")), "ACHIEVEMENT");
    if (auto heading = part("main.txt_detail1")) heading->x = kHeadingX;

    shareSubject_ = record;
    track("Gameplay", "Unlock", rec::getString(record, "id", ""));
}

void UnlockCarousel::onArrow(const char* name, Action action) {
    auto arrow = part(name);
    if (inputLock || !arrow || !arrow->visible || arrow->alpha < 1) return;
    // Locked at once: leave runs only 250 ms later, and a second tap in between would move the
    // index twice.
    inputLock = true;
    laterFromNow(250, [this, action] { leave(action); });
}

// Sharing also moves on to the next entry, and from the last one it closes the carousel.
void UnlockCarousel::onShare() {
    if (inputLock || index_ < 1 || index_ > entries_.size()) return;
    game.share->ensureBadgeShareLogin({rec::getString(shareSubject_, "id", ""), ShareCalls::kBadgeLine});
    leave(Action::Next);
    track("Achievements", "Click", "Share an Achievement");
}

// The arrows, close and share all meet here. The panel fades out in 200 ms and the next entry
// comes at 300, so the old picture is gone before a new one takes the same field; a shorter wait
// could let the callback remove the new one.
void UnlockCarousel::leave(Action action) {
    inputLock = true;
    auto main = part("main");
    auto out = plat::timed(200, 0, plat::ease::inQuad);
    out.to.y = kPanelDrop;
    out.to.alpha = 0;
    out.onComplete = [this] {
        if (auto panel = std::dynamic_pointer_cast<plat::Group>(part("main"))) {
            if (auto picture = panel->field("badge")) picture->removeSelf();
            panel->clearField("badge");
        }
    };
    if (main) {
        // A slide in that is still running would pull against the way out.
        game.app.tweens().cancelAll(main.get());
        tween(main, out);
    }
    if (action == Action::Prev) {
        if (index_ > 1) --index_;
        laterFromNow(300, [this] { showEntry(); });
        return;
    }
    ++index_;
    if (closed()) closeCarousel();
    else laterFromNow(300, [this] { showEntry(); });
}

// Called from leave, whose fade of the panel takes 200 ms. The dimmer's fade ends at 300 ms, so by
// then the panel's alpha has reached 0 and the test in the callback can pass.
void UnlockCarousel::closeCarousel() {
    // The root stays, empty to the eye, until the world is built anew; the lock stays set.
    auto black = part("black");
    auto fade = plat::timed(200, 100, plat::ease::outQuad);
    fade.to.alpha = 0;
    // A clear dimmer must not keep the screen beneath from its touches.
    fade.onComplete = [this] {
        if (auto b = part("black")) b->visible = b->isHitTestable = false;
        // The panel, faded out for good, shows nothing more: its pictures go
        // now rather than be held under the screens that follow.
        if (auto main = part("main"); main && main->alpha <= 0) letGoOfHiddenPictures(main);
    };
    if (black) tween(black, fade);
    for (const auto& [name, x, delay] : {std::tuple{"next", kArrowX + kSlideOut, 0.0},
                                        std::tuple{"prev", -kArrowX - kSlideOut, 0.0},
                                        std::tuple{"close", kCloseX + kCloseSlideOut, 100.0}}) {
        auto p = plat::timed(100, delay, plat::ease::outQuad);
        p.to.x = x;
        if (auto n = part(name)) {
            // Close may still be on its way in, as its slide ends at 800 ms while touches open at
            // 400. That slide must stop, or it would work against this one.
            game.app.tweens().cancelAll(n.get());
            tween(n, p);
        }
    }
}

void UnlockCarousel::track(const std::string& section, const std::string& action, const std::string& element) {
    if (game.tracking) game.tracking->trackEvent({{"section", section}, {"action", action}, {"element", element}});
}

