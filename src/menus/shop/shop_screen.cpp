/*
 * Draws and runs the gear shop: a dressed rider on one side, and on the other tabs, a scrolling
 * list and a detail panel with buy and equip buttons. Choosing a tab refills entries_ and the
 * list, one entry per row; a tap or a timed pre-selection then sets selected_, the index that the
 * detail panel, buying, equipping and the unlock popup work from. Ownership, prices and equipping
 * go through ShopData, while worn gear and diamonds are read back from game.userdata. Parts are
 * looked up again by path, so the names given while building matter. inputLock holds touches off
 * during transitions until a timer releases it.
 */
#include "src/menus/shop/shop_screen.h"

#include <algorithm>

#include "platform/display/mask.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "src/audio/mixer.h"
#include "src/common/gear_ids.h"
#include "src/common/look.h"
#include "src/common/profile.h"
#include "src/common/record.h"
#include "src/common/text_utils.h"
#include "src/common/utilities.h"
#include "src/game/engine/engine.h"
#include "src/game/supers/supers.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"
#include "src/menus/hub_parts.h"
#include "src/menus/shop/shop_data.h"
#include "src/menus/shop/shop_skaters.h"
#include "src/menus/tracking.h"
#include "src/rig/tovan.h"

namespace {

// Where the parts rest: the rider on the left, the menu on the right, all inside
// the 1024-wide content so a 4:3 screen shows every control.
constexpr float kRiderX = -395, kRiderY = 215;
constexpr float kListX = -75, kListY = 55;
constexpr float kListW = 220, kListH = 474;
constexpr float kDetailX = 265;
constexpr float kActionY = 290;
constexpr float kTabY = -300;
const look::TextStyle kButtonText{"oswald", 34};
const look::TextStyle kNameText{"oswald", 34};
const look::TextStyle kLineText{"ptmonobold", 26};
const look::TextStyle kSmallText{"ptmonobold", 20};
// Same font and size as kLineText, so the black copy drawn 2 units off lines up with the text
// above it.
const look::TextStyle kShadowLine{"ptmonobold", 26, look::kBlack};

std::string quoted(const std::string& s) { return "\"" + util::upper(s) + "\""; }

// The kind is dereferenced unchecked, so the item's type must be one that gear::kindOf knows. An
// id without a picture path gives an empty string, which callers hand to addImage as it is.
std::string picture(const char* folder, const ShopItem& item) {
    return gear::picturePath(folder, item.id, *gear::kindOf(item.type)).value_or("");
}

} // namespace

namespace shop {

// The two special names match exactly, case included: "Joe" becomes "AVERAGE JOE", while "joe"
// would only be upper-cased to "JOE".
std::string shownName(std::string_view rowName) {
    if (rowName == "Tovan") return "ZEV TOVAN";
    if (rowName == "Joe") return "AVERAGE JOE";
    return util::upper(rowName);
}

} // namespace shop

// buildModule refuses to build when this is null, and the methods that run later use the result
// without a check of their own.
ShopData* Shop::data() const { return shopOf(game); }

// selected_ is a position in entries_, not an id, so it is checked against the present length
// before use. Without a valid selection there is no id.
std::optional<std::string> Shop::selectedId() const {
    if (!selected_ || *selected_ >= entries_.size()) return std::nullopt;
    return entries_[*selected_].item.id;
}

// A null node is accepted, so callers can pass the result of part() or field() straight in. Only
// alpha changes: a node with visible set to false stays hidden until the caller shows it.
void Shop::fade(const plat::NodePtr& node, float alpha, double ms, double delay) {
    if (!node) return;
    auto p = plat::timed(ms, delay);
    p.to.alpha = alpha;
    tween(node, p);
}

// --- building

void Shop::buildModule(const std::string& origin) {
    if (!data()) {
        game.log("shop: the catalogue is not loaded");
        return;
    }
    // Building comes first because the entrance only moves parts that exist, starting from the
    // parked positions set at the end of the build.
    buildShopScreen(origin);
    showShopScreen();
}

// Resets the state of any earlier visit, then adds the parts from back to front. setTag() and
// buildRider() find their groups by path, so "tag" and "rider" must be added before those calls.
// The popup goes in last, beside "main" and not inside it, so it does not move with main's slide.
void Shop::buildShopScreen(const std::string& origin) {
    auto& util = *game.util;
    origin_ = origin;
    createRoot(game.layer_menus);
    // Stays on through the entrance. The first selectCategory() call, made by a timer in
    // showShopScreen(), starts the further 1000 ms wait that releases it.
    inputLock = true;
    entries_.clear();
    selected_.reset();
    kind_.clear();
    list_.reset();
    popupClosing_ = false;

    auto main = util.addGroup(grp_main, "main");
    if (auto bg = util.addImage("images/shop/bg.png", main, "bg")) swallowTouches(bg);
    util.addImage("images/shop/spotlight.png", main, "spotlight", kRiderX, -20);
    auto tag = util.addGroup(main, "tag", kRiderX, 325);
    setTag();
    (void)tag;
    util.addGroup(main, "rider", kRiderX, kRiderY);

    auto menu = util.addGroup(main, "menu");
    buildTabs(menu);
    auto counter = util.addGroup(menu, "diamonds", -310, -330);
    util.addImage("images/shop/btn-diamond.png", counter, "bg");
    util.addImage("images/shop/icon-diamond01.png", counter, "icon", -70, 0);
    util.addText(util.formatEndScoring(rec::getInt(game.userdata, "diamonds", 0)), counter, "txt_value",
                 look::TextStyle{"oswald", 34}, 20, 0);
    buildDetail(menu);

    auto back = util.addGroup(main, "back", -470, -330);
    util.addImage("images/shop/btn_back.png", back, "icon");
    // A nearly invisible 64 by 64 square that gives the back button a touch area larger than its
    // arrow alone would guarantee.
    auto hit = util.addFill(back, "hit", 0, 0, 0, 0.01f, 0, 0, 64, 64);
    hit->isHitTestable = true;
    onBegan(back, [this] {
        if (inputLock) return;
        // Locked before closing, so a second touch cannot start the close timers again.
        inputLock = true;
        closeShopScreen(false);
    });

    buildRider();
    buildUnlockPopup();

    // Parked for the entrance.
    main->y = 800;
    // These offsets add to main's own 800 downwards. Each needs a matching slide in
    // showShopScreen(), or the part stays out of place: back waits at -670 and returns to -470,
    // the rider waits at -895 and returns to -395.
    menu->x = 1000;
    back->x -= 200;
    if (auto rider = main->field("rider")) rider->x -= 500;
    if (auto s = main->field("spotlight")) s->alpha = 0;
    if (auto t = main->field("tag")) t->alpha = 0;
}

