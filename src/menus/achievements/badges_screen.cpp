/*
 * Shows the badge collection as a sideways grid with a detail panel over it, and draws a badge's
 * share card to a picture file. buildModule lays everything out once and slides it in. A tap on a
 * cell hands a copy of its record and its star count to openDetail, which fills the one hidden
 * panel afresh. That record stays in detail_ for onShare, which draws the card, starts the share
 * flow and closes the panel. inputLock gates the touch handlers, and onBack sets it before the
 * screen is taken down and the next one opens.
 */
#include "src/menus/achievements/badges_screen.h"

#include <cmath>

#include "platform/display/text.h"
#include "platform/render/group_picture.h"
#include "platform/widgets/scroll_view.h"
#include "src/common/record.h"
#include "src/common/look.h"
#include "src/common/text_utils.h"
#include "src/common/utilities.h"
#include "src/main/game.h"
#include "src/menus/achievements/achievements.h"
#include "src/menus/achievements/badge_panel.h"
#include "src/menus/share/share_flow.h"
#include "src/menus/tracking.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kHeadings[6] = {"BIRDS GRINDED", "TRICKS COMPLETED", "DISTANCE",
                                      "RAILS GRINDED", "CA$H COLLECTED",   "SUPER DISTANCE"};
// Runs in step with kHeadings: one index gives a column both its title and the kind used for cell
// names, level lookups and pictures, so reorder the two together.
constexpr const char* kColumnKinds[6] = {"bird", "trick", "distance", "rail", "cash", "special"};
// The grid rests far enough right that the medal labels clear the curtain's edge,
// and the content reaches far enough that the last column scrolls fully into view.
constexpr float kGridRestX = 753;
// The last column lies at 753 - 420 + 5 * 220 = 1433. In a view 1366 wide this reach leaves 404 to
// scroll, which brings that column to 1029.
constexpr float kContentReach = 1770;
constexpr float kDetailSlide = 200;
constexpr float kShareBadgeY = 60;
const look::TextStyle kHeadingText{"oswald", 24};
const look::TextStyle kLabelText{"ptmonobold", 24};
const look::TextStyle kBigText{"ptmonobold", 62};

} // namespace

void BadgesScreen::buildModule(const std::string& origin) {
    auto& util = *game.util;
    origin_ = origin;
    createRoot(game.layer_menus);
    // Starts 1000 below its place and clear; the tween further down brings it up once the whole
    // screen has been built.
    auto main = util.addGroup(grp_main, "main", 0, 1000, 0);
    if (auto bg = util.addImage("images/badges/bg.png", main, "bg")) swallowTouches(bg);

    plat::ScrollViewOptions o;
    o.width = 1366;
    o.height = 768;
    o.vertical = false;
    o.scrollWidth = kContentReach;
    o.scrollHeight = 768;
    auto view = plat::ScrollView::create(game.app, o);
    view->name = view->id = "scroll";
    main->insert(view);
    main->setField("scroll", view);
    // Starts 300 left of its resting place for the slide at the end. 384 is half the view's
    // height, so the rows count from the middle: -170, 40 and 250.
    auto grid = util.addGroup(view->content(), "grid", kGridRestX - 300, 384);
    buildGrid(grid);

    util.addText("TAP A BADGE FOR DETAILS", main, "txt_hint", kLabelText, 0, 350);
    auto curtain = util.addImage("images/badges/curtain.png", main, "curtain", 1400, 0);
    auto back = util.addGroup(main, "back", -620 - 200, -330);
    util.addImage("images/casino/btn_back.png", back, "icon");
    auto hit = util.addFill(back, "hit", 0, 0, 0, 0, 0, 0, 64, 64);
    hit->isHitTestable = true;
    onBegan(back, [this] { onBack(); });
    buildDetail();

    // Touches are open from here on, even while the parts still slide in.
    inputLock = false;
    // The parts arrive in turn: the page from 100 to 300 ms, the curtain from 300 to 500, the back
    // button from 600 to 800 and the grid from 700 to 1700.
    auto in = plat::timed(200, 100, plat::ease::outQuad);
    in.to.y = 0;
    in.to.alpha = 1;
    tween(main, in);
    if (curtain) {
        auto c = plat::timed(200, 300, plat::ease::outQuad);
        c.to.x = 0;
        tween(curtain, c);
    }
    auto b = plat::timed(200, 600, plat::ease::outQuad);
    b.to.x = -620;
    tween(back, b);
    auto g = plat::timed(1000, 700, plat::ease::inOutQuad);
    g.to.x = kGridRestX;
    tween(grid, g);

    // Beneath the unlock carousel no tutorial opens; from the other origins it opens on each visit
    // until the user data marks it as done.
    if (origin != "endofrun" && !rec::getBoolAt(game.userdata, {"tutorials", "achievements"}, false))
        later(500, [this] { game.tutorials->buildModule("achievements"); });
    if (game.tracking)
        game.tracking->trackEvent({{"section", "Achievements"}, {"action", "View"}, {"element", "Overall Screen Views"}});
}

