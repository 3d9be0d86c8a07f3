/*
 * Builds the HUD's groups, counters and object pools, brings them on screen, and takes them down
 * again. buildModule sets the parts up at their parked places, showGUI slides them to their
 * resting places and starts the frame handler, and killModule stops the handler and drops the
 * groups. Parts are found later by their names, through text() and group(), which give null for a
 * missing part. Both building and teardown raise generation_, which silences timers started
 * through later() before that.
 */
#include <cmath>

#include "src/common/utilities.h"
#include "src/game/engine/run_numbers.h"
#include "src/game/gui/gui.h"
#include "src/game/gui/multiplier.h"
#include "src/game/sheets/sheet_sprites.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"

namespace {

// One key for adding, testing and removing the handler. It is the same for every Gui, so two of
// them on one app would share a single entry.
constexpr const char* kFrameTag = "gui.onHudFrame";

// Where the panel's parts sit, in the panel's own units (top-left origin).
constexpr float kCashTextX = 82, kMoneyY = 123, kDiamondTextX = 310;
constexpr float kMeterX = 160, kMeterY = 206;

} // namespace

Gui::Gui(Game& game) : game_(game) {}

// The handler captures this, so it must be gone before the object is.
Gui::~Gui() { game_.app.enterFrame().remove(kFrameTag); }

// Each value is judged alone: a bad one, NaN and infinity included, keeps what was set before
// while the others still take effect. A fractional diamond value is cut, so 2.9 counts as 2.
void Gui::setVariables(double levelStep, double feetScale, double diamondValue) {
    // Odd tuning values must not stop the level-ups or the distance.
    if (std::isfinite(levelStep) && levelStep >= 1 && levelStep <= 1e6) levelStep_ = levelStep;
    else game_.log("gui: LEVEL_STEP out of range, kept " + std::to_string(levelStep_));
    if (std::isfinite(feetScale) && feetScale > 0 && feetScale <= 100) feetScale_ = feetScale;
    else game_.log("gui: FEET_SCALE out of range, kept " + std::to_string(feetScale_));
    if (std::isfinite(diamondValue) && diamondValue >= 0 && diamondValue <= 1000)
        diamondValue_ = static_cast<int64_t>(diamondValue);
    else game_.log("gui: DIAMOND_VALUE out of range, kept " + std::to_string(diamondValue_));
}

// The picture comes back without a parent, and callers must be ready for null: either the sheet's
// image is absent or its table lacks the name.
std::shared_ptr<plat::SheetImage> Gui::frameObject(const Sheet& sheet, const std::string& frameName) const {
    const auto index = sheet.table.getFrameIndexByName(frameName);
    if (!sheet.image || !index) {
        game_.log("gui: no frame " + frameName);
        return nullptr;
    }
    return std::make_shared<plat::SheetImage>(sheet.image, *index);
}

std::shared_ptr<plat::SheetImage> Gui::frame(const plat::GroupPtr& parent, const std::string& name,
                                             const std::string& frameName, float x, float y) {
    auto img = frameObject(sheet_, frameName);
    if (!img) return nullptr;
    // The id matters beyond lookup: returnToPool picks the pool by it, so a marker made here under
    // its pool's name finds its way back.
    img->name = img->id = name;
    img->x = x;
    img->y = y;
    if (parent) {
        parent->insert(img);
        parent->setField(name, img);
    }
    return img;
}

// Null covers three cases: no HUD is built, the path leads nowhere, or the node there is not a
// text.
std::shared_ptr<plat::Text> Gui::text(const std::string& path) const {
    return root_ ? std::dynamic_pointer_cast<plat::Text>(root_->findPath(path)) : nullptr;
}

plat::GroupPtr Gui::group(const std::string& path) const {
    return root_ ? std::dynamic_pointer_cast<plat::Group>(root_->findPath(path)) : nullptr;
}

plat::TweenId Gui::tween(const plat::NodePtr& n, double time, double delay, plat::Easing easing, plat::TweenProps to,
                         plat::Callback done) {
    plat::TweenParams p;
    p.time = time;
    p.delay = delay;
    p.easing = easing;
    p.to = to;
    p.onComplete = std::move(done);
    return game_.app.tweens().to(n, std::move(p));
}