// The four tabs stand 116 apart, at x -125, -9, 107 and 223. Their names are "tab_" plus the kind,
// which is how selectCategory() finds the "over" picture to light; it starts transparent.
void Shop::buildTabs(const plat::GroupPtr& menu) {
    auto& util = *game.util;
    for (int i = 0; i < 4; ++i) {
        const std::string kind = kKinds[i];
        auto tab = util.addGroup(menu, "tab_" + kind, -125 + i * 116.f, kTabY);
        util.addImage("images/shop/btn_off.png", tab, "bg");
        auto on = util.addImage("images/shop/btn_on.png", tab, "over");
        if (on) on->alpha = 0;
        util.addImage("images/shop/icon_" + kind + ".png", tab, "icon");
        onBegan(tab, [this, kind] { onTabTouch(kind); });
    }
    auto casino = util.addGroup(menu, "casino", 400, kTabY);
    casino->xScale = casino->yScale = 0.6f;
    menu_parts::addCasinoStrip(game, casino, "images/shop/btn_chanceB.png", 284, 145);
    util.addImage("images/shop/icon-casino.png", casino, "icon", 0, -18);
    util.addText("CASINO", casino, "txt_value", look::TextStyle{"oswald", 40}, 0, 40);
    onBegan(casino, [this] {
        if (inputLock) return;
        inputLock = true;
        // The casino is made the destination here, and closeShopScreen(true) then leaves
        // game.menuBase alone, so the place to return to is still there after the casino visit.
        // The lock set above covers the 250 ms wait.
        origin_ = "casino";
        game.tracking->trackEvent({{"section", "Shop"}, {"action", "Click"}, {"element", "casino"}});
        game.mixer->playSFX("uiSelect");
        later(250, [this] { closeShopScreen(true); });
    });
}

// The panel has two sorts of parts: "view" is thrown away and rebuilt with each selection, while
// the lines, banner and buttons are built once and only shown, hidden or given new text.
void Shop::buildDetail(const plat::GroupPtr& menu) {
    auto& util = *game.util;
    auto detail = util.addGroup(menu, "detail", kDetailX, 0);
    util.addGroup(detail, "view");  // the item's own parts, cleared with each selection
    auto strip = util.addFill(detail, "strip", 0, 0, 0, 0.7f, 0, 150, 100, 44);
    strip->visible = false;
    for (const char* line : {"txt_line1", "txt_line2"}) {
        const float y = std::string(line) == "txt_line1" ? 105.f : 150.f;
        // The shadow is added before its text so that it is drawn underneath, 2 units to the right
        // and 2 down. setLines() depends on the "_shadow" suffix to keep both in step.
        auto shadow = util.addText("", detail, std::string(line) + "_shadow", kShadowLine, 2, y + 2);
        auto text = util.addText("", detail, line, kLineText, 0, y);
        shadow->visible = text->visible = false;
    }
    auto banner = util.addText("UNLOCK NEW TRICKS!", detail, "txt_banner", look::TextStyle{"oswald", 28, look::kGold}, 0,
                               -235);
    banner->visible = false;

    auto buy = util.addGroup(detail, "buy", 0, kActionY, 0);
    util.addImage("images/shop/btn-blue.png", buy, "bg");
    util.addImage("images/shop/icon-diamond02.png", buy, "icon", -60, 0, 0.8f, 0.8f);
    util.addText("0", buy, "txt_value", kButtonText, 20, 0);
    onBegan(buy, [this] { onBuyTouch(); });
    auto equip = util.addGroup(detail, "equip", 0, kActionY, 0);
    util.addImage("images/shop/btn_purple.png", equip, "bg");
    util.addText("EQUIP", equip, "txt_value", kButtonText, 0, 0);
    onBegan(equip, [this] { equipSelectedItem(); });
    auto equipped = util.addGroup(detail, "equipped", 0, kActionY, 0);
    util.addImage("images/shop/btn_grey.png", equipped, "bg");
    util.addText("EQUIPPED", equipped, "txt_value", kButtonText, 0, 0);
    // All three share one spot, so at most one should be visible in a settled panel;
    // showActionButton() picks it.
    for (const auto& b : {buy, equip, equipped}) b->visible = false;

    // The brand link is built hidden and stays so: it takes no touches here.
    auto link = util.addGroup(detail, "link", 180, -250);
    util.addImage("images/shop/link.png", link, "icon");
    link->visible = false;
    onBegan(link, [this] {
        const auto id = selectedId();
        if (!id) return;
        const auto& url = entries_[*selected_].item.externalURL;
        if (url.empty()) return;
        game.util->externalLink(url);
        game.tracking->trackEvent({{"section", "Shop"}, {"action", "Click"}, {"element", "link " + *id}});
    });
}

void Shop::buildRider() {
    // The rig is moved into this screen, not copied, which is why destroyShopScreen() has to park
    // it again. If it is not loaded, the shop still opens and works, with the rider's place left
    // empty.
    auto rider = std::dynamic_pointer_cast<plat::Group>(part("main.rider"));
    Tovan& rig = ensureRig(game);
    if (!rider || !rig.loaded()) {
        game.log("shop: the rider rig is not loaded; the shop shows no rider");
        return;
    }
    auto group = rig.group();
    rider->insert(group);
    // Position, scale, rotation, visibility and alpha are all set, so the rider's look does not
    // depend on the state in which the rig arrives.
    group->x = group->y = 0;
    group->xScale = group->yScale = 0.5f;
    group->rotation = 0;
    group->visible = true;
    group->alpha = 1;
    // Equipping shows at once whatever the player owns or buys.
    rig.holdEveryOutfit(true);
    rig.startRendering();
    rig.switchAnimation("shop_idle");
    const auto& ud = game.userdata;
    (void)rig.setupPersonageAppearance(rec::getString(ud, "skater", "skater01"));
    (void)rig.setupBoardGraphics(rec::getString(ud, "board", "board06"));
    (void)rig.setupTorsoGraphics(rec::getString(ud, "shirt", "shirt02"));
    (void)rig.setupLegsGraphics(rec::getString(ud, "pants", "pants07"));
}

