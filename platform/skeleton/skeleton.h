#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/result.h"
#include "platform/skeleton/skeleton_data.h"

namespace plat::skel {

// A bone's current local pose and the world transform computed from it.
// World space is the skeleton's: x right, y up, angles counter-clockwise in degrees.
class Bone {
public:
    explicit Bone(const BoneData& data) : data_(&data) { setToSetupPose(); }

    const BoneData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    int parent() const { return data_->parent; }

    void setToSetupPose();
    // Needs the parent's world transform to be current (null for a root).
    void updateWorldTransform(const Bone* parent, float skeletonX, float skeletonY);

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // World matrix [a b; c d] and translation.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    float worldRotationX() const;
    float worldScaleX() const;
    float worldScaleY() const;
    void localToWorld(float localX, float localY, float& outX, float& outY) const {
        outX = a * localX + b * localY + worldX;
        outY = c * localX + d * localY + worldY;
    }

private:
    const BoneData* data_;
};

class Slot {
public:
    explicit Slot(const SlotData& data) : data_(&data) {}

    const SlotData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    int index() const { return data_->index; }
    int boneIndex() const { return data_->bone; }

    // What the slot shows, null when empty. Attachments belong to the skeleton data.
    Attachment* attachment() const { return attachment_; }
    void setAttachment(Attachment* attachment) { attachment_ = attachment; }

    Color color;
    void setColor(float r, float g, float b, float a) { color.set(r, g, b, a); }

private:
    const SlotData* data_;
    Attachment* attachment_ = nullptr;
};

// One posable instance of skeleton data.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<SkeletonData>& sharedData() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // Slot indices, back to front.
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);
    const Slot* findSlot(std::string_view name) const;
    int findSlotIndex(std::string_view name) const { return data_->findSlotIndex(name); }

    // Attachment by name for a slot: the current skin first, then the default skin.
    Attachment* getAttachment(int slotIndex, std::string_view attachmentName) const;
    Attachment* getAttachment(std::string_view slotName, std::string_view attachmentName) const;
    // Shows the named attachment in the slot; "" empties it, and so does a name the
    // slot has no attachment for. Fails only for a slot the skeleton does not have.
    Status setAttachment(std::string_view slotName, std::string_view attachmentName);

    const Skin* skin() const { return skin_; }
    // Switches to a named skin; slots showing an attachment of the old skin get the new
    // skin's attachment of the same name, and without an old skin the set-up attachments.
    Status setSkin(std::string_view skinName);
    void setSkin(const Skin* skin);

    void setToSetupPose();
    void setBonesToSetupPose();
    // Set-up attachments, colours and draw order.
    void setSlotsToSetupPose();

    // Recomputes every bone's world transform, parents first.
    void updateWorldTransform();

    float x = 0, y = 0;
    Color color;

private:
    std::shared_ptr<SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    const Skin* skin_ = nullptr;
};

// The attachment as a region or mesh, null when it is something else (or null).
RegionAttachment* asRegion(Attachment* attachment);
MeshAttachment* asMesh(Attachment* attachment);

} // namespace plat::skel