// The generation is noted when the timer is set and compared when it fires. The first build is 1,
// its teardown makes 2 and the next build 3, so a banner hide left from the first finds 1 against
// 3 and does nothing. The root_ test covers the time after a teardown.
plat::TimerId Gui::later(double ms, plat::Callback fn) {
    const unsigned gen = generation_;
    return game_.app.timers().performWithDelay(ms, [this, gen, fn = std::move(fn)](const plat::TimerEvent&) {
        if (gen == generation_ && root_) fn();
    });
}

// The run's calls should be set before this, since the hearts and dodges are read once during the
// build. Sheets come first and root_ next, because the builders cut pictures from the sheets and
// look groups up under the root.
void Gui::buildModule() {
    auto& util = *game_.util;
    if (root_) killModule();  // one HUD at a time
    ++generation_;

    // 1. The sheets.
    const auto resources = game_.platform.config().resourceDir;
    sheet_.table = game::SheetTable::load(resources, "images/game/gui/new/gui");
    sheet_.image = game::imageSheet(sheet_.table, "images/game/gui/new/gui");
    comboSheet_.table = game::SheetTable::load(resources, "images/game/gui/combo/combo");
    {
        // Its count pictures are held a few at a time (see holdComboCounts).
        auto combo = std::make_shared<plat::ImageSheet>(
            plat::ImageSheet{"images/game/gui/combo/combo.png", comboSheet_.table.getOptions()});
        // Made anew for each build and shared with the sheet's options, so that what
        // holdComboCounts sets here applies to the sheet's frames. Being empty at first, it also
        // makes holdComboCounts fill it even when the first count is unchanged.
        comboKeep_ = std::make_shared<plat::FrameKeep>();
        combo->options.keep = comboKeep_;
        comboSheet_.image = std::move(combo);
    }

    // 2. The run's counters.
    runCash_ = tricksPaid_ = runDiamonds_ = runFeet_ = 0;
    level_ = 1;
    newRecord_ = false;
    nextPowerup_ = 80;
    best_ = 0;
    // A bestRun that is absent, not a number or not above 0 leaves the best at 0. Very large ones
    // are cut to 9e15, which still fits int64_t.
    if (game_.userdata.is_object()) {
        auto it = game_.userdata.find("bestRun");
        if (it != game_.userdata.end() && it->is_number() && it->get<double>() > 0)
            best_ = static_cast<int64_t>(std::min(it->get<double>(), 9e15));
    }
    markers_.clear();
    markers_.reserve(256);
    bannerShown_ = false;
    comboHide_.reset();
    countsGone_.reset();
    // killModule does not reset the two pops, so ids from the last build would otherwise survive
    // into this one.
    cashPop_.reset();
    diamondPop_.reset();
    curImg_.reset();

    // 3. The root and its first groups.
    root_ = util.addGroup(game_.layer_gui, "gui");
    util.addGroup(root_, "cash")->reserve(256);  // bills flying to the panel: room for a whole pool and more
    util.addGroup(root_, "markers");

    // 4-6.
    buildHud();
    buildComboDisplay();
    buildComboCounter();
    buildHealthIcons();
    buildPauseButton();
    buildBanner();
    buildHudPools();
}

void Gui::buildHud() {
    auto& util = *game_.util;
    // Parked 1000 units left of endX, the stage's left edge, where showGUI slides it.
    auto hud = util.addGroup(root_, "hud", -run::kStageHalfWidth - 1000, -run::kStageHalfHeight);
    hud->setProp("endX", -run::kStageHalfWidth);
    if (auto bg = frame(hud, "bg", "bg.png")) {
        bg->anchorX = 0;
        bg->anchorY = 0;
    }
    frame(hud, "icon_cash", "cash.png", 46, kMoneyY);
    auto cash = util.addText("0", hud, "txt_cash", "oswald", kCashTextX, kMoneyY, 34, 118 / 255.f, 172 / 255.f, 48 / 255.f);
    cash->anchorX = 0;
    frame(hud, "icon", "diamond.png", 284, kMoneyY);
    auto diamonds = util.addText("0", hud, "txt_diamond", "oswald", kDiamondTextX, kMoneyY, 34, 1, 1, 1);
    diamonds->anchorX = 0;

    auto feet = util.addText("0", hud, "txt_feet", "oswald", 28, 46, 60, 1, 1, 1);
    feet->anchorX = 0;
    // The x of 0 is provisional: placeAfter sets it from the width of the number before it, and
    // has to run again whenever that number's width changes.
    auto ft = util.addText("FT", hud, "txt_ft", "oswald", 0, 58, 28, 1, 1, 1);
    ft->anchorX = 0;
    placeAfter(feet, ft, 8);

    frame(hud, "icon_best", "best.png", 362, 33);
    auto b = util.addText("Best", hud, "txt_b", "bold", 386, 33, 18, 1, 1, 1);
    b->anchorX = 0;
    b->alpha = 0.8f;
    auto best = util.addText(game_.util->formatEndScoring(best_), hud, "txt_best", "oswald", 352, 62, 26, 1, 1, 1);
    best->anchorX = 0;
    auto bestFt = util.addText("FT", hud, "txt_bestft", "oswald", 0, 66, 16, 1, 1, 1);
    bestFt->anchorX = 0;
    placeAfter(best, bestFt, 4);

    buildMeter(hud);
    hud->setProp("didFlash", 0);
    // Has to come after the panel is in the tree, because it finds the panel by its path.
    buildMultiplierDice();
    refreshCashText();
}