// Reads the equipped ids from the record, so it must run after equipItem() has changed them. The
// fallback ids repeat those in buildRider() and have to stay the same, or an unset slot would
// change its look on the first equip.
void Shop::dressRider() {
    if (!game.spineArt || !game.spineArt->loaded()) return;
    auto& rig = *game.spineArt;
    const auto& ud = game.userdata;
    (void)rig.setupBoardGraphics(rec::getString(ud, "board", "board06"));
    (void)rig.setupTorsoGraphics(rec::getString(ud, "shirt", "shirt02"));
    (void)rig.setupLegsGraphics(rec::getString(ud, "pants", "pants07"));
    (void)rig.setupPersonageAppearance(rec::getString(ud, "skater", "skater01"));
}

void Shop::setTag() {
    auto tag = std::dynamic_pointer_cast<plat::Group>(part("main.tag"));
    if (!tag) return;
    // The old tag goes first, whatever follows: a skater without a tag picture then shows none
    // instead of keeping the previous skater's.
    if (auto old = tag->field("img")) old->removeSelf();
    const auto id = rec::getString(game.userdata, "skater", "skater01");
    if (const auto path = gear::picturePath("images/shop/tags/tag_", id, gear::Kind::Skater))
        game.util->addImage(*path, tag, "img", 0, 0, 0.8f, 0.8f);
}

// --- showing and closing

void Shop::showShopScreen() {
    inputLock = true;
    auto main = part("main");
    // An axis passed as nullopt is left alone, so main moves only vertically and the other parts
    // only sideways.
    auto slide = [this](const plat::NodePtr& node, std::optional<float> x, std::optional<float> y, double delay) {
        if (!node) return;
        auto p = plat::timed(200, delay, plat::ease::outQuad);
        p.to.x = x;
        p.to.y = y;
        tween(node, p);
    };
    slide(main, std::nullopt, 0.f, 200);
    slide(part("main.menu"), 0.f, std::nullopt, 400);
    slide(part("main.back"), -470.f, std::nullopt, 600);
    slide(part("main.rider"), kRiderX, std::nullopt, 800);
    fade(part("main.spotlight"), 1, 200, 1000);
    fade(part("main.tag"), 1, 200, 1200);
    later(200, [this] { game.mixer->playVO("gearup"); });
    // Fires after the rider's slide, which runs from 800 to 1000 ms, so the list and detail panel
    // fill in once the main parts are in place.
    later(1100, [this] {
        std::string kind = "skater";
        // A request such as "board" opens that tab once. It is cleared even when the kind is
        // unknown, in which case the shop opens on the skaters and the bad value does not come
        // back next time.
        if (!game.forceEquip.empty()) {
            if (gear::kindOf(game.forceEquip)) kind = game.forceEquip;
            game.forceEquip.clear();
        }
        selectCategory(kind);
    });
    if (!rec::getBoolAt(game.userdata, {"tutorials", "shop"}, false))
        later(1000, [this] { game.tutorials->buildModule("shop"); });
    game.tracking->trackEvent({{"section", "Shop"}, {"action", "View"}, {"element", "Overall Screen Views"}});
}

// Slides the screen out over 200 ms, opens the next screen at 300 ms and tears this one down after
// kCloseMs. The lock is not tested here, so the touch handlers have to do that; calling this when
// nothing is built does nothing.
void Shop::closeShopScreen(bool toCasino) {
    if (!isBuilt()) return;
    inputLock = true;
    if (auto main = part("main")) {
        auto p = plat::timed(200, 0, plat::ease::inQuad);
        p.to.y = 800;
        p.to.alpha = 0;
        tween(main, p);
    }
    // A waiting menuBase replaces the origin for this one exit and is used up by it.
    if (!toCasino && !game.menuBase.empty()) {
        origin_ = game.menuBase;
        game.menuBase.clear();
    }
    // Copied now, so the timer opens the destination decided here even if origin_ changes before
    // it fires.
    const std::string next = origin_;
    later(300, [this, next] {
        // With no origin the shop was opened by the prize wheel from a shop the
        // title opened: the title is where such a round ends.
        if (next == "casino") game.screens.open("casino", kAlias);
        else if (next == "recap") game.screens.open("recap", kAlias);
        else game.screens.open("title", kAlias);
    });
    game.profile->saveUserData();
    later(kCloseMs, [this] { destroyShopScreen(); });
}

void Shop::destroyShopScreen() {
    // Must come before endBuild(), while the rider group still exists to compare with. The parent
    // test leaves the rig alone when another screen has already taken it into its own group.
    if (game.spineArt && isBuilt() && game.spineArt->group()->parent() == part("main.rider")) game.spineArt->park();
    list_.reset();
    entries_.clear();
    selected_.reset();
    endBuild();
}

void Shop::removeSweepsButton() {
    if (!isBuilt()) return;
    // Relies on showSkaterView() adding the button under the name "sweeps" inside "view". With
    // another item selected the path finds nothing and the call has no effect.
    if (auto sweeps = part("main.menu.detail.view.sweeps")) sweeps->removeSelf();
}

// --- tabs and lists

void Shop::onTabTouch(const std::string& kind) {
    // The lock is tested here and not in selectCategory(), because the entrance calls that method
    // while the lock is still on.
    if (inputLock) return;
    selectCategory(kind);
    inputLock = true;
    game.mixer->playSFX("uiSelect");
}

