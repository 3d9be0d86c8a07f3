/*
 * Loads the character skeleton, hooks its display to the part pictures and moves its animation on
 * at each frame event. The constructor works in a fixed order: picture callbacks, set-up pose,
 * default leg and shoe attachments, crossfades, then the names the animations switch slots to,
 * from which keepShownFrames tells images_ what to hold. The listener registered under kRenderTag
 * drives the rig from then on and captures it, so the destructor removes that listener first.
 * Between screens park() stops it too and hands the group to the game's spineHolder.
 */
#include "src/rig/tovan.h"

#include "platform/skeleton/animation.h"
#include "platform/skeleton/attachment.h"
#include "platform/skeleton/skeleton_json.h"
#include "src/main/game.h"

namespace {

using plat::skel::SkeletonData;

// An unreadable file leaves an empty skeleton: the rig exists, shows nothing, and
// every dressing call says which slot it misses.
std::shared_ptr<SkeletonData> readSkeleton(Game& game, bool& loaded) {
    auto result = plat::skel::readSkeletonDataFile(game.platform.config().resourceDir / rig::kSkeletonFile);
    loaded = result.ok();
    return loaded ? std::move(result).value() : std::make_shared<SkeletonData>();
}

// The leg and shoe slots the animations expect, shown at load.
struct DefaultAttachment {
    const char* slot;
    const char* attachment;  // "" empties the slot
};
constexpr DefaultAttachment kDefaultAttachments[] = {
    {"pelvis", "default"},           {"leg_bent_r", "default"},        {"thigh_bent_r", "default"},
    {"thigh_l", "default"},          {"thigh_l_back", "default"},      {"leg_l", "default"},
    {"thigh_r", ""},                 {"thigh_r_back", ""},             {"leg_r", ""},
    {"shoe_bent_r_base", "shoe_front_r"}, {"shoe_bent_r_over", "shoe_front_r"},
    {"shoe_l_base", "shoe_side_l"},  {"shoe_l_over", "shoe_side_l"},
    {"shoe_r_base", ""},             {"shoe_r_over", ""},              {"skateboard", "board"},
};

struct Crossfade {
    const char* from;
    const char* to;
    float seconds;
};
// Seconds of blending for every pair of animations that kCrossfades does not list.
constexpr float kDefaultCrossfade = 0.1f;
constexpr Crossfade kCrossfades[] = {{"jump", "mid_air", 0.3f}, {"shop_cheer", "shop_idle", 0.3f}};

} // namespace

// loaded_ is declared before display_, so its false initialiser has already run when readSkeleton
// writes the result through the reference. Declared after display_, it would overwrite that
// result.
Tovan::Tovan(Game& game)
    : game_(game),
      display_(readSkeleton(game, loaded_)),
      images_(game.platform.config().resourceDir, [&game](const std::string& line) { game.log(line); }) {
    auto& renderer = display_.renderer();
    renderer.createRegion = [this](const plat::skel::RegionAttachment& region) { return images_.regionImage(region); };
    renderer.createMesh = [this](const plat::skel::MeshAttachment& mesh, const std::vector<float>& vertices,
                                 const std::vector<int>& triangles, const std::vector<float>& uvs) {
        return images_.meshImage(mesh, vertices, triangles, uvs);
    };

    group()->name = "spineArt";
    group()->x = game.baseWidth * 0.5f;
    group()->y = game.baseHeight * 0.7f;

    skeleton().setToSetupPose();
    // The defaults go over the set-up pose, which would undo them if it came second. An empty
    // skeleton is skipped, or each entry would log a missing slot.
    if (loaded_)
        for (const auto& d : kDefaultAttachments) (void)setSlotAttachment(d.slot, d.attachment);

    mixes_ = std::make_shared<plat::skel::AnimationStateData>(display_.skeleton().sharedData());
    mixes_->setDefaultMix(kDefaultCrossfade);
    if (loaded_)
        for (const auto& c : kCrossfades)
            if (auto set = mixes_->setMix(c.from, c.to, c.seconds); !set) game.log("tovan: " + set.error());
    state_ = std::make_unique<plat::skel::AnimationState>(mixes_);
    state_->setListener(std::make_shared<plat::skel::CompleteListener>(
        [this](int trackIndex, const plat::skel::TrackEntry& entry) { onTrackComplete(trackIndex, entry); }));

    const auto& data = skeleton().data();
    // One list per slot, sized even for slots no animation touches, because keepShownFrames
    // indexes it by slot number. It must be filled before the first call there. Keys without a
    // name empty the slot and need no picture.
    animatedAttachments_.resize(data.slots.size());
    for (const auto& animation : data.animations)
        for (const auto& timeline : animation.timelines())
            if (const auto* t = dynamic_cast<const plat::skel::AttachmentTimeline*>(timeline.get());
                t && t->slot >= 0 && static_cast<size_t>(t->slot) < animatedAttachments_.size())
                for (const auto& name : t->names)
                    if (name) animatedAttachments_[static_cast<size_t>(t->slot)].push_back(*name);
    keepShownFrames();

    display_.updateWorldTransform();
    startRendering();
}