// The meter is three bars, each a masked group with a grey ground and a coloured fill, both 150
// wide. The fill is anchored at its left edge, so raising its xScale makes it grow to the right
// behind the mask.
void Gui::buildMeter(const plat::GroupPtr& hud) {
    auto& util = *game_.util;
    auto special = util.addGroup(hud, "special", kMeterX - 300, kMeterY);
    // The meter has its own endX inside the panel: it starts 300 units to the left and slides in a
    // little later than the panel that carries it.
    special->setProp("endX", kMeterX);
    special->setProp("total", 0);
    const char* masks[] = {"images/game/gui/new/maskA.png", "images/game/gui/new/maskB.png",
                           "images/game/gui/new/maskC.png"};
    const float maskX[] = {32, 78, 122};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "bar" + std::to_string(i + 1);
        auto bar = std::make_shared<plat::MaskedGroup>();
        bar->name = bar->id = name;
        bar->mask = plat::Mask{masks[i], maskX[i], 0};
        special->insert(bar);
        special->setField(name, bar);
        auto bg = util.addFill(bar, "bg", 0.5f, 0.5f, 0.5f, 1, 0, 0, 150, 40);
        bg->alpha = 0.5f;
        bg->anchorX = 0;
        auto fill = util.addFill(bar, "fill", 1, 0, 207 / 255.f, 1, 0, 0, 150, 40);
        fill->anchorX = 0;
        // Empty is a sliver, not zero: 150 * 0.0001 is 0.015 units wide.
        fill->xScale = 0.0001f;
    }
    frame(special, "outline", "outline.png", 75, 0);
    // The roll pick-up's glow, looping.
    meterIcon_ = game::animation(game::loadImageSheet(game_.platform.config().resourceDir, "images/game/pickup/speed"), 500, 0);
    meterIcon_->name = meterIcon_->id = "icon";
    meterIcon_->x = -52;
    meterIcon_->xScale = meterIcon_->yScale = 0.4f;
    special->insert(meterIcon_);
    special->setField("icon", meterIcon_);
    meterIcon_->play(game_.app.now());
    game_.app.trackSprite(meterIcon_);
}

void Gui::buildMultiplierDice() {
    auto hud = group("hud");
    if (!hud) return;
    // The object test comes first because value() throws on JSON that is not an object. With no
    // saved multiplier the default of 0 is used.
    const int tenths = gui::multiplierTenths(game_.userdata.is_object() ? game_.userdata.value("curMulti", nlohmann::ordered_json(0))
                                                                      : nlohmann::ordered_json(0));
    if (tenths == 0) return;
    // At most one set of dice stays on the panel, so a repeated call replaces the old set.
    if (auto old = hud->field("dice")) old->removeSelf();
    auto& util = *game_.util;
    auto dice = util.addGroup(hud, "dice", 0, kMoneyY);
    frame(dice, "laces", "laces.png", 0, 0);
    const auto [a, b] = gui::diceFaces(tenths);
    util.addImage("images/title/die" + std::to_string(a) + ".png", dice, "die1", -18, -2, 0.15f, 0.15f, 12);
    util.addImage("images/title/die" + std::to_string(b) + ".png", dice, "die2", 18, -2, 0.15f, 0.15f, -12);
    refreshCashText();
}