// Without an achievements object each cell falls back to zero levels and no record, so the grid
// still stands, with blanks and padlocks and nothing to tap.
void BadgesScreen::buildGrid(const plat::GroupPtr& grid) {
    auto& util = *game.util;
    auto* ach = achievementsOf(game);
    for (int r = 0; r < 3; ++r) {
        auto label = util.addGroup(grid, std::string("label_") + Achievements::kMedals[r], kFirstColumnX - 170,
                                   kFirstRowY + r * kRowGap);
        label->rotation = -22;
        const std::string lines[3] = {util::upper(Achievements::kMedals[r]), "KREWZ", "MEMBER"};
        for (int l = 0; l < 3; ++l) util.addText(lines[l], label, "txt" + std::to_string(l + 1), kLabelText, 0, (l - 1) * 26.0f);
    }
    for (int c = 0; c < 6; ++c) {
        const float x = kFirstColumnX + c * kColumnGap;
        const std::string kind = kColumnKinds[c];
        util.addText(kHeadings[c], grid, "txt_" + kind, kHeadingText, x, kFirstRowY - 130);
        for (int r = 0; r < 3; ++r) {
            const std::string medal = Achievements::kMedals[r];
            auto cell = util.addGroup(grid, kind + "-" + medal, x, kFirstRowY + r * kRowGap);
            util.addImage("images/badges/cell.png", cell, "bg");
            const int n = ach ? ach->earnedLevels(kind, medal) : 0;
            // An earned cell takes the record of its highest level, an unearned one that of level
            // 1, so that a locked badge can still be opened to show its limit and reward.
            const Json* record = ach ? ach->getAchievementById(Achievements::badgeId(kind, medal, n > 0 ? n : 1)) : nullptr;
            if (n > 0 && record) {
                // No sparkles here: a sparkling badge takes over the one spinner, so in a full
                // grid only the last badge built would turn.
                auto badge = ach->buildBadge(*record, false);
                badge->xScale = badge->yScale = 0.25f;
                badge->y = -12;
                cell->insert(badge);
                cell->setField("badge", badge);
                // Centres the row of stars on the cell: three stand at -32, 0 and 32, two at -16
                // and 16.
                for (int s = 0; s < n; ++s)
                    util.addImage("images/badges/star-" + medal + ".png", cell, "star" + std::to_string(s + 1),
                                  (s - (n - 1) / 2.0f) * 32, 68);
            } else {
                util.addImage("images/achievements/blank/" + Achievements::pictureOf(kind) + ".png", cell, "blank", 0, -8);
                util.addImage("images/login/lock.png", cell, "lock", 0, 8, 0.5f, 0.5f);
            }
            // A cell the table has no record for shows its blank and opens nothing.
            if (!record) continue;
            const int stars = record && n > 0 ? n : 0;
            // The handler keeps its own copy of the record, so a later tap does not rely on the
            // pointer into the table. Zero stars is what tells openDetail that the badge is
            // locked.
            onBegan(cell, [this, rec = *record, stars] {
                if (!inputLock) openDetail(rec, stars);
            });
        }
    }
}