void Shop::selectCategory(const std::string& kind) {
    inputLock = true;
    // kind_ is empty on the first call after a build, when no tab is lit yet.
    if (!kind_.empty()) fade(part("main.menu.tab_" + kind_ + ".over"), 0, 100);
    clearItemDetail();
    setLines("", "", false);
    if (auto banner = part("main.menu.detail.txt_banner")) banner->visible = false;
    fadeActions();
    // Set only after the old tab's highlight has been looked up through the previous value.
    kind_ = kind;
    fade(part("main.menu.tab_" + kind + ".over"), 1, 100);
    showItemList(kind);
    // Longer than the 500 ms after which showItemList() selects its default entry, so a player's
    // tap cannot come first and then be replaced by that default.
    later(1000, [this] { inputLock = false; });
}

// Replaces the list and entries_ together, keeping entry i and row i the same item. The lock, glow
// and NEW states are worked out once here and copied into the entries, so later changes must
// update the entry as well as the drawn row.
void Shop::showItemList(const std::string& kind) {
    auto menu = std::dynamic_pointer_cast<plat::Group>(part("main.menu"));
    if (!menu) return;
    if (auto old = menu->field("list")) old->removeSelf();
    entries_.clear();
    selected_.reset();
    auto* d = data();
    const auto items = d->getItemsOfKind(kind);
    for (size_t i = 0; i < items.size(); ++i) {
        Entry e;
        e.item = items[i];
        e.locked = !d->isOwned(e.item.id);
        // The second skater in catalogue order gets the glow, and a glowing entry does not carry
        // the NEW mark as well.
        e.glow = kind == "skater" && i == 1;
        e.isNew = !e.glow && d->isNew(e.item);
        entries_.push_back(std::move(e));
    }

    plat::TableViewOptions o;
    o.width = kListW;
    o.height = kListH;
    o.bottomPadding = 60;
    list_ = plat::TableView::create(game.app, o);
    list_->name = list_->id = "list";
    list_->x = kListX;
    list_->y = kListY;
    menu->insert(list_);
    // Stored as a field so that the next call can find this list and remove it.
    menu->setField("list", list_);
    // Taken before any row is inserted, because renderRow() measures against it to tell first rows
    // from scrolled ones.
    listBuiltAt_ = game.app.now();
    // Both callbacks are attached before the insertRow() calls, so rows drawn during insertion
    // already have their renderer.
    list_->onRowRender([this](const plat::TableRow& row) { renderRow(row); });
    list_->onRowTouch([this](const plat::RowTouchEvent& e) {
        if (e.phase == plat::TouchPhase::Ended) onItemTap(e.index);
        return true;
    });
    for (size_t i = 0; i < entries_.size(); ++i) list_->insertRow(kRowHeight);

    // The entry to pre-select: the equipped board or pants, the first shirt, the second skater.
    size_t pick = 0;
    // With only one skater, the first is taken. For boards and pants the choice falls back to the
    // first row when none is equipped.
    if (kind == "skater") pick = entries_.size() > 1 ? 1 : 0;
    else if (kind == "board" || kind == "pants")
        for (size_t i = 0; i < entries_.size(); ++i)
            if (d->isEquipped(entries_[i].item)) pick = i;
    if (!entries_.empty()) {
        // From the fifth row on, the list scrolls so that two rows stay above the chosen one: pick
        // 5 scrolls to row 3, while pick 3 stays at the top.
        list_->scrollToRow(pick > 3 ? pick - 2 : 0);
        // An index is passed, not an entry, since entries_ may have been emptied by then;
        // showItemDetail() checks the range again.
        later(500, [this, pick] { showItemDetail(pick); });
    }
}

// Builds a row from entries_ and selected_ alone. Rows can be drawn again when scrolled into view,
// so anything changed only on the drawn row, and not in its entry, would be lost.
void Shop::renderRow(const plat::TableRow& row) {
    if (row.index >= entries_.size()) return;
    auto& util = *game.util;
    const Entry& e = entries_[row.index];
    auto g = util.addGroup(row.group, "entry", row.width / 2, kRowHeight / 2);
    if (e.glow) {
        auto glow = util.addImage("images/shop/btn_shop_glow.png", g, "glow");
        if (glow) {
            glow->fill = {1, 0.9f, 0.2f, 1};
            glow->alpha = 0.5f;
            animateBtnFlash(glow, true);
        }
    }
    util.addImage("images/shop/btn_shop_off.png", g, "btn");
    if (e.item.type == "skater") {
        auto clip = std::make_shared<plat::MaskedGroup>();
        clip->name = clip->id = "thumb";
        clip->mask = plat::Mask{"images/shop/btn_mask.png"};
        g->insert(clip);
        g->setField("thumb", clip);
        util.addImage(picture("images/skaters/thumb_", e.item), clip, "img");
    } else {
        const float scale = e.item.type == "board" ? 0.12f : e.item.type == "shirt" ? 0.072f : 0.06f;
        util.addImage(picture("images/purchase/", e.item), g, "thumb", 0, 0, scale, scale,
                      e.item.type == "board" ? 315.f : 0.f);
    }
    auto on = util.addImage("images/shop/btn_shop_on2.png", g, "over");
    if (on) on->alpha = selected_ && *selected_ == row.index ? 1.f : 0.f;
    auto lock = util.addImage("images/shop/lock.png", g, "lock", 72, 10);
    if (lock) lock->visible = e.locked;
    auto mark = util.addImage("images/shop/new.png", g, "new", -66, -26);
    if (mark) mark->visible = e.isNew;
    // Rows drawn as the list is built come in one after another; rows scrolled into view later are just there.
    const double sinceBuild = game.app.now() - listBuiltAt_;
    // Each row starts 50 ms after the one before: row 0 at 100 ms and row 3 at 250 ms, each fading
    // in over 200 ms.
    if (sinceBuild < 50) {
        g->alpha = 0;
        fade(g, 1, 200, 100 + 50.0 * static_cast<double>(row.index));
    }
}

