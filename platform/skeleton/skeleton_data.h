#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/animation.h"
#include "platform/skeleton/attachment.h"
#include "platform/skeleton/color.h"

namespace plat::skel {

// How a bone inherits its parent's transform: all of it, only the position, all but
// rotation (and reflection), or all but scale (keeping or dropping a reflection).
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1; // index of the parent bone, -1 for a root
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    TransformMode transformMode = TransformMode::Normal;
};

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    Color color;
    bool hasDarkColor = false;
    Color darkColor{0, 0, 0, 1};
    std::string attachmentName; // set-up attachment, "" for none
    BlendMode blendMode = BlendMode::Normal;
};

// Named attachments per slot.
class Skin {
public:
    Skin(std::string name, size_t slotCount) : name_(std::move(name)), slots_(slotCount) {}
    const std::string& name() const { return name_; }

    // Stores the attachment under key (usually, but not always, its own name).
    void setAttachment(int slotIndex, const std::string& key, std::shared_ptr<Attachment> attachment);
    Attachment* getAttachment(int slotIndex, std::string_view name) const;
    // Every attachment of one slot, by key.
    const std::map<std::string, std::shared_ptr<Attachment>, std::less<>>& attachments(int slotIndex) const;

private:
    std::string name_;
    std::vector<std::map<std::string, std::shared_ptr<Attachment>, std::less<>>> slots_;
};

// Everything read from one skeleton file. Immutable in shape after loading; the
// attachments stay mutable so a game can restyle them in place.
struct SkeletonData {
    std::string hash, version, images;
    float width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr; // the skin named "default", if any
    std::vector<Animation> animations;

    int findBoneIndex(std::string_view name) const;
    int findSlotIndex(std::string_view name) const;
    Skin* findSkin(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;
};

} // namespace plat::skel
