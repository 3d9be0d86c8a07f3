/*
 * Keeps a run's figures and the HUD that shows them. onHudFrame feeds the player's position to
 * setDistance, which turns it into feet and from them raises the level, stores a new best, turns
 * the sky and places powerups. Cash changes through credit and halfCash, which adjust the run's
 * total and the stored one in userdata together, and refreshCashText then redraws it. Flying bills
 * and gems are borrowed from pools and handed back when their flight ends.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "src/audio/mixer.h"
#include "src/common/utilities.h"
#include "src/game/gui/gui.h"
#include "src/game/gui/multiplier.h"
#include "src/main/game.h"

namespace {

constexpr double kMaxAmount = 9e15;  // far beyond any run; keeps sums exact in JSON numbers
const plat::Color kYellow{1, 1, 0, 1}, kGreen{118 / 255.f, 172 / 255.f, 48 / 255.f, 1};
const plat::Color kRed{1, 0, 0, 1}, kGrey{0.5f, 0.5f, 0.5f, 1}, kMagenta{1, 0, 1, 1}, kWhite{1, 1, 1, 1};

// Anything but a positive number reads as 0: a missing key, a string, a negative value or NaN,
// which fails the v > 0 test. The cap comes before the cast, since casting a double too large for
// int64_t is undefined.
int64_t recordNumber(const nlohmann::ordered_json& record, const char* key) {
    if (!record.is_object()) return 0;
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    if (!(v > 0)) return 0;
    return static_cast<int64_t>(std::min(v, kMaxAmount));
}

// Keeps the stored value between 0 and kMaxAmount: 30 with a delta of -50 becomes 0. An unreadable
// old value counts as 0, so the delta replaces it.
void addToRecord(nlohmann::ordered_json& record, const char* key, int64_t delta) {
    if (!record.is_object()) return;
    const double sum = static_cast<double>(recordNumber(record, key)) + static_cast<double>(delta);
    record[key] = static_cast<int64_t>(std::clamp(sum, 0.0, kMaxAmount));
}

int multiplierOf(const Game& game) {
    if (!game.userdata.is_object()) return 0;
    auto it = game.userdata.find("curMulti");
    return it == game.userdata.end() ? 0 : gui::multiplierTenths(*it);
}

} // namespace

void Gui::onHudFrame() {
    if (run.getPlayerX) setDistance(run.getPlayerX());
    if (run.getObstacles)
        if (auto obstacles = run.getObstacles()) updateMarkers(obstacles);
}

void Gui::setDistance(float x) {
    // NaN or infinity would make the cast to int64_t below undefined.
    if (!root_ || !std::isfinite(x)) return;
    auto& util = *game_.util;
    const double raw = std::floor(static_cast<double>(x) * feetScale_);
    const int64_t feet = static_cast<int64_t>(std::clamp(raw, -kMaxAmount, kMaxAmount));

    // 1-2.
    auto txtFeet = text("hud.txt_feet");
    auto txtFt = text("hud.txt_ft");
    if (txtFeet) {
        util.updateText(txtFeet, util.formatEndScoring(feet));
        placeAfter(txtFeet, txtFt, 8);
    }
    // 3. One level-up per frame at most.
    if (static_cast<double>(feet) > level_ * levelStep_) {
        // If levelStep_ is 500 and level_ is 1, 501 feet gets here and the next rise waits for
        // 1001. After a long jump, the levels catch up one call at a time.
        if (run.increaseDifficulty) run.increaseDifficulty();
        ++level_;
        flashDistance(txtFeet);
        flashDistance(txtFt);
    }
    // 4. Against the stored best as it stands now: another screen may have raised it.
    const int64_t stored = recordNumber(game_.userdata, "bestRun");
    if (feet > stored) {
        // On a record run this branch is taken again at each further foot, as the stored best
        // rises with the distance. If userdata is not an object, the old best reads as 0 and
        // nothing is saved.
        best_ = feet;
        if (game_.userdata.is_object()) game_.userdata["bestRun"] = feet;
        newRecord_ = true;
        auto txtBest = text("hud.txt_best");
        auto txtBestFt = text("hud.txt_bestft");
        if (txtBest) {
            util.updateText(txtBest, util.formatEndScoring(feet));
            txtBest->fill = kWhite;
            placeAfter(txtBest, txtBestFt, 4);
        }
        if (txtBestFt) txtBestFt->fill = kWhite;
    }
    // 5. One counter-clockwise turn of the sky every 1800 feet; sun and moon stay upright.
    if (run.getSunMoon)
        if (auto wheel = run.getSunMoon()) {
            // At 450 feet the wheel stands 90 degrees below baseR. Sun and moon take the opposite
            // angle, which cancels the turn they inherit.
            wheel->rotation = static_cast<float>(wheel->prop("baseR") - static_cast<double>(feet) / 1800.0 * 360.0);
            for (const char* part : {"sun", "moon"})
                if (auto p = wheel->field(part)) p->rotation = -wheel->rotation;
        }
    // 6-7.
    auto hud = group("hud");
    if (hud) {
        // The first call has no lastDist and merely stores it, so the starting distance is not
        // counted as gained.
        if (hud->hasProp("lastDist")) {
            const int64_t gained = feet - static_cast<int64_t>(hud->prop("lastDist"));
            // Going back counts nothing, yet lastDist follows: 10, 8, 10 feet counts 2 for the
            // last step.
            if (gained > 0) {
                count("distance", gained);
                if (run.getPlayerHasSpecial && run.getPlayerHasSpecial()) count("special", gained);
            }
        }
        hud->setProp("lastDist", static_cast<double>(feet));
    }
    runFeet_ = feet;
    // 8. Three rolls to one gem; only gems while super mode is on.
    if (feet > nextPowerup_) {
        // Rolls 26 to 100 give a roll and 1 to 25 a gem, before super mode overrides the choice.
        const int r = std::uniform_int_distribution<int>(1, 100)(game_.rng);
        std::string kind = r > 25 ? "roll" : "gem";
        if (run.getPlayerHasSpecial && run.getPlayerHasSpecial()) kind = "gem";
        if (run.addPowerup) run.addPowerup(x + 2000, 62, kind);
        // Advances from the old threshold rather than from feet, so a late frame does not shift
        // the later ones. One powerup is placed per call at most.
        nextPowerup_ += powerupSpacing_;
    }
}

// Adds in double, so that the sum cannot overflow before it is clamped.
void Gui::credit(int64_t amount) {
    runCash_ = static_cast<int64_t>(std::clamp(static_cast<double>(runCash_) + static_cast<double>(amount), 0.0, kMaxAmount));
    addToRecord(game_.userdata, "cash", amount);
}

void Gui::flyToPanel(const plat::NodePtr& obj, float x, float y) {
    auto layer = group("cash");
    if (!obj || !layer) return;
    layer->insert(obj);
    obj->x = x;
    obj->y = y;
    obj->alpha = 1;
    // Bills from the same pool also serve burstCash, which leaves them shrunk, turned and faded
    // out, so all of that is undone here.
    obj->xScale = obj->yScale = 1;
    obj->rotation = 0;
    obj->visible = true;
    plat::TweenProps to;
    to.x = -433;
    to.y = -314;
    tween(obj, 300, 0, plat::ease::inOutQuad, to);
    std::weak_ptr<plat::Node> weak = obj;
    // Goes off as the 300 ms flight ends; the weak pointer does not keep the object alive if it is
    // destroyed first.
    later(300, [this, weak] { returnToPool(weak.lock()); });
}

// Cancels just the previous pop through its handle, not all tweens on the text, so a quick second
// pickup restarts the pop from 1.4.
void Gui::popText(const std::shared_ptr<plat::Text>& t, std::optional<plat::TweenId>& pop) {
    if (!t) return;
    if (pop) game_.app.tweens().cancel(*pop);
    t->xScale = t->yScale = 1.4f;
    plat::TweenProps to;
    to.xScale = to.yScale = 1;
    pop = tween(t, 200, 0, plat::ease::outQuad, to);
}

// The flight and the pop need root_, but the credit does not. The multiplier affects the amount
// credited, while the "cash" count rises by one per pickup.
void Gui::giveCash(float x, float y) {
    if (root_) {
        flyToPanel(takeFromPool("cash"), x, y);
        popText(text("hud.txt_cash"), cashPop_);
    }
    credit(gui::applyMultiplier(1, multiplierOf(game_)));
    refreshCashText();
    game_.mixer->playSFX("cashCollect");
    count("cash", 1);
}

void Gui::giveDiamond(float x, float y) {
    if (root_) {
        flyToPanel(takeFromPool("p-gem"), x, y);
        popText(text("hud.txt_diamond"), diamondPop_);
    }
    // The HUD shows this run's diamonds, while userdata keeps the lasting total.
    runDiamonds_ = static_cast<int64_t>(std::min(static_cast<double>(runDiamonds_ + diamondValue_), kMaxAmount));
    addToRecord(game_.userdata, "diamonds", diamondValue_);
    if (auto t = text("hud.txt_diamond")) game_.util->updateText(t, game_.util->formatEndScoring(runDiamonds_));
    game_.mixer->playSFX("cashCollect");
}

void Gui::refreshCashText() {
    auto t = text("hud.txt_cash");
    if (!t) return;
    game_.util->updateText(t, game_.util->formatEndScoring(runCash_));
    // The dice stands 60 units past the end of the text, so it is placed after the new amount has
    // set the width.
    if (auto hud = group("hud"))
        if (auto dice = hud->field("dice")) dice->x = t->x + t->width() + 60;
    tintObject(t, kYellow, kGreen, 100, 500);
}

// Takes half the run's cash, rounded down: 7 loses 3 and keeps 4. A dodge brings the loss to 0,
// yet the text still appears, as -$0. The stored cash falls by the same amount but not below 0,
// and the run's remaining cash is returned.
int64_t Gui::halfCash(const plat::NodePtr& body, bool dodged) {
    int64_t loss = runCash_ / 2;
    if (dodged) {
        useDodgeIcon();
        loss = 0;
    }
    runCash_ = std::max<int64_t>(0, runCash_ - loss);
    addToRecord(game_.userdata, "cash", -loss);
    refreshCashText();
    if (!root_) return runCash_;

    float bx = 0, by = 0;
    if (body) {
        bx = body->x;
        by = body->y;
        // Adds the parent's offset to the body's own position, one level up and no further.
        if (auto p = body->parent()) {
            bx += p->x;
            by += p->y;
        }
    }
    auto lossText = this->lossText("-$" + std::to_string(loss), bx, by - 80);
    for (int k = 0; k < 6; ++k) {
        std::weak_ptr<plat::Node> weak = lossText;
        later(200.0 * k, [this, weak] { setTint(weak.lock(), kMagenta); });
        later(200.0 * k + 100, [this, weak] { setTint(weak.lock(), kRed); });
    }
    plat::TweenProps rise;
    rise.y = by - 140;
    tween(lossText, 100, 0, plat::ease::outQuad, rise);
    plat::TweenProps fade;
    fade.alpha = 0;
    std::weak_ptr<plat::Node> weak = lossText;
    // The last blink comes at 1100 ms and this fade ends at 1300 ms. Keep that order: lossText
    // reuses a text once it has no parent, and a later blink would tint its next use.
    tween(lossText, 300, 1000, plat::ease::linear, fade, [weak] {
        if (auto t = weak.lock()) t->removeSelf();
    });
    if (loss != 0) {
        burstCash(bx, by);
        later(50, [this, bx, by] { burstCash(bx, by); });
    }
    return runCash_;
}

// lossTexts_ grows only when all its texts are still on the HUD, so it ends up as large as the
// most losses shown at once.
std::shared_ptr<plat::Text> Gui::lossText(const std::string& line, float x, float y) {
    auto& util = *game_.util;
    // One that is off the HUD has finished: its fade took it off, after its last blink.
    auto spare = std::find_if(lossTexts_.begin(), lossTexts_.end(), [](const auto& t) { return !t->parent(); });
    if (spare == lossTexts_.end()) {
        lossTexts_.push_back(util.addText(line, root_, "txt_loss", "oswald", x, y, 60, 1, 0, 0));
        return lossTexts_.back();
    }
    // Put back as the kit made it.
    const auto& t = *spare;
    game_.app.tweens().cancelAll(t.get());
    t->xScale = t->yScale = 1;
    t->rotation = 0;
    t->alpha = 1;
    t->visible = true;
    t->setProp("startX", x);
    t->setProp("startY", y);
    t->fill = {1, 0, 0, 1};
    root_->insert(t);
    root_->setField("txt_loss", t);
    util.updateText(t, line);
    return t;
}

void Gui::burstCash(float x, float y) {
    auto layer = group("cash");
    if (!layer) return;
    std::uniform_real_distribution<float> scale(0.25f, 0.75f);
    std::uniform_int_distribution<int> degree(1, 360);
    for (int i = 0; i < 10; ++i) {
        auto bill = takeFromPool("cash");
        // An empty pool ends the burst early with fewer than ten bills.
        if (!bill) return;
        layer->insert(bill);
        const float s = scale(game_.rng);
        bill->x = x;
        bill->y = y;
        bill->alpha = 1;
        bill->visible = true;
        bill->xScale = bill->yScale = s;
        bill->rotation = static_cast<float>(degree(game_.rng) % 360);
        const float theta = static_cast<float>(degree(game_.rng)) * 3.14159265f / 180.f;
        plat::TweenProps fly;
        // Smaller bills fly farther: straight sideways, a scale of 0.25 travels 600 units and 0.5
        // travels 300.
        fly.x = x + std::cos(theta) * 150 / s;
        fly.y = y + std::sin(theta) * 100 / s;
        fly.rotation = static_cast<float>(degree(game_.rng));
        tween(bill, 600, 0, plat::ease::outQuad, fly);
        plat::TweenProps fade;
        fade.alpha = 0;
        std::weak_ptr<plat::Node> weak = bill;
        // The fade runs from 500 to 600 ms and so ends with the flight; the bill goes back to the
        // pool when both are over.
        tween(bill, 100, 500, plat::ease::outQuad, fade, [this, weak] { returnToPool(weak.lock()); });
    }
}

// Fills one more bar. The call that fills the last one starts super mode; further calls do nothing
// until updateSpecial gets 0 and empties the total.
void Gui::increaseSpecial() {
    auto special = group("hud.special");
    if (!special) return;
    int total = static_cast<int>(special->prop("total"));
    if (total >= meterSize_) return;
    special->setProp("total", ++total);
    for (int i = 1; i <= meterSize_; ++i) {
        char path[48];
        std::snprintf(path, sizeof path, "hud.special.bar%d.fill", i);
        if (auto fill = root_->findPath(path)) fill->xScale = i <= total ? 1.f : 0.0001f;
    }
    if (total == meterSize_) {
        if (run.setToSpecial) run.setToSpecial();
    } else if (vfx.flashGameScreen) {
        vfx.flashGameScreen(0, 250);
    }
}

void Gui::updateSpecial(double f) {
    auto special = group("hud.special");
    auto hud = group("hud");
    if (!special || !hud) return;
    // Written as a negation so that NaN also counts as empty.
    if (!(f > 0)) {
        special->setProp("total", 0);
        f = 0.0001;
    }
    f = std::min(f, 1.0);
    // Each frame of super mode: the paths are built on the stack, not the heap.
    for (int i = 1; i <= meterSize_; ++i) {
        char path[48];
        std::snprintf(path, sizeof path, "hud.special.bar%d.fill", i);
        if (auto fill = root_->findPath(path)) fill->xScale = static_cast<float>(f);
    }
    // The warning is armed again near full and goes off once f falls to 0.25, so it comes once per
    // charge rather than on each call below the limit.
    if (f >= 0.98) hud->setProp("didFlash", 0);
    if (hud->prop("didFlash") == 0 && f <= 0.25) {
        hud->setProp("didFlash", 1);
        // Thirteen red and grey pairs, the last grey at 2500 ms, so the bars end up grey.
        for (int k = 0; k < 13; ++k)
            for (int i = 1; i <= meterSize_; ++i) {
                std::weak_ptr<plat::Node> bg = root_->findPath("hud.special.bar" + std::to_string(i) + ".bg");
                later(200.0 * k, [this, bg] { setTint(bg.lock(), kRed); });
                later(200.0 * k + 100, [this, bg] { setTint(bg.lock(), kGrey); });
            }
    }
}

void Gui::blinkOut(const plat::NodePtr& on) {
    std::weak_ptr<plat::Node> weak = on;
    // Odd steps hide the icon and even ones show it, from 200 to 1400 ms. The count must stay odd
    // for the icon to end hidden.
    for (int k = 1; k <= 13; ++k)
        later(100.0 + 100.0 * k, [weak, k] {
            if (auto o = weak.lock()) o->alpha = k % 2 == 1 ? 0.f : 1.f;
        });
}

// n names the one icon that goes out, not how many are left; values outside 1 to 3 are ignored.
void Gui::updateHealth(int n) {
    if (n < 1 || n > 3 || !root_) return;
    if (auto on = root_->findPath("health.h" + std::to_string(n) + ".on")) blinkOut(on);
}

// Spends the highest-numbered icon still lit, c3 first, and does nothing when none is left.
void Gui::useDodgeIcon() {
    if (!root_) return;
    for (int i = 3; i >= 1; --i) {
        auto on = root_->findPath("dodge.c" + std::to_string(i) + ".on");
        // A blinking icon is spent already, whatever its opacity at this moment.
        if (on && on->alpha == 1.f && on->prop("used") == 0) {
            on->setProp("used", 1);
            blinkOut(on);
            return;
        }
    }
}