void Gui::buildHealthIcons() {
    auto& util = *game_.util;
    // With no call set, the totals 1 and 0 light no heart and no dodge.
    const auto [healthTotal, dodgeTotal] = run.getPowerupData ? run.getPowerupData() : std::pair<int, int>{1, 0};
    auto health = util.addGroup(root_, "health", -652, -118);
    auto dodge = util.addGroup(root_, "dodge", -652, -78);
    for (int i = 1; i <= 3; ++i) {
        auto h = util.addGroup(health, "h" + std::to_string(i), static_cast<float>(i - 1) * 37, -100);
        h->setProp("endY", 0);
        h->alpha = 0;  // 100 units above their place is still on screen: unseen until the run shows them
        util.addImage("images/game/gui/powerups/heart_off.png", h, "off");
        auto on = util.addImage("images/game/gui/powerups/heart_on.png", h, "on");
        // The first point of health has no heart, hence the minus one: a total of 3 lights h1 and
        // h2 and leaves h3 on its "off" picture. Dodges have no such offset, so a total of 2
        // lights c1 and c2.
        if (on) on->alpha = i <= healthTotal - 1 ? 1.f : 0.f;

        auto c = util.addGroup(dodge, "c" + std::to_string(i), static_cast<float>(i - 1) * 46, -100);
        c->setProp("endY", 0);
        c->alpha = 0;
        util.addImage("images/game/gui/powerups/cash_off.png", c, "off");
        auto con = util.addImage("images/game/gui/powerups/cash_on.png", c, "on");
        if (con) con->alpha = i <= dodgeTotal ? 1.f : 0.f;
    }
}

// Makes the pictures for counts 1 to 30 up front, all hidden. File names are padded and field
// names are not: count 7 is read from "combo07.png" and found as "count7". A missing frame leaves
// a gap, so lookups by count can give null.
void Gui::buildComboCounter() {
    auto& util = *game_.util;
    auto counter = util.addGroup(root_, "counter", 523, 244);
    for (int i = 1; i <= 30; ++i) {
        char file[16];
        std::snprintf(file, sizeof file, "combo%02d.png", i);
        auto pic = frameObject(comboSheet_, file);
        if (!pic) continue;
        pic->name = pic->id = "count" + std::to_string(i);
        pic->alpha = 0.5f;
        pic->visible = false;
        pic->setProp("baseS", 1);
        counter->insert(pic);
        counter->setField(pic->name, pic);
    }
    // Must follow the loop, since the frame numbers to hold are read from the pictures made there.
    holdComboCounts(2);
}

// Holds a window of six counts beginning at first and ending at 30 at the latest: 2 holds 2 to 7,
// while 28 holds only 28, 29 and 30. Each call replaces the whole set, so counts outside the new
// window are no longer held.
void Gui::holdComboCounts(int first) {
    // Combo after combo holds the same first counts: nothing to do then.
    if (first == comboFirstHeld_ && comboKeep_ && !comboKeep_->frames().empty()) return;
    comboFirstHeld_ = first;
    auto counter = group("counter");
    if (!counter || !comboKeep_) return;
    std::vector<int> frames;
    for (int count = first; count < first + kComboCountsHeld && count <= 30; ++count)
        if (auto pic = counter->fieldAs<plat::SheetImage>("count" + std::to_string(count))) frames.push_back(pic->frameNumber);
    comboKeep_->set(std::move(frames));
}

void Gui::buildPauseButton() {
    auto& util = *game_.util;
    // Parked 300 units right of endX, the x showGUI moves it to.
    auto pause = util.addGroup(root_, "pause", 673 + 300, -300, 0);
    pause->setProp("endX", 673);
    if (auto b = frame(pause, "pause_b", "pause_b.png")) {
        b->anchorX = 1;
        b->anchorY = 1;
    }
    // A nearly invisible square gives the button a touch area of fixed size, which is there even
    // if the pause_b picture could not be made.
    auto hit = util.addFill(pause, "hit", 1, 1, 1, 1, -45, -45, 128, 128);
    hit->alpha = 0.01f;
    pause->addTouchListener([this](const plat::TouchEvent& e) { return onPauseTouch(e); });
}

void Gui::buildBanner() {
    auto& util = *game_.util;
    auto banner = util.addGroup(root_, "badges", 30, 684);
    banner->xScale = banner->yScale = 1.25f;
    banner->setProp("endY", run::kStageHalfHeight);
    // Must equal the y the group is built with, or bannerOnShow would report a banner before one
    // was ever shown.
    banner->setProp("startY", 684);
    if (auto bg = util.addImage("images/achievements/bg.png", banner, "bg")) bg->anchorY = 1;
    // Shade picks the role: 0 is the black shadow, moved 2 units right and down, and 1 is the
    // white line. So txt1 sits at -112, -98 and its shadow at -110, -96. The left anchor is what
    // the fitting in setBannerLines counts on.
    auto line = [&](const std::string& name, float y, float size, float shade) {
        auto t = util.addText("", banner, name, "oswald", -112 + (shade < 1 ? 2.f : 0.f), y + (shade < 1 ? 2.f : 0.f),
                              size, shade, shade, shade);
        t->anchorX = 0;
    };
    line("txt1b", -98, 40, 0);
    line("txt1", -98, 40, 1);
    line("txt2b", -48, 16, 0);
    line("txt2", -48, 16, 1);
}

