/*
 * Shows a combo on a sign while it grows and pays it out at the end. updateCombo takes the whole
 * word list so far: an empty list hides the sign, one entry prepares the count pictures, two bring
 * the sign down, and from then on the icons are laid out and the picture for the list's length
 * pops up. tallyCombo swaps the icons for the payout, credits it and sets a timer for hideCombo,
 * which raises the sign again. comboHide_ and countsGone_ hold the pending timers so that a new
 * combo can cancel them, and curImg_ remembers the picture to shrink.
 */
#include <algorithm>
#include <array>
#include <span>

#include "platform/render/renderer.h"
#include "src/common/utilities.h"
#include "src/game/engine/run_numbers.h"
#include "src/game/gui/gui.h"
#include "src/game/gui/multiplier.h"
#include "src/main/game.h"

namespace {

constexpr std::array<const char*, 3> kKinds = {"rail", "trick", "bird"};
const plat::Color kWhite{1, 1, 1, 1}, kYellow{1, 1, 0, 1};
constexpr double kCountGoneMs = 400;  // after the last count's shrink (200 ms on, 100 ms long)

// Matches by substring, so a word that holds two kinds adds to both counts, whereas kindOf settles
// on the first match in kKinds order.
int64_t countOf(const std::vector<std::string>& list, const char* kind) {
    return std::count_if(list.begin(), list.end(), [&](const std::string& w) { return w.find(kind) != std::string::npos; });
}

// Returns the pointer stored in kKinds itself. updateCombo depends on that: its std::find calls
// compare addresses, not text, so a copy of the name would never match.
const char* kindOf(const std::string& word) {
    for (const char* k : kKinds)
        if (word.find(k) != std::string::npos) return k;
    return nullptr;
}

} // namespace

plat::GroupPtr Gui::buildComboDisplay(const plat::GroupPtr& parent) {
    auto& util = *game_.util;
    const auto host = parent ? parent : root_;
    if (!host) return nullptr;
    auto combo = util.addGroup(host, "combo", 0, -run::kStageHalfHeight);
    if (auto bg = frame(combo, "bg", "sign.png", 0, -30)) bg->anchorY = 0;
    for (const char* kind : kKinds) {
        auto g = util.addGroup(combo, kind, 0, 104, 0);
        frame(g, "img", std::string(kind) + ".png");
        util.addText("x1", g, "txt_counter", "bold", 0, 40, 26, 1, 1, 1);
    }
    auto tally = util.addGroup(combo, "tally", 0, 69, 0);
    if (auto pic = frame(tally, "bg", "cash.png", 0, 48)) {
        pic->anchorX = 0;
        pic->xScale = pic->yScale = 1.8f;
    }
    auto amount = util.addText("", tally, "txt_cash", "oswald", 136, 42, 50, 1, 1, 1);
    amount->anchorX = 0;
    // Set here for an empty amount; tallyCombo repeats the sum once the payout text has changed
    // the width.
    tally->x = -tally->width() / 2 - 30;
    // The two resting heights, 300 units apart: resetComboSign moves the sign to endY and
    // hideCombo takes it back to startY, where it also begins.
    combo->setProp("endY", -404);
    combo->setProp("startY", -704);
    combo->y = -704;
    return combo;
}