void Tovan::keepShownFrames() {
    std::vector<std::string> frames;
    const auto& slots = skeleton().slots();
    auto add = [&](int slot, std::string_view name) {
        if (name.empty()) return;
        // Names that the slot lacks, or that belong to something other than a region, add no
        // frame. The same frame may be added more than once.
        if (const auto* region = dynamic_cast<const plat::skel::RegionAttachment*>(skeleton().getAttachment(slot, name)))
            frames.push_back(rig::PartImages::frameName(*region));
    };
    for (size_t i = 0; i < slots.size(); ++i) {
        const int slot = static_cast<int>(i);
        if (const auto* shown = slots[i].attachment()) add(slot, shown->name());
        add(slot, slots[i].data().attachmentName);
        for (const auto& name : animatedAttachments_[i]) add(slot, name);
    }
    images_.keepFrames(frames, holdEveryOutfit_);
}

void Tovan::holdEveryOutfit(bool on) {
    holdEveryOutfit_ = on;
    keepShownFrames();
}

Tovan::~Tovan() {
    stopRendering();
    group()->removeSelf();
}

bool Tovan::fail(const std::string& message) {
    game_.log(message);
    return false;
}

// --- rendering

void Tovan::startRendering() {
    auto& frames = game_.app.enterFrame();
    // Removing first keeps a single listener when rendering is started twice; two would run the
    // pose work twice a frame.
    frames.remove(rig::kRenderTag);
    frames.add(rig::kRenderTag, [this](const plat::FrameEvent& e) { onSkeletonRender(e); });
}

void Tovan::stopRendering() { game_.app.enterFrame().remove(rig::kRenderTag); }

bool Tovan::isRendering() const { return game_.app.enterFrame().has(rig::kRenderTag); }

void Tovan::onSkeletonRender(const plat::FrameEvent& e) {
    // The time since the last rendered frame, so a stop of any length is caught up at
    // once: what was under way ends and what was queued behind it starts.
    const double now = e.timeMs / 1000.0;
    // Subtracted as doubles and narrowed to float only afterwards: 2.516 - 2.5 gives 0.016, while
    // a float holding many hours in seconds would lose the milliseconds.
    const double delta = now - lastRenderTime_;
    lastRenderTime_ = now;
    state_->update(static_cast<float>(delta));
    state_->apply(skeleton());
    display_.updateWorldTransform();
}

void Tovan::stopAnimation() {
    stopRendering();
    startRendering();
    // This resets which attachment each slot shows and its tint, so head, arms, shirt and shoe
    // colours go. Board and pants were written into the attachments themselves and stay.
    skeleton().setToSetupPose();
    display_.updateWorldTransform();
}

// --- parking

void Tovan::park() {
    stopRendering();
    holdEveryOutfit(false);
    if (game_.spineHolder) game_.spineHolder->insert(group());
    else group()->removeSelf();
}

// Without a spineHolder this is false even after park(), which then only detaches the group.
bool Tovan::isParked() const { return game_.spineHolder && group()->parent() == game_.spineHolder; }

Tovan& ensureRig(Game& game) {
    if (!game.spineArt) game.spineArt = std::make_unique<Tovan>(game);
    return *game.spineArt;
}
