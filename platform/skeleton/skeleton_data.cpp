/*
 * Answers lookups in skeleton data by slot index or by name. A skin keeps one map per slot, their
 * number fixed at construction, and slot indices are checked against it. Name searches walk their
 * list from the front, and a miss gives -1, null or an empty map, which callers must test for.
 */
#include "platform/skeleton/skeleton_data.h"

namespace plat::skel {

void Skin::setAttachment(int slotIndex, const std::string& key, std::shared_ptr<Attachment> attachment) {
    // A bad slot index or null attachment is dropped silently; otherwise an entry already under
    // the key is replaced.
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots_.size() || !attachment) return;
    slots_[static_cast<size_t>(slotIndex)][key] = std::move(attachment);
}

Attachment* Skin::getAttachment(int slotIndex, std::string_view name) const {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots_.size()) return nullptr;
    const auto& slot = slots_[static_cast<size_t>(slotIndex)];
    auto it = slot.find(name);
    return it == slot.end() ? nullptr : it->second.get();
}

const std::map<std::string, std::shared_ptr<Attachment>, std::less<>>& Skin::attachments(int slotIndex) const {
    // Static, so the reference returned for a bad index outlives the call.
    static const std::map<std::string, std::shared_ptr<Attachment>, std::less<>> none;
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots_.size()) return none;
    return slots_[static_cast<size_t>(slotIndex)];
}

int SkeletonData::findBoneIndex(std::string_view name) const {
    for (const auto& bone : bones)
        if (bone.name == name) return bone.index;
    return -1;
}

int SkeletonData::findSlotIndex(std::string_view name) const {
    for (const auto& slot : slots)
        if (slot.name == name) return slot.index;
    return -1;
}

Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const auto& skin : skins)
        if (skin->name() == name) return skin.get();
    return nullptr;
}

// The pointer goes into the animations vector and dangles if that vector reallocates.
const Animation* SkeletonData::findAnimation(std::string_view name) const {
    for (const auto& animation : animations)
        if (animation.name() == name) return &animation;
    return nullptr;
}

} // namespace plat::skel
