/*
 * Keeps the time of the cash multiplier and shows it as four digits. On each frame onFrame() has
 * tick() check the saved end against the clock, clear both saved fields when the time is up or
 * damaged, and return the seconds left. digitsOf() splits these for the counter on screen.
 * extendedEnd() and valueOf() serve the dice popup, which writes the fields that tick() reads.
 */
#include "src/menus/multiplier/countdown.h"

#include <algorithm>

#include "platform/display/text.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/main/game.h"
#include "src/menus/multiplier/dice_popup.h"
#include "src/menus/recap.h"
#include "src/menus/title.h"

namespace multi {

// With now at 1000, a stored end of 1060 becomes 1240, while a passed one of 900 becomes 1180.
int64_t extendedEnd(int64_t rollCountdown, int64_t now) {
    const int64_t from = rollCountdown > now ? rollCountdown : now;
    return rec::clampWhole(from + kRollSeconds);
}

double valueOf(int die1, int die2) {
    // A die outside 1 to 6 is pulled into range, which keeps the result between 1.1 and 6.6.
    die1 = std::clamp(die1, 1, 6);
    die2 = std::clamp(die2, 1, 6);
    // Whole tenths first, so 4 and 6 are stored as the double nearest 4.6.
    return static_cast<double>(die1 * 10 + die2) / 10.0;
}

std::array<int, 4> digitsOf(int64_t secondsLeft) {
    // Negative seconds would give negative remainders, and so digits that aren't digits.
    if (secondsLeft <= 0) return {0, 0, 0, 0};
    // Hours are dropped: 3725 seconds is 1 h 2 min 5 s and reads 0,2,0,5.
    const int64_t minutes = (secondsLeft / 60) % 60, seconds = secondsLeft % 60;
    return {static_cast<int>(minutes / 10), static_cast<int>(minutes % 10), static_cast<int>(seconds / 10),
            static_cast<int>(seconds % 10)};
}

int64_t tick(nlohmann::ordered_json& ud, int64_t now, const std::function<void(const std::string&)>& log) {
    if (!ud.is_object()) return 0;
    // The two fields are always cleared together, so no value is left without a running time.
    auto end = [&ud] {
        ud["rollCountdown"] = 0;
        ud["curMulti"] = 0;
    };
    const auto* stored = rec::find(ud, "rollCountdown");
    if (stored == nullptr || !rec::isFiniteNumber(*stored)) {
        // A missing field is a new record's state; anything else is damage.
        if (stored != nullptr && log) log("multiplier: rollCountdown " + stored->dump() + " is unreadable; no multiplier runs");
        // Comes after the log line, which quotes the field this overwrites. From the next frame on
        // the stored 0 takes the quiet path below, so the message appears once.
        end();
        return 0;
    }
    const int64_t until = rec::asInt(stored, 0);
    if (until == 0) {
        // Writes only when curMulti is missing, not a number or not 0, leaving an idle record
        // alone frame after frame.
        if (const auto* m = rec::find(ud, "curMulti"); m == nullptr || !m->is_number() || m->get<double>() != 0)
            ud["curMulti"] = 0;
        return 0;
    }
    if (until < 0) {
        // Left as it was, the title would show a counter frozen at 00:00 for good.
        if (log) log("multiplier: rollCountdown " + stored->dump() + " is negative; no multiplier runs");
        end();
        return 0;
    }
    const int64_t left = until - now;
    // The end second itself counts as over: an end of 1000 at time 1000 clears the multiplier.
    if (left <= 0) {
        end();
        return 0;
    }
    return left;
}

} // namespace multi

void MultiplierTimer::startMutliTimer() {
    // Tagged, so a run start asking again never adds a second handler.
    game_.app.enterFrame().add("multiplier.countdown", [this](const plat::FrameEvent&) { onFrame(); });
}

void MultiplierTimer::onFrame() {
    // Runs before any counter is looked for, so a multiplier also expires while none is on screen.
    const int64_t left =
        multi::tick(game_.userdata, game_.platform.clock().epochSeconds(), [this](const std::string& line) { game_.log(line); });
    plat::GroupPtr counter;
    // The popup comes first because it can lie over another screen; the title and then the recap
    // are asked only if no counter was found before them.
    if (auto* popup = game_.screens.get<DicePopup>(); popup && popup->isBuilt()) counter = popup->counter();
    if (!counter)
        if (auto* title = game_.screens.get<Title>()) counter = title->getCounter();
    if (!counter)
        if (auto* recap = game_.screens.get<Recap>()) counter = recap->getCounter();
    if (!counter) return;
    const auto digits = multi::digitsOf(left);
    const char* names[] = {"min_tens", "min_ones", "sec_tens", "sec_ones"};
    for (int i = 0; i < 4; ++i) {
        auto t = std::dynamic_pointer_cast<plat::Text>(counter->field(names[i]));
        const std::string d(1, static_cast<char>('0' + digits[i]));
        // Text is touched only when its digit changes, not on every frame.
        if (t && t->text() != d) game_.util->updateText(t, d);
    }
}