void Gui::updateCombo(const std::vector<std::string>& list) {
    auto combo = group("combo");
    if (!combo) return;
    auto& tweens = game_.app.tweens();
    if (list.empty()) {
        hideCombo();
        return;
    }
    if (list.size() == 1) {
        // A combo has begun: its first counts' pictures decode now, off the
        // main thread, so the first count shows without a pause.
        if (countsGone_) game_.app.timers().cancel(*countsGone_);
        // Emptied along with the cancel, so that hideCombo does not later cancel a timer that is
        // already gone.
        countsGone_.reset();
        holdComboCounts(2);
        if (auto* renderer = game_.platform.renderer())
            if (auto counter = group("counter")) renderer->prefetch(*counter);
        return;
    }
    // The sign comes down at a length of exactly two, so the lengths must arrive in turn: a jump
    // from one to three would update the icons with the sign still parked.
    if (list.size() == 2) resetComboSign();

    // Kinds present, newest first.
    std::array<const char*, kKinds.size()> kinds{};
    size_t found = 0;
    // Walks back from the newest word and stops once all the kinds are found. The words rail,
    // trick, rail give the order rail, trick.
    for (auto it = list.rbegin(); it != list.rend() && found < kinds.size(); ++it) {
        const char* k = kindOf(*it);
        // Searches just the filled part of the array, as the rest is still null; words of no known
        // kind are passed over.
        if (k && std::find(kinds.begin(), kinds.begin() + static_cast<long>(found), k) == kinds.begin() + static_cast<long>(found))
            kinds[found++] = k;
    }
    const std::span<const char* const> order(kinds.data(), found);
    const float n = static_cast<float>(order.size());
    for (const char* kind : kKinds) {
        auto g = std::dynamic_pointer_cast<plat::Group>(combo->field(kind));
        if (!g) continue;
        auto counter = g->fieldAs<plat::Text>("txt_counter");
        // An earlier slide or fade may still be running towards an old slot and would pull against
        // the new one.
        tweens.cancelAll(g.get());
        const auto slot = std::find(order.begin(), order.end(), kind);
        plat::TweenProps to;
        if (slot == order.end()) {
            if (counter) game_.util->updateText(counter, "x0");
            to.x = 0;
            to.alpha = 0;
        } else {
            if (counter) game_.util->updateText(counter, "x" + std::to_string(countOf(list, kind)));
            const float i = static_cast<float>(slot - order.begin());
            // Slots are 86 units apart and the row is centred on the sign, give or take 3 units:
            // two kinds land at -46 and 40, three at -89, -3 and 83.
            to.x = -(n * 86) / 2 + 40 + i * 86;
            to.alpha = 1;
        }
        tween(g, 100, 0, plat::ease::outQuad, to);
    }
    // The newest kind's icon pulses twice.
    if (!order.empty())
        if (auto img = combo->findPath(std::string(order.front()) + ".img")) {
            // A pulse cut short would leave the icon enlarged, so it goes back to 1 before the new
            // pulses at 0 and 400 ms.
            tweens.cancelAll(img.get());
            img->xScale = img->yScale = 1;
            for (double at : {0.0, 400.0}) {
                plat::TweenProps up, down;
                up.xScale = up.yScale = 1.2f;
                down.xScale = down.yScale = 1;
                tween(img, 100, at, plat::ease::inQuad, up);
                tween(img, 100, at + 200, plat::ease::outQuad, down);
            }
        }
    // The combo's length as a big picture, up to 30.
    auto counter = group("counter");
    if (!counter) return;
    const int count = static_cast<int>(list.size());
    if (count < 30 && count + kComboCountsAhead >= comboFirstHeld_ + kComboCountsHeld) {
        // The counts held run out soon: the next ones decode now, and those
        // held go on showing until they are ready.
        holdComboCounts(count);
        if (auto* renderer = game_.platform.renderer()) renderer->prefetch(*counter);
    }
    // Hides all the pictures before one is turned on. Past 30 none is, so the counter goes blank
    // while curImg_ still refers to the last one shown.
    for (const auto& pic : counter->children()) {
        tweens.cancelAll(pic.get());
        pic->visible = false;
    }
    if (list.size() <= 30)
        if (auto pic = counter->field("count" + std::to_string(list.size()))) {
            pic->visible = true;
            pic->xScale = pic->yScale = 0.0001f;
            plat::TweenProps grow;
            grow.xScale = grow.yScale = static_cast<float>(pic->prop("baseS", 1));
            tween(pic, 200, 0, plat::ease::outBack, grow);
            curImg_ = pic;
        }
}

// Clears what the last combo left, then brings the sign down. A new combo can start within the
// 1500 ms that tallyCombo leaves the sign up; unless comboHide_ is cancelled, the old timer would
// raise the sign in the middle of it.
void Gui::resetComboSign() {
    auto combo = group("combo");
    if (!combo) return;
    auto& tweens = game_.app.tweens();
    for (const char* kind : kKinds)
        if (auto g = combo->field(kind)) {
            tweens.cancelAll(g.get());
            g->alpha = 0;
            g->x = 0;
        }
    if (auto tally = combo->field("tally")) {
        tweens.cancelAll(tally.get());
        tally->alpha = 0;
    }
    tweens.cancelAll(combo.get());
    if (comboHide_) game_.app.timers().cancel(*comboHide_);
    comboHide_.reset();
    plat::TweenProps down;
    down.y = static_cast<float>(combo->prop("endY"));
    tween(combo, 200, 0, plat::ease::inBack, down);
}