// Each fade starts the opposite one when it ends, giving a 1200 ms cycle between alpha 0.5 and 0.
// lit tells whether the glow is bright at the start of this step. The weak pointer and the
// removed() test end the chain once the row or list is gone.
void Shop::animateBtnFlash(const std::weak_ptr<plat::Node>& glow, bool lit) {
    auto node = glow.lock();
    if (!node || node->removed()) return;
    auto p = plat::timed(600, 0, lit ? plat::ease::inQuad : plat::ease::outQuad);
    p.to.alpha = lit ? 0.f : 0.5f;
    p.onComplete = [this, glow, lit] { animateBtnFlash(glow, !lit); };
    tween(node, p);
}

void Shop::onItemTap(size_t index) {
    if (inputLock || index >= entries_.size()) return;
    Entry& e = entries_[index];
    // The mark is cleared in three places: the entry, so a redraw leaves it out; the player's
    // record through markViewed(), so it does not return with the next list; and the row on
    // screen, if it is drawn at the moment.
    if (e.isNew) {
        e.isNew = false;
        data()->markViewed(e.item.id);
        if (list_)
            if (auto row = list_->rowGroup(index))
                if (auto mark = row->findPath("entry.new")) mark->visible = false;
    }
    showItemDetail(index);
    game.mixer->playSFX("uiSelect");
    inputLock = true;
    laterFromNow(500, [this] { inputLock = false; });
    game.tracking->trackEvent({{"section", "Shop"}, {"action", "Click"}, {"element", e.item.id}});
}

// --- the detail panel

void Shop::clearItemDetail() {
    auto detail = std::dynamic_pointer_cast<plat::Group>(part("main.menu.detail"));
    if (!detail) return;
    // Removing the whole group takes the previous item's pictures and any touch areas inside it
    // along in one step.
    if (auto view = detail->field("view")) view->removeSelf();
    game.util->addGroup(detail, "view");
    // Keep the view under the lines and the buttons.
    if (auto view = detail->field("view")) {
        view->removeSelf();
        detail->insertAt(0, view);
        // Set again after the move, so that paths through "view" lead to the new group.
        detail->setField("view", view);
    }
    pulseBuy(false);
}

// Updates each line together with its shadow and hides both when the text is empty. The dark strip
// shows only behind a non-empty second line, and only when asked for.
void Shop::setLines(const std::string& first, const std::string& second, bool strip) {
    auto set = [this](const std::string& name, const std::string& text) {
        for (const std::string& n : {name, name + "_shadow"}) {
            auto t = std::dynamic_pointer_cast<plat::Text>(part("main.menu.detail." + n));
            if (!t) continue;
            game.util->updateText(t, text);
            t->visible = !text.empty();
        }
    };
    set("txt_line1", first);
    set("txt_line2", second);
    auto bar = std::dynamic_pointer_cast<plat::Rect>(part("main.menu.detail.strip"));
    auto line = part("main.menu.detail.txt_line2");
    if (bar) {
        bar->visible = strip && !second.empty();
        // Measured after the text has been set, which leaves 10 units of dark on each side when
        // the strip and the line share a centre.
        if (line) bar->w = line->width() + 20;
    }
}

void Shop::fadeActions() {
    for (const char* name : {"buy", "equip", "equipped"})
        if (auto b = part(std::string("main.menu.detail.") + name)) {
            fade(b, 0, 100);
            // This is what hides the button at once. For buy it is also the part that counts,
            // since pulseBuy(false) below cancels the fade just started on it.
            b->visible = false;
        }
    pulseBuy(false);
}

// Both calls begin by cancelling every tween on the button, fades included, and putting its scale
// back to 1. Any fade of the buy button therefore has to start after this call, not before.
void Shop::pulseBuy(bool on) {
    auto buy = part("main.menu.detail.buy");
    if (!buy) return;
    game.app.tweens().cancelAll(buy.get());
    buy->xScale = buy->yScale = 1;
    if (!on) return;
    plat::TweenProps big, rest;
    big.xScale = big.yScale = 1.05f;
    rest.xScale = rest.yScale = 1;
    pingPong(buy, big, rest, 400);
}

// Moves the highlight, rebuilds the view and then chooses the action button. Rows not drawn at
// present have no group and are skipped; renderRow() lights the right one from selected_ when it
// appears.
void Shop::showItemDetail(size_t index) {
    if (index >= entries_.size()) return;
    auto over = [this](size_t i) { return list_ ? list_->rowGroup(i) : nullptr; };
    // Runs before selected_ is overwritten, because the old index is needed to find the row to
    // dim. Selecting the same row again does not dim it.
    if (selected_ && *selected_ != index)
        if (auto row = over(*selected_)) fade(row->findPath("entry.over"), 0, 100);
    if (auto row = over(index)) fade(row->findPath("entry.over"), 1, 300);
    selected_ = index;
    clearItemDetail();
    const Entry& e = entries_[index];
    auto view = std::dynamic_pointer_cast<plat::Group>(part("main.menu.detail.view"));
    if (!view) return;
    auto& util = *game.util;
    if (auto banner = part("main.menu.detail.txt_banner")) banner->visible = false;
    if (e.item.type == "skater") {
        setLines("", "", false);
        showSkaterView(e);
        showActionButton(e);
        return;
    }
    const bool board = e.item.type == "board";
    // Our decks are drawn long (the drone rider holds them too): half size fits the panel.
    const float scale = board ? 0.5f : e.item.type == "shirt" ? 0.6f : 0.5f;
    if (auto img = util.addImage(picture("images/purchase/", e.item), view, "item", board ? 40.f : 0.f, board ? -60.f : -90.f, 0.01f, 0.01f,
                                 board ? 315.f : 0.f)) {
        auto p = plat::timed(300, 0, plat::ease::outBack);
        p.to.xScale = p.to.yScale = scale;
        tween(img, p);
    }
    if (board) {
        // Boards use both lines, the name above and the quoted second detail line below. Clothes
        // put their name on the second line over the strip and leave the first empty.
        setLines(e.item.name, quoted(e.item.detailLine2), false);
        util.addImage(picture("images/shop/tricks/", e.item), view, "trick", -125, -150, 0.7f, 0.7f);
        if (auto banner = part("main.menu.detail.txt_banner")) banner->visible = true;
    } else {
        setLines("", e.item.name, true);
        // The item is captured by value because entries_ may have been refilled when the timer
        // fires.
        if (!e.item.abilities.empty()) later(500, [this, item = e.item] { showStatRow(item); });
    }
    showActionButton(e);
}

