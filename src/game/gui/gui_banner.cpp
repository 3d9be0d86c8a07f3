/*
 * Runs the one banner that badge records and shoe pick-ups share. Each show method first asks
 * whether the banner is busy; if so, it hands a copy to a timer that asks again, otherwise it
 * swaps the picture, sets two lines of text and slides the banner in. The slide in also arms the
 * slide out, and only the end of that frees the banner, through bannerShown_.
 */
#include <algorithm>
#include <cctype>
#include <memory>
#include <type_traits>

#include "src/common/gear_ids.h"
#include "src/common/text_utils.h"
#include "src/common/utilities.h"
#include "src/game/gui/gui.h"
#include "src/main/game.h"

namespace {

// Where each crew member's picture sits on the shoe banner: scale, x, y.
struct Pose {
    float scale, x, y;
};
// Unlisted skaters, an empty name included, get the last pose.
Pose poseOf(const std::string& skater) {
    if (skater == "skater02") return {0.42f, -196, -72};
    if (skater == "skater03") return {0.42f, -194, -70};
    if (skater == "skater04") return {0.40f, -194, -72};
    if (skater == "skater05") return {0.42f, -196, -70};
    if (skater == "skater06") return {0.40f, -194, -72};
    if (skater == "skater07") return {0.46f, -196, -76};
    return {0.42f, -194, -72};
}

} // namespace

// Free means both that the flag is down and that the banner is exactly at startY. The comparison
// is exact, so buildBanner's parked y and the slide out's target must stay the same number as that
// prop.
bool Gui::bannerOnShow() const {
    auto banner = group("badges");
    return banner && (bannerShown_ || banner->y != static_cast<float>(banner->prop("startY")));
}

bool Gui::bannerBusy() const { return bannerOnShow(); }

void Gui::setBannerLines(const std::string& first, const std::string& second, float firstScale, float secondScale) {
    // A long line shrinks to end inside the banner's picture instead of running off it;
    // its shadow takes the same scale.
    auto bg = root_ ? root_->findPath("badges.bg") : nullptr;
    auto line = [&](const char* name, const char* shadow, const std::string& words, float scale) {
        auto t = text(name);
        auto b = text(shadow);
        if (t) {
            game_.util->updateText(t, words);
            const float w = t->width() * scale, right = bg ? bg->x + bg->width() / 2 - 16 : 0;
            if (bg && w > 0 && t->x + w > right) scale *= std::max(0.f, right - t->x) / w;
            t->xScale = t->yScale = scale;
            t->fill = {1, 1, 1, 1};
        }
        if (b) {
            game_.util->updateText(b, words);
            b->xScale = b->yScale = scale;
            b->fill = {0, 0, 0, 1};
        }
    };
    line("badges.txt1", "badges.txt1b", first, firstScale);
    line("badges.txt2", "badges.txt2b", second, secondScale);
}

void Gui::slideBannerIn() {
    auto banner = group("badges");
    if (!banner) return;
    plat::TweenProps in;
    in.y = static_cast<float>(banner->prop("endY"));
    // On show from now: two waiting banners polling in one frame must not both start.
    bannerShown_ = true;
    tween(banner, 200, 0, plat::ease::outQuad, in);
    // Counted from the start of the slide in, so the banner rests about 2.8 seconds. Callers must
    // have found the banner free, or an earlier hide still pending would cut the new one short.
    later(3000, [this] { hideBanner(); });
}

void Gui::hideBanner() {
    auto banner = group("badges");
    if (!banner) return;
    plat::TweenProps out;
    out.y = static_cast<float>(banner->prop("startY"));
    const unsigned gen = generation_;
    // The flag falls when the slide has ended, not when it begins, so a waiting banner can't take
    // over halfway. The generation test keeps a slide from an older HUD from clearing the flag of
    // a newer one.
    tween(banner, 200, 0, plat::ease::inQuad, out, [this, gen] {
        if (gen == generation_) bannerShown_ = false;
    });
}