// Lists shorter than two pay nothing. The drawing depends on the combo group, but the credit does
// not: a missing sign still pays.
void Gui::tallyCombo(const std::vector<std::string>& list) {
    if (list.size() < 2) return;
    auto combo = group("combo");
    if (combo) {
        for (const char* kind : kKinds)
            if (auto g = combo->field(kind)) {
                plat::TweenProps out;
                out.x = 0;
                out.alpha = 0;
                tween(g, 100, 0, plat::ease::linear, out);
            }
    }
    auto tally = combo ? std::dynamic_pointer_cast<plat::Group>(combo->field("tally")) : nullptr;
    auto amount = tally ? tally->fieldAs<plat::Text>("txt_cash") : nullptr;
    if (tally) {
        plat::TweenProps in;
        in.alpha = 1;
        tween(tally, 100, 100, plat::ease::linear, in);
    }
    if (amount) {
        // Ten tints from 300 to 1200 ms, ending on yellow as the last k is 9. The weak pointer
        // keeps these timers from holding the text alive.
        std::weak_ptr<plat::Node> weak = amount;
        for (int k = 0; k < 10; ++k)
            later(300.0 + 100.0 * k, [this, weak, k] { setTint(weak.lock(), k % 2 == 0 ? kWhite : kYellow); });
    }

    const int64_t rails = countOf(list, "rail"), birds = countOf(list, "bird"), tricks = countOf(list, "trick");
    tricksPaid_ += tricks;
    // Two rails, one bird and one trick pay 10 + 10 + 10 = 30.
    const int64_t payout = rails * 5 + birds * 10 + tricks * 10;
    if (amount && tally) {
        game_.util->updateText(amount, std::to_string(payout));
        // The width depends on the digits just written, so this has to follow updateText.
        tally->x = -tally->width() / 2 - 30;
    }
    if (combo) {
        // Replaces a hide still pending, so the sign stays for 1500 ms counted from the latest
        // tally.
        if (comboHide_) game_.app.timers().cancel(*comboHide_);
        comboHide_ = later(1500, [this] { hideCombo(); });
    }
    // The sign shows the plain payout; the multiplied amount is credited.
    const int tenths = game_.userdata.is_object() ? gui::multiplierTenths(game_.userdata.value("curMulti", nlohmann::ordered_json(0))) : 0;
    credit(gui::applyMultiplier(payout, tenths));
    refreshCashText();
    if (auto img = curImg_.lock()) {
        plat::TweenProps shrink;
        shrink.xScale = shrink.yScale = 0.0001f;
        tween(img, 100, 200, plat::ease::linear, shrink);
    }
}

// Runs from the comboHide_ timer as well as for an empty list, so it drops that handle before
// raising the sign.
void Gui::hideCombo() {
    auto combo = group("combo");
    if (!combo) return;
    game_.app.tweens().cancelAll(combo.get());
    if (comboHide_) game_.app.timers().cancel(*comboHide_);
    comboHide_.reset();
    plat::TweenProps up;
    up.y = static_cast<float>(combo->prop("startY"));
    tween(combo, 200, 0, plat::ease::inBack, up);
    if (auto img = curImg_.lock()) {
        plat::TweenProps shrink;
        shrink.xScale = shrink.yScale = 0.0001f;
        tween(img, 100, 200, plat::ease::linear, shrink);
    }
    // Once the last count has shrunk away, the count pictures go until the next
    // combo's start decodes them ahead again.
    if (countsGone_) game_.app.timers().cancel(*countsGone_);
    countsGone_ = later(kCountGoneMs, [this] {
        // The timer has fired, so its handle is emptied before anything could try to cancel it.
        countsGone_.reset();
        if (auto* renderer = game_.platform.renderer())
            if (auto counter = group("counter")) renderer->holdWhileShown(*counter);
    });
}