// Finds the view when it is called, not when it was scheduled. Text that abilityOf() does not
// accept gives no row at all.
void Shop::showStatRow(const ShopItem& item) {
    auto view = std::dynamic_pointer_cast<plat::Group>(part("main.menu.detail.view"));
    const auto ability = shop::abilityOf(item.abilities);
    if (!view || !ability) return;
    auto& util = *game.util;
    auto stats = util.addGroup(view, "stats", -40, 205, 0);
    const bool health = ability->kind == shop::Ability::Kind::Health;
    for (int i = 0; i < 3; ++i) {
        auto icon = util.addImage(health ? "images/shop/heart.png" : "images/shop/bill.png", stats,
                                  "icon" + std::to_string(i + 1), -60 + i * 56.f, 0);
        // Three icons are drawn for any amount and those beyond it are dimmed: an amount of 2
        // gives two full icons and a third at half alpha.
        if (icon) icon->alpha = i < ability->amount ? 1.f : 0.5f;
    }
    auto info = util.addGroup(stats, "info", 120, 0);
    util.addImage("images/shop/info.png", info, "icon");
    const std::string card = health ? "damage" : "dodge";
    // Info buttons work whatever the input lock says.
    onBegan(info, [this, card] { game.tutorials->buildModule(card); });
    fade(stats, 1, 200);
}

// Fills the view in three parts: badge pose, super name and info block. The card may be null and
// its texts may be empty, so each use checks first, and what is missing is left out or shown
// blank.
void Shop::showSkaterView(const Entry& e) {
    auto view = std::dynamic_pointer_cast<plat::Group>(part("main.menu.detail.view"));
    if (!view) return;
    auto& util = *game.util;
    const auto* card = shop::skaterCard(e.item.id);
    auto sv = util.addGroup(view, "skater", 0, -50);
    util.addImage("images/shop/pink.png", sv, "bg", 0, 0, 0.92f, 0.92f);
    std::vector<plat::NodePtr> parts;
    if (game.supers) {
        auto pose = game.supers->getBadgePose(e.item.id);
        auto holder = util.addGroup(sv, "pose", -95, -50);
        // The holder carries the scale while the pose inside it bounces, so the pop-in below and
        // the bounce work on separate nodes.
        holder->xScale = holder->yScale = 0.36f;
        holder->insert(pose);
        holder->setField("pose", pose);
        if (game.vfx) game.vfx->bounceY(pose, 20, 500);
        parts.push_back(holder);
    }
    auto label = util.addGroup(sv, "super", 0, -170);
    util.addText("Super Mode", label, "txt_title", look::TextStyle{"oswald", 26, look::kGold}, 0, -14);
    util.addText(card ? std::string("\"") + card->superName + "\"" : "", label, "txt_value", kSmallText, 0, 14);
    parts.push_back(label);

    auto info = util.addGroup(sv, "info", 110, -10);
    // True for skater01 and for any skater without a card or a shoe, all of whom get no shoe count
    // or picture. The null test has to stand before the shoe is read.
    const bool joe = e.item.id == "skater01" || !card || !*card->shoe;
    if (!joe) {
        util.addImage(std::string("images/game/pickup/shoe_") + card->shoe + ".png", info, "shoe", -30, -60, 0.4f, 0.4f);
        const auto count = rec::getIntAt(game.userdata, {"shoes", e.item.id}, 0);
        // The count is limited to 0 to 999 for display only; a stored 1200 is shown as 999 and the
        // record keeps its value.
        util.addText(util.formatEndScoring(std::clamp<int64_t>(count, 0, 999)) + "/50", info, "txt_shoes",
                     look::TextStyle{"oswald", 28}, 30, -60);
        auto btn = util.addGroup(info, "info", 88, -60);
        util.addImage("images/shop/info.png", btn, "icon", 0, 0, 0.8f, 0.8f);
        const std::string colour = card->shoe;
        onBegan(btn, [this, colour] { game.tutorials->buildModule("shoes", colour); });
        util.addImage("images/shop/shadow.png", info, "shadow", 0, 58, 0.6f, 0.6f);
        util.addImage(picture("images/purchase/", e.item), info, "img", 0, 20, 0.14f, 0.14f);
    }
    // Without the shoe and picture above it, the name moves up from 90 to 20, and the handle and
    // town follow at fixed distances.
    const float nameY = joe ? 20.f : 90.f;
    util.addText(shop::shownName(e.item.name), info, "txt_name", look::TextStyle{"oswald", 26}, 0, nameY);
    if (card && *card->handle) util.addText(card->handle, info, "txt_handle", kSmallText, 0, nameY + 26);
    if (card && *card->town) util.addText(card->town, info, "txt_town", kSmallText, 0, nameY + 48);
    parts.push_back(info);
    if (card && *card->voice) game.mixer->playVO(card->voice);

    // The parts pop in one after another.
    for (size_t i = 0; i < parts.size(); ++i) {
        auto& p = parts[i];
        // Read before the part is shrunk, so the holder returns to 0.36 and the others to 1. One
        // value serves both axes, which requires each part to have equal scales.
        const float sx = p->xScale;
        p->xScale = p->yScale = 0.01f;
        auto t = plat::timed(250, 150.0 * static_cast<double>(i), plat::ease::outBack);
        t.to.xScale = t.to.yScale = sx;
        tween(p, t);
    }

    // Both extras need skater07 to be owned. They sit directly in "view", outside the parts that
    // pop in, and go away with the next selection.
    if (e.item.id == "skater07" && !e.locked) {
        if (game.sweepsActive && !rec::getBool(game.userdata, "enteredSweepstakes", false)) {
            auto sweeps = util.addGroup(view, "sweeps", 0, 200);
            util.addImage("images/sweepstakes/tab.png", sweeps, "bg", 0, 0, 0.5f, 0.5f);
            util.addText("ENTER", sweeps, "txt_line1", look::TextStyle{"oswald", 22}, 0, -12);
            util.addText("SWEEPSTAKES!", sweeps, "txt_line2", look::TextStyle{"oswald", 22}, 0, 12);
            onBegan(sweeps, [this] { game.screens.open("sweepstakes", kAlias); });
        }
        if (game.hiddenTrackActive) {
            auto spot = util.addFill(view, "hidden", 0, 0, 0, 0.01f, -95, -60, 200, 80);
            spot->isHitTestable = true;
            onBegan(spot, [this] {
                game.mixer->stopMusic();
                game.mixer->loadMusic("hiddenTrack");
                game.mixer->playMusic();
            });
        }
    }
}

