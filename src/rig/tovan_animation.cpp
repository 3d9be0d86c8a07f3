// The game's rules over the animation tracks: track 0 the body, track 1 skater07's hair.
#include <algorithm>
#include <array>
#include <string_view>

#include "src/game/engine/engine.h"
#include "src/main/game.h"
#include "src/rig/tovan.h"

namespace {

constexpr int kBodyTrack = 0;
constexpr int kHairTrack = 1;

// Body animations that loop when requested; every other request plays once.
constexpr std::array<std::string_view, 7> kLooping{"run",        "ride",       "grind_fs", "grind_bs",
                                                  "grind_side", "death_roll", "shop_idle"};

bool isLooping(std::string_view name) { return std::find(kLooping.begin(), kLooping.end(), name) != kLooping.end(); }
bool isLanding(std::string_view name) { return name == "landing_soft" || name == "landing_hard"; }
bool isTrick(std::string_view name) { return name.find("trick") != std::string_view::npos; }

} // namespace

std::string Tovan::equippedSkater() const {
    const auto& u = game_.userdata;
    if (!u.is_object()) return {};
    auto it = u.find("skater");
    return it != u.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void Tovan::reportTrick(bool on) {
    if (onHasTrick) onHasTrick(on);
    else if (game_.engine) game_.engine->setHasTrick(on);
}

bool Tovan::playOnTrack(int track, const std::string& name, bool loop) {
    auto set = state_->setAnimation(track, name, loop);
    if (!set) return fail("tovan: " + set.error());
    return true;
}

void Tovan::switchAnimation(const std::string& name) {
    // A repeat is no request: a loop is not restarted, a one-shot not replayed.
    if (name == lastAnimation_) return;
    // The apex only counts while the jump is what was asked for last.
    if (name == "mid_air" && lastAnimation_ != "jump") return;
    if (!skeleton().data().findAnimation(name)) {
        game_.log("tovan: no animation named \"" + name + "\"");
        return;
    }

    reportTrick(isTrick(name));

    if (name == "mid_air") {
        if (auto queued = state_->addAnimation(kBodyTrack, name, true, 0); !queued)
            game_.log("tovan: " + queued.error());
    } else if (isLanding(name)) {
        if (playOnTrack(kBodyTrack, name, false))
            if (auto queued = state_->addAnimation(kBodyTrack, "ride", true, 0); !queued)
                game_.log("tovan: " + queued.error());
    } else {
        (void)playOnTrack(kBodyTrack, name, isLooping(name));
    }

    if (equippedSkater() == "skater07") {
        if (name == "death_roll") (void)playOnTrack(kHairTrack, "zt_dreads_static", false);
        else if (name == "ride") (void)playOnTrack(kHairTrack, "zt_dreads_waving", true);
    }

    lastAnimation_ = name;
}

// Completions arrive after the tracks have moved on. Only the trick that still plays
// ends the flag: one cut short by another request fades out and ends unheard, or it
// would clear the flag of the trick that replaced it.
void Tovan::onTrackComplete(int trackIndex, const plat::skel::TrackEntry& entry) {
    const auto* current = state_->getCurrent(trackIndex);
    if (current == &entry && isTrick(current->animationName())) reportTrick(false);
}