// Builds the panel once, clear and 200 below its place, with both backgrounds in it. openDetail
// chooses between them and finds the parts by the names given here, so a name changed here must
// change there too.
void BadgesScreen::buildDetail() {
    auto& util = *game.util;
    auto black = addBackdrop(grp_main, "black", 0);
    // Hidden, it must not take the touches meant for the grid and the back button.
    black->visible = black->isHitTestable = false;
    auto panel = util.addGroup(grp_main, "detail", 0, kDetailSlide, 0);
    util.addImage("images/achievements/bg01.png", panel, "bg_unlocked");
    util.addImage("images/badges/bg-overlay.png", panel, "bg_locked");
    auto heading = util.addGroup(panel, "heading", badge_panel::kHeadingX, badge_panel::kHeadingY);
    heading->rotation = badge_panel::kHeadingTilt;
    util.addText("ACHIEVEMENT", heading, "txt_detail1", kBigText, 0, badge_panel::kLine1Y);
    util.addText("UNLOCKED!", heading, "txt_detail2", kBigText, 0, badge_panel::kLine2Y);
    auto share = util.addGroup(panel, "share", badge_panel::kShareX, badge_panel::kShareY);
    util.addImage("images/badges/share.png", share, "bg");
    util.addImage("images/casino/overlay/icon_fb.png", share, "icon", -88, 0);
    util.addText("SHARE", share, "txt_value", look::TextStyle{"oswald", 36}, -6, -2);
    util.addImage("images/casino/icon_cash.png", share, "cash", 82, 0);
    share->visible = false;
    onBegan(share, [this] { onShare(); });
    onBegan(util.addImage("images/continue/cancel.png", panel, "close", 320, -230), [this] {
        if (!inputLock) closeDetail();
    });
}

// A record with no stars opens as locked: the overlay background, LOCKED!, no sparkles and no
// share button. Each opening sets both sides of these choices, since the panel still holds the
// state of the last one.
void BadgesScreen::openDetail(const Json& record, int stars) {
    auto panel = std::dynamic_pointer_cast<plat::Group>(part("detail"));
    auto black = part("black");
    auto* ach = achievementsOf(game);
    if (!panel || !black || !ach) return;
    if (auto old = panel->field("badge")) old->removeSelf();
    auto badge = ach->buildBadge(record, stars > 0);
    badge->x = badge_panel::kPictureX;
    badge->y = badge_panel::kPictureY;
    // The badge spins in: it grows from next to nothing to 0.75 while it makes two full turns.
    // This starts at 300 ms, just as the panel's own slide, from 100 to 300 ms, ends.
    badge->xScale = badge->yScale = 0.0001f;
    badge->rotation = 720;
    panel->insert(badge);
    panel->setField("badge", badge);
    const bool unlocked = stars > 0;
    panel->field("bg_unlocked")->visible = unlocked;
    panel->field("bg_locked")->visible = !unlocked;
    auto share = panel->field("share");
    share->visible = unlocked && !game.hideShare;
    // The badge was inserted after the button and would otherwise lie over it.
    panel->toFront(share);
    game.util->updateText(std::dynamic_pointer_cast<plat::Text>(part("detail.heading.txt_detail2")),
                          unlocked ? "UNLOCKED!" : "LOCKED!");
    // LOCKED! is the shorter line.
    panel->field("heading")->x = badge_panel::kHeadingX + (unlocked ? 0 : 20);
    detail_ = record;
    detailStars_ = stars;

    auto pop = plat::timed(300, 300, plat::ease::outQuad);
    pop.to.xScale = pop.to.yScale = badge_panel::kBadgeScale;
    pop.to.rotation = 0;
    tween(badge, pop);
    // Undoes the hiding done in buildDetail, so that the dimmer keeps taps from the cells beneath
    // while the panel is open.
    black->visible = black->isHitTestable = true;
    auto dim = plat::timed(200, 0, plat::ease::outQuad);
    dim.to.alpha = 0.7f;
    tween(black, dim);
    panel->y = kDetailSlide;
    slide(panel, 0, 1, 200, plat::ease::outQuad, 100);
    // The pulse left from an earlier opening is stopped and the scale reset first, so that two of
    // them never pull at the button at once.
    game.app.tweens().cancelAll(share.get());
    share->xScale = share->yScale = 1;
    plat::TweenProps big, small;
    big.xScale = big.yScale = 1.05f;
    small.xScale = small.yScale = 1;
    pingPong(share, big, small, 400);
}