// Makes the flying bills, edge markers and gems once, so play reuses them instead of creating
// more. Pools hang on the stage layer, not on root_, which is why killModule removes them
// separately.
void Gui::buildHudPools() {
    auto& util = *game_.util;
    if (auto old = game_.layer_stage->field("cacheG")) old->removeSelf();
    cacheG_ = util.addGroup(game_.layer_stage, "cacheG", 500, 0, 0);
    pools_.clear();
    auto pool = [&](const std::string& name) {
        auto g = util.addGroup(cacheG_, name);
        pools_[name] = g;
        return g;
    };
    auto cash = pool("cash");
    // The object's name repeats the pool's name, here and for the gems, because returnToPool goes
    // by id.
    for (int i = 0; i < 100; ++i) util.addImage("images/game/pickup/cash.png", cash, "cash");
    const std::pair<const char*, const char*> markerPools[] = {
        {"marker", "marker_bird2.png"}, {"marker-truck", "marker_truck.png"}, {"marker-person", "marker_person.png"}};
    for (const auto& [name, frameName] : markerPools) {
        auto g = pool(name);
        for (int i = 0; i < 30; ++i) frame(g, name, frameName);
    }
    auto gems = pool("p-gem");
    for (int i = 0; i < 10; ++i) util.addImage("images/game/effects/gem.png", gems, "p-gem");
}

// Hands out the first object but leaves it in the pool: the caller has to insert it into another
// group, or the next call gives the same one again. An empty or unknown pool logs a line and gives
// null, and no new object is made.
plat::NodePtr Gui::takeFromPool(const std::string& name) {
    auto it = pools_.find(name);
    if (it == pools_.end() || it->second->numChildren() == 0) {
        game_.log("no more: " + name);
        return nullptr;
    }
    return it->second->children().front();
}

// Inserting the object into its pool's group is the whole return. One whose id names no pool stays
// where it is.
void Gui::returnToPool(const plat::NodePtr& obj) {
    if (!obj) return;
    auto it = pools_.find(obj->id);
    if (it == pools_.end()) return;
    it->second->insert(obj);
}

size_t Gui::poolCount(const std::string& name) const {
    auto it = pools_.find(name);
    return it == pools_.end() ? 0 : it->second->numChildren();
}

// Needs a finished build and does nothing without one. The parts arrive staggered: the panel
// starts after 100 ms, the meter after 200, hearts and dodges from 200 and 250, and the pause
// button after 400, so all are in place at about 600 ms.
void Gui::showGUI() {
    if (!root_) return;
    // 1. The dice follow the multiplier as it stands now.
    auto hud = group("hud");
    const bool multi = gui::multiplierTenths(game_.userdata.is_object() ? game_.userdata.value("curMulti", nlohmann::ordered_json(0))
                                                                        : nlohmann::ordered_json(0)) != 0;
    if (hud) {
        auto dice = hud->field("dice");
        if (!dice && multi) buildMultiplierDice();
        else if (dice && !multi) dice->visible = false;
    }
    // 2. Slide in.
    plat::TweenProps to;
    if (hud) {
        to.x = static_cast<float>(hud->prop("endX"));
        tween(hud, 200, 100, plat::ease::outQuad, to);
        if (auto special = group("hud.special")) {
            plat::TweenProps m;
            m.x = static_cast<float>(special->prop("endX"));
            tween(special, 200, 200, plat::ease::outQuad, m);
        }
    }
    for (int i = 1; i <= 3; ++i) {
        plat::TweenProps y;
        y.y = 0;
        y.alpha = 1;
        // Each icon starts 50 ms after its neighbour: hearts at 200, 250 and 300 ms, dodges at
        // 250, 300 and 350. The same tween raises alpha from the 0 they were built with.
        if (auto h = group("health.h" + std::to_string(i))) tween(h, 100, 200 + 50.0 * (i - 1), plat::ease::outQuad, y);
        if (auto c = group("dodge.c" + std::to_string(i))) tween(c, 100, 250 + 50.0 * (i - 1), plat::ease::outQuad, y);
    }
    if (auto pause = group("pause")) {
        plat::TweenProps p;
        p.x = static_cast<float>(pause->prop("endX"));
        p.alpha = 1;
        tween(pause, 200, 400, plat::ease::outQuad, p);
    }
    // 3-4.
    game_.isInGame = true;
    // Removed before it is added, so a second call leaves one handler and not two.
    game_.app.enterFrame().remove(kFrameTag);
    game_.app.enterFrame().add(kFrameTag, [this](const plat::FrameEvent&) { onHudFrame(); });
}