// Clears the old button, then picks one: owned gear shows EQUIPPED or EQUIP, unowned gear with a
// price shows BUY, and unowned gear without a price shows none. Ownership is asked afresh, not
// taken from the entry.
void Shop::showActionButton(const Entry& e) {
    fadeActions();
    const char* which = nullptr;
    const bool owned = data()->isOwned(e.item.id);
    if (owned) which = data()->isEquipped(e.item) ? "equipped" : "equip";
    else if (shop::priceOf(e.item)) which = "buy";
    if (!which) return;
    auto b = part(std::string("main.menu.detail.") + which);
    if (!b) return;
    b->visible = true;
    fade(b, 1, 100);
    if (std::string(which) == "buy") {
        auto t = std::dynamic_pointer_cast<plat::Text>(part("main.menu.detail.buy.txt_value"));
        // The price can be dereferenced because "buy" is chosen only when priceOf() gave a value.
        game.util->updateText(t, game.util->formatEndScoring(*shop::priceOf(e.item)));
        pulseBuy(true);
        // Repeated because pulseBuy(true) has just cancelled the fade started above; without it
        // the button could stay transparent.
        fade(b, 1, 100);
    }
}

// --- buying, the unlock popup and equipping

void Shop::onBuyTouch() {
    // Checks the selection and the button's visibility before anything is spent. ShopData::buy()
    // decides and pays; the rest of the method only brings the entry, the drawn row, the counter
    // and the buttons into line with the result.
    if (inputLock || !selected_ || *selected_ >= entries_.size()) return;
    auto buy = part("main.menu.detail.buy");
    if (!buy || !buy->visible) return;
    Entry& e = entries_[*selected_];
    if (data()->buy(e.item.id) != ShopData::BuyResult::Bought) return;  // too few diamonds: nothing happens
    e.locked = false;
    e.isNew = false;
    if (list_)
        if (auto row = list_->rowGroup(*selected_))
            for (const char* mark : {"entry.lock", "entry.new"})  // owned gear shows neither
                if (auto m = row->findPath(mark)) m->visible = false;
    auto t = std::dynamic_pointer_cast<plat::Text>(part("main.menu.diamonds.txt_value"));
    game.util->updateText(t, game.util->formatEndScoring(rec::getInt(game.userdata, "diamonds", 0)));
    // Stops the pulse before the fade-out is started, since the other order would cancel the
    // fade-out too.
    pulseBuy(false);
    auto out = plat::timed(100);
    out.to.alpha = 0;
    out.onComplete = [weak = std::weak_ptr<plat::Node>(buy)] {
        if (auto b = weak.lock()) b->visible = false;
    };
    tween(buy, out);
    game.profile->saveUserData();
    static constexpr const char* kVoices[] = {"freshzornwear", "cleanzornwear", "cleangear", "gearright"};
    // Both ends of the range are included, so 0 to 3 covers the four names; the upper bound has to
    // follow any change in the array.
    game.mixer->playVO(kVoices[std::uniform_int_distribution<int>(0, 3)(game.rng)]);
    game.mixer->playSFX("uiSelect");
    showUnlockPopup(e);
    laterFromNow(300, [this] {
        auto equip = part("main.menu.detail.equip");
        // Skipped when the item is already equipped by then, so EQUIP does not appear for gear the
        // rider is wearing.
        if (!equip || !selected_ || data()->isEquipped(entries_[*selected_].item)) return;
        equip->visible = true;
        equip->alpha = 0;
        fade(equip, 1, 100);
    });
    game.tracking->trackEvent({{"section", "Shop"}, {"action", "Click"}, {"element", "buy " + e.item.id}});
}

// Builds the popup once, hidden and shrunk; showUnlockPopup() fills it for each purchase.
void Shop::buildUnlockPopup() {
    auto& util = *game.util;
    auto popup = util.addGroup(grp_main, "popup");
    auto black = addBackdrop(popup, "black", 0);
    // A touch area even while hidden: only while the popup is up may it take touches.
    black->visible = black->isHitTestable = false;
    auto panel = util.addGroup(popup, "panel");
    panel->xScale = panel->yScale = 0.01f;
    panel->visible = false;
    util.addImage("images/shop/popup.png", panel, "bg");
    util.addImage("images/shop/youvegot.png", panel, "heading", 0, -210);
    // An empty placeholder, replaced by a fresh group for each item shown.
    util.addGroup(panel, "item", 0, -40);
    auto strip = util.addFill(panel, "strip", 0, 0, 0, 0.7f, 0, 120, 100, 44);
    strip->visible = false;
    util.addText("", panel, "txt_line1_shadow", kShadowLine, 2, 82);
    util.addText("", panel, "txt_line1", kLineText, 0, 80);
    util.addText("", panel, "txt_line2_shadow", kShadowLine, 2, 122);
    util.addText("", panel, "txt_line2", kLineText, 0, 120);
    // Centred when there is no share button, otherwise 140 to the left to balance SHARE at 140 to
    // the right.
    auto equip = util.addGroup(panel, "equip", game.hideShare ? 0.f : -140.f, 210);
    util.addImage("images/shop/btn_purple.png", equip, "bg");
    util.addText("EQUIP", equip, "txt_value", kButtonText, 0, 0);
    onBegan(equip, [this] { equipSelectedItem(); });
    auto share = util.addGroup(panel, "share", 140, 210);
    util.addImage("images/shop/btn-blue.png", share, "bg");
    util.addText("SHARE", share, "txt_value", kButtonText, 0, 0);
    share->visible = false;
    onBegan(share, [this] {
        if (inputLock || !part("popup.panel.share")->visible) return;
        if (selected_ && *selected_ < entries_.size()) {
            const auto& item = entries_[*selected_].item;
            game.share->ensureBadgeShareLogin({item.id, item.shareDescription});
        }
        closeUnlockPopup();
    });
    auto close = util.addGroup(panel, "close", 270, -240);
    util.addImage("images/shop/btn_close.png", close, "icon");
    onBegan(close, [this] { closeUnlockPopup(); });
}

