#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/node.h"
#include "platform/runtime/events.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/result.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "src/rig/part_images.h"

class Game;

namespace rig {

// The gear number in an id's last two characters ("board06" -> 6, "pants10" -> 10);
// nothing when those are not two digits.
std::optional<int> parseNumFromGearId(std::string_view id);

inline constexpr const char* kSkeletonFile = "spine-orlix/character.json";
inline constexpr const char* kRenderTag = "tovan.onSkeletonRender";

} // namespace rig

// The animated rider: one skeleton for the whole app, borrowed by the run and the
// shop and parked in `spineHolder` between them.
//
//   Tovan& rig = ensureRig(game);              // loads it the first time
//   parent->insert(rig.group());               // then position / scale the group
//   rig.startRendering();
//   rig.setupPersonageAppearance("skater07");  // dress: skater, board, shirt, pants
//   rig.switchAnimation("ride");
//   ...
//   rig.park();                                // rendering stopped, into spineHolder
//
// Dressing calls return false when the skeleton lacks a slot or attachment they name;
// the reason has been written to the console and the call stopped there.
class Tovan {
public:
    explicit Tovan(Game& game);
    ~Tovan();
    Tovan(const Tovan&) = delete;
    Tovan& operator=(const Tovan&) = delete;

    // The display group with one object per shown slot; callers place and re-parent it.
    const plat::GroupPtr& group() const { return display_.group(); }
    // False when the skeleton file could not be read (the rig then shows nothing).
    bool loaded() const { return loaded_; }

    // --- animation
    // A body animation by name, with the game's rules (repeats ignored, "mid_air"
    // only behind a "jump", landings roll on into "ride", skater07's hair track).
    void switchAnimation(const std::string& name);
    // The name last accepted by switchAnimation ("" before the first).
    const std::string& lastAnimation() const { return lastAnimation_; }
    // Told whether a trick animation is under way; unset, the run's setHasTrick is.
    std::function<void(bool)> onHasTrick;

    // --- rendering, driven by each frame's time
    void startRendering();
    void stopRendering();
    bool isRendering() const;
    // Restarts rendering and returns bones and slots to the set-up pose; the rig must
    // be dressed again afterwards (board images and pants survive it).
    void stopAnimation();
    void onSkeletonRender(const plat::FrameEvent& e);

    // --- dressing
    bool setupPersonageAppearance(std::string_view skaterId);
    bool setupBoardGraphics(std::string_view boardId);
    bool setupTorsoGraphics(std::string_view shirtId);
    bool setupLegsGraphics(std::string_view pantsId);
    // Makes the slot's default attachment look like the gear attachment (size 0 when
    // the slot has no such gear attachment).
    bool swapAttachment(std::string_view slotName, std::string_view gearName, std::string_view defaultName);
    // Region placement, size, tint and image of one attachment onto another.
    bool copyAttachment(const plat::skel::Attachment* attachFrom, plat::skel::Attachment* attachTo);
    // "RRGGBBAA".
    bool setSlotColorRgba(std::string_view slotName, std::string_view hex);
    // Rebuilds the slot's display object from its attachment's current image path.
    bool reinitSlotImage(std::string_view slotName);
    // Kept for the run's knockout and revive; the board stays as the animations show it.
    void toggleBoard(bool /*visible*/) {}

    // --- the part pictures held
    // Only the frames the rider can show dressed as he is are held, unless a
    // screen may dress him in anything at a moment's notice (the shop).
    void holdEveryOutfit(bool on);

    // --- between screens
    // Stops rendering and moves the group into the hidden `spineHolder`; the
    // part pictures held go back to the outfit worn.
    void park();
    bool isParked() const;

    // The runtime objects, for callers that look closer (tests, the benchmark).
    plat::skel::Skeleton& skeleton() { return display_.skeleton(); }
    plat::skel::DisplaySkeleton& display() { return display_; }
    plat::skel::AnimationState& state() { return *state_; }
    rig::PartImages& images() { return images_; }

private:
    bool fail(const std::string& message);
    bool setSlotAttachment(std::string_view slotName, std::string_view attachmentName);
    void reportTrick(bool on);
    void onTrackComplete(int trackIndex, const plat::skel::TrackEntry& entry);
    std::string equippedSkater() const;
    bool playOnTrack(int track, const std::string& name, bool loop);
    // Tells the part sheets which frames can show: each slot's attachment now,
    // at set-up and wherever an animation switches it, as dressed now.
    void keepShownFrames();
    struct KeepShown;

    Game& game_;
    bool loaded_ = false;
    plat::skel::DisplaySkeleton display_;
    rig::PartImages images_;
    std::shared_ptr<plat::skel::AnimationStateData> mixes_;
    std::unique_ptr<plat::skel::AnimationState> state_;
    std::string lastAnimation_;
    std::vector<std::vector<std::string>> animatedAttachments_;  // by slot: the names animations switch it to
    bool holdEveryOutfit_ = false;
    double lastRenderTime_ = 0;  // seconds since the app started
};

// The one rig of the app, loaded by whoever needs it first.
Tovan& ensureRig(Game& game);