bool Gui::frameHandlerOn() const { return game_.app.enterFrame().has(kFrameTag); }

// Sprites are held weakly, so those already gone are passed over. A mode other than "pause" or
// "resume" changes nothing.
void Gui::toggleSprites(const std::string& mode) {
    for (auto& w : sprites_)
        if (auto s = w.lock()) {
            if (mode == "pause") s->pause();
            else if (mode == "resume") s->play(game_.app.now());
        }
}

// May be called with nothing built, as the root and the pools' group are each tested first.
// buildModule calls it too when a HUD is still up.
void Gui::killModule() {
    game_.app.enterFrame().remove(kFrameTag);
    // The button goes with the HUD: a suspend from now on must not pause a run that is gone.
    game_.isInGame = false;
    sprites_.clear();
    // From here on, timers set through later() find another generation and drop their work.
    ++generation_;
    if (root_) {
        root_->removeSelf();
        // The field is cleared only while it still names this root, so another group put there
        // since is left alone.
        if (game_.layer_gui && game_.layer_gui->field("gui") == root_) game_.layer_gui->clearField("gui");
    }
    root_.reset();
    bannerShown_ = false;
    if (cacheG_) {
        cacheG_->removeSelf();
        if (game_.layer_stage->field("cacheG") == cacheG_) game_.layer_stage->clearField("cacheG");
    }
    cacheG_.reset();
    pools_.clear();
    markers_.clear();
    // These members share ownership of their objects, so removing the root alone would not free
    // them.
    meterIcon_.reset();
    lossTexts_.clear();
    curImg_.reset();
    comboHide_.reset();
    countsGone_.reset();
}

// Assumes the text is anchored at its left edge: one at x 28 that is 40 wide, with a gap of 8,
// puts the follower at 76.
void Gui::placeAfter(const std::shared_ptr<plat::Text>& t, const plat::NodePtr& follower, float gap) {
    if (!t || !follower) return;
    // The text's own width: a pop in scale must not shake what follows it.
    follower->x = t->x + t->width() + gap;
}

void Gui::setTint(const plat::NodePtr& obj, plat::Color c) {
    if (game_.vfx) {
        game_.vfx->setTint(obj, c);
        return;
    }
    // The fallback colours only objects that are still in a group; a detached one is left as it
    // is.
    if (obj && obj->parent()) obj->fill = c;
}

void Gui::tintObject(const plat::NodePtr& obj, plat::Color from, plat::Color to, double delay, double time) {
    if (game_.vfx) {
        game_.vfx->tintObject(obj, from, to, delay, time);
        return;
    }
    if (obj) obj->fill = to;  // without the effects the colour settles at once
}

// Unlike the two tints above, this has no fallback: without the effects the text just stays as it
// is.
void Gui::flashDistance(const plat::NodePtr& t) {
    if (game_.vfx) game_.vfx->flashDistance(t);
}

void Gui::count(const std::string& type, int64_t amount) {
    game_.achievements->setAchievement(type, amount);
}

// Entries are keyed by address, and a new obstacle may be allocated where a dead one stood. The
// expired test keeps such a newcomer from being given the dead one's marker.
plat::NodePtr Gui::markerOf(const plat::Node& obstacle) const {
    auto it = std::find_if(markers_.begin(), markers_.end(), [&](const MarkerEntry& m) { return m.key == &obstacle; });
    if (it == markers_.end() || it->obstacle.expired()) return nullptr;
    return it->marker;
}

// Matches by address alone and may return an entry whose obstacle is gone, so the caller has to
// check that as well as end(). The iterator is good only until markers_ grows beyond its reserved
// room or loses entries.
std::vector<Gui::MarkerEntry>::iterator Gui::findMarker(const plat::Node* obstacle) {
    return std::find_if(markers_.begin(), markers_.end(), [&](const MarkerEntry& m) { return m.key == obstacle; });
}