// The panel drops and fades within 200 ms, the dimmer from 100 to 300 ms. The clearing up hangs on
// the dimmer's end, when the panel is already out of sight, so the badge does not vanish in view.
// Taking the badge off the tree also ends the sparkle spinner at the next frame.
void BadgesScreen::closeDetail() {
    auto panel = part("detail");
    auto black = part("black");
    if (!panel || !black) return;
    slide(panel, kDetailSlide, 0, 200, plat::ease::inQuad);
    auto out = plat::timed(200, 100, plat::ease::inQuad);
    out.to.alpha = 0;
    out.onComplete = [this] {
        if (auto b = part("black")) b->visible = b->isHitTestable = false;
        if (auto detail = std::dynamic_pointer_cast<plat::Group>(part("detail"))) {
            if (auto badge = detail->field("badge")) badge->removeSelf();
            detail->clearField("badge");
        }
    };
    tween(black, out);
}

void BadgesScreen::onShare() {
    if (inputLock) return;
    // The card is on disk before the flow starts: a login already granted posts at once.
    drawSharePicture(detail_);
    game.share->ensureBadgeShareLogin({rec::getString(detail_, "id", ""), ShareCalls::kBadgeLine});
    if (game.tracking)
        game.tracking->trackEvent({{"section", "Achievements"}, {"action", "Click"}, {"element", "Share an Achievement"}});
    closeDetail();
}

std::optional<std::filesystem::path> BadgesScreen::drawSharePicture(const Json& record) {
    auto* ach = achievementsOf(game);
    const std::string id = rec::getString(record, "id", "");
    // The id comes from a data table: only a plain name may become a file name.
    const auto file = isShareableId(id) ? game.platform.storage().resolve(id + ".png", plat::Dir::Documents)
                                        : std::nullopt;
    if (!file || !ach) {
        // Quoted and escaped: a hostile id stays on its one line.
        game.log(LogLevel::Warning, "badges: no share picture for the badge id " +
                                        Json(id).dump(-1, ' ', false, Json::error_handler_t::replace));
        return std::nullopt;
    }
    // Built apart from the screen's tree, so no frame ever shows it.
    auto card = std::make_shared<plat::Group>();
    card->name = card->id = "share";
    game.util->addImage("images/badges/bg-share.png", card, "bg");
    // Sparkles here would do more than change the picture: the card's badge would claim the
    // spinner from the one on the panel, and as the card is never in the tree, the spinner would
    // then stop.
    auto badge = ach->buildBadge(record, false);
    badge->xScale = badge->yScale = badge_panel::kBadgeScale;
    badge->y = kShareBadgeY;
    card->insert(badge);
    card->setField("badge", badge);
    // Scaled before it is measured, so that the picture's size comes out at the device scale.
    // Rounding up keeps a part pixel at the edge: a width of 512.3 gives 513.
    card->xScale = card->yScale = game.deviceScale;
    const plat::Bounds b = plat::drawnBounds(*card);
    const int w = static_cast<int>(std::ceil(b.xMax - b.xMin)), h = static_cast<int>(std::ceil(b.yMax - b.yMin));
    const bool drawn = game.platform.drawToPicture(*card, w, h, *file,
                                                   [this](std::string_view line) { game.log(LogLevel::Warning, std::string(line)); });
    card->removeAll();
    if (!drawn) return std::nullopt;
    return file;
}

// Only the origin "title" leads back to the title; "recap" and "endofrun" both lead to the recap.
// The lock turns away a second call while the screen is leaving.
void BadgesScreen::onBack() {
    if (inputLock || !isBuilt()) return;
    inputLock = true;
    const std::string next = origin_ == "title" ? "title" : "recap";
    // The badge details, closed, do not open again before the screen goes: their
    // pictures go now rather than be held beside the scene coming back.
    if (auto detail = part("detail"); detail && detail->alpha <= 0) letGoOfHiddenPictures(detail);
    bringBackUnder();
    slide(part("main"), 1000, 0, 200, plat::ease::inQuad);
    // Gone from view since the slide ended: taken off before the next screen
    // opens, so that its pictures go before the next one's decode.
    later(300, [this, next] {
        const std::string to = next;  // the build's end lets go of this callback
        endBuild();
        game.screens.open(to, "badges");
    });
}