template <class What>
void Gui::waitForBanner(std::shared_ptr<const What> what) {
    // Asked again each second; the copy made once is shared by the retries.
    later(1000, [this, what] {
        // There is no queue: the first timer to fire after the banner is free wins, and the others
        // wait another second. A banner shown at 0 ms is gone at about 3200, so one asked for at
        // 500 looks at 1500 and 2500 and shows at 3500.
        if (bannerBusy()) waitForBanner(what);
        else if constexpr (std::is_same_v<What, ShoeRow>) showShoes(*what);
        else showAchievement(*what);
    });
}

void Gui::showAchievement(const nlohmann::ordered_json& record) {
    auto banner = group("badges");
    if (!banner) return;
    // Busy first, then the place: a waiting banner must not move the one on show.
    if (bannerBusy()) {
        waitForBanner(std::make_shared<const nlohmann::ordered_json>(record));
        return;
    }
    banner->x = 30;
    if (auto old = banner->field("badge")) old->removeSelf();
    // buildBadge may give nothing; without this the field could still name the picture just
    // removed.
    banner->clearField("badge");
    if (auto badge = game_.achievements->buildBadge(record)) {
            badge->name = "badge";
            badge->x = -192;
            badge->y = -65;
            badge->xScale = badge->yScale = 0.25f;
            banner->insert(badge);
            banner->setField("badge", badge);
        }
    int64_t limit = 0;
    std::string reward;
    if (record.is_object()) {
        auto l = record.find("limit");
        // Clamped before the cast, since converting a double beyond the range of int64_t is
        // undefined. A record without a numeric limit shows 0.
        if (l != record.end() && l->is_number()) limit = static_cast<int64_t>(std::clamp(l->get<double>(), -9e15, 9e15));
        auto r = record.find("rewardLine");
        if (r != record.end() && r->is_string()) reward = r->get<std::string>();
    }
    setBannerLines(game_.util->formatEndScoring(limit), util::upper(reward), 0.7f, 1.4f);
    slideBannerIn();
}

void Gui::showShoes(const ShoeRow& row) {
    auto banner = group("badges");
    if (!banner) return;
    if (bannerBusy()) {
        waitForBanner(std::make_shared<const ShoeRow>(row));
        return;
    }
    // Both show methods set x each time, because the banner is shared and the last one may have
    // left it at the other place.
    banner->x = row.skater == "skater07" ? 80.f : 30.f;
    if (auto old = banner->field("badge")) old->removeSelf();
    auto& util = *game_.util;
    auto badge = util.addGroup(banner, "badge");
    const Pose pose = poseOf(row.skater);
    util.addImage("images/achievements/supers/pink.png", badge, "pink", -192, -70, 0.5f, 0.5f);
    if (const auto picture = gear::picturePath("images/achievements/supers/", row.skater, gear::Kind::Skater))
        util.addImage(*picture, badge, "skater", pose.x, pose.y, pose.scale, pose.scale);
    util.addImage("images/game/pickup/shoe_" + row.color + ".png", badge, "shoe", -150, -36, 0.4f, 0.4f);

    std::string name = row.name;
    // One name is replaced whole, others only get a capital first letter. The cast to unsigned
    // char matters: toupper is undefined for negative values other than EOF.
    if (name == "tovan") name = "ZEV TOVAN";
    else if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    int64_t have = 0;
    if (game_.userdata.is_object()) {
        auto shoes = game_.userdata.find("shoes");
        if (shoes != game_.userdata.end() && shoes->is_object()) {
            auto n = shoes->find(row.skater);
            if (n != shoes->end() && n->is_number()) have = static_cast<int64_t>(std::clamp(n->get<double>(), 0.0, 1e6));
        }
    }
    // A shoe picked up after the unlock (the count above 50) still reads as unlocked.
    const int64_t left = 50 - have;
    // With 12 saved the line reads "38 TO GO!", with exactly 50 it reads "UNLOCKED!". A missing or
    // non-numeric count stays 0 and gives "50 TO GO!".
    setBannerLines(left > 0 ? std::to_string(left) + " TO GO!" : "UNLOCKED!", name, 0.7f, 1.4f);
    flashDistance(text("badges.txt1"));
    slideBannerIn();
}