// Resets every part to its starting alpha or scale before animating it, so a second purchase plays
// the same entrance: panel at 100 ms, heading at 300, the lines at 700 and 800, then the buttons
// from 1000.
void Shop::showUnlockPopup(const Entry& e) {
    auto panel = std::dynamic_pointer_cast<plat::Group>(part("popup.panel"));
    auto black = part("popup.black");
    if (!panel || !black) return;
    auto& util = *game.util;
    // closeUnlockPopup() leaves this flag set, so without the reset a second popup could not be
    // closed.
    popupClosing_ = false;
    // Uses the catalogue's row, and the list's own copy if the id is not found there.
    const auto item = data()->getItemById(e.item.id).value_or(e.item);
    if (auto old = panel->field("item")) old->removeSelf();
    auto holder = util.addGroup(panel, "item", 0, -60);
    const bool board = item.type == "board";
    // Sized to the panel: our pictures are drawn larger than the panel holds.
    const float scale = board ? 0.48f : item.type == "shirt" ? 0.42f : 0.35f;
    util.addImage(picture("images/purchase/", item), holder, "img", 0, 0, scale, scale, board ? 315.f : 0.f);
    auto set = [&](const std::string& name, const std::string& text) {
        for (const std::string& n : {name, name + "_shadow"})
            if (auto t = std::dynamic_pointer_cast<plat::Text>(panel->findPath(n))) {
                util.updateText(t, text);
                t->alpha = 0;
            }
    };
    set("txt_line1", board ? item.name : "");
    set("txt_line2", board ? quoted(item.detailLine2) : item.name);
    auto strip = std::dynamic_pointer_cast<plat::Rect>(panel->field("strip"));
    if (strip) {
        strip->visible = !board;
        strip->alpha = 0;
        // Depends on the text set just above, as the new name decides the width.
        if (auto line = panel->field("txt_line2")) strip->w = line->width() + 20;
    }

    black->visible = black->isHitTestable = true;
    black->alpha = 0;
    fade(black, 0.7f, 200);
    panel->visible = true;
    panel->xScale = panel->yScale = 0.01f;
    auto grow = plat::timed(300, 100, plat::ease::outBack);
    grow.to.xScale = grow.to.yScale = 1;
    tween(panel, grow);
    auto heading = panel->field("heading");
    if (heading) heading->alpha = 0;
    fade(heading, 1, 200, 300);
    for (const char* n : {"txt_line1", "txt_line1_shadow"}) fade(panel->field(n), 1, 200, 700);
    for (const char* n : {"txt_line2", "txt_line2_shadow"}) fade(panel->field(n), 1, 200, 800);
    if (strip && strip->visible) fade(strip, 1, 200, 800);
    auto equip = panel->field("equip");
    auto share = panel->field("share");
    if (equip) equip->alpha = 0;
    fade(equip, 1, 200, 1000);
    if (share) {
        share->visible = !game.hideShare;
        share->alpha = 0;
        if (share->visible) fade(share, 1, 200, 1100);
    }
}

// Reached from the close, share and equip buttons. The backdrop fades and the panel shrinks, both
// finished at 300 ms; the rider cheers at 500 ms and returns to idle at 1000 ms.
void Shop::closeUnlockPopup() {
    auto panel = part("popup.panel");
    auto black = part("popup.black");
    // Makes a second touch during the closing harmless: it would otherwise restart the tweens and
    // queue another cheer.
    if (!panel || !black || !black->visible || popupClosing_) return;
    popupClosing_ = true;
    auto out = plat::timed(200, 100);
    out.to.alpha = 0;
    // The callbacks hold weak pointers, so they neither keep the nodes alive nor touch them if the
    // screen is torn down first.
    out.onComplete = [weak = std::weak_ptr<plat::Node>(black)] {
        if (auto b = weak.lock()) b->visible = b->isHitTestable = false;
    };
    tween(black, out);
    auto shrink = plat::timed(300, 0, plat::ease::inBack);
    shrink.to.xScale = shrink.to.yScale = 0.01f;
    shrink.onComplete = [weak = std::weak_ptr<plat::Node>(panel)] {
        if (auto p = weak.lock()) p->visible = false;
    };
    tween(panel, shrink);
    laterFromNow(200, [this] { inputLock = false; });
    laterFromNow(500, [this] {
        if (game.spineArt) game.spineArt->switchAnimation("shop_cheer");
    });
    laterFromNow(1000, [this] {
        if (game.spineArt) game.spineArt->switchAnimation("shop_idle");
    });
}

// Serves both the panel's EQUIP button and the popup's. It does not save the record itself;
// closeShopScreen() does so on the way out.
void Shop::equipSelectedItem() {
    if (!selected_ || *selected_ >= entries_.size()) return;
    const Entry& e = entries_[*selected_];
    // Only what the player owns goes on, whatever a fading button still shows.
    if (!data()->equipItem(e.item.id)) return;
    // Comes after equipItem(), because the rider is dressed from the ids now in the record.
    dressRider();
    if (auto equip = part("main.menu.detail.equip")) {
        fade(equip, 0, 100);
        equip->visible = false;
    }
    if (auto equipped = part("main.menu.detail.equipped")) {
        equipped->visible = true;
        equipped->alpha = 0;
        fade(equipped, 1, 100);
    }
    // The visible backdrop tells that the popup is up, whichever button was touched; in the plain
    // detail panel nothing needs closing.
    if (auto black = part("popup.black"); black && black->visible) closeUnlockPopup();
    if (e.item.type == "skater") setTag();
}
