/*
 * Holds the live pose of a skeleton: local bone values, the world matrices derived from them, and
 * what each slot shows. The constructor fills bones and slots from the shared data, applies the
 * setup pose and computes the matrices. Later changes to local values, or to the skeleton's x and
 * y, reach the matrices only through updateWorldTransform(). Attachment names resolve through the
 * current skin first, then the default one.
 */
#include "platform/skeleton/skeleton.h"

#include <cmath>
#include <numbers>

namespace plat::skel {

namespace {
constexpr float kDegRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadDeg = 180.0f / std::numbers::pi_v<float>;
} // namespace

void Bone::setToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
    shearX = data_->shearX;
    shearY = data_->shearY;
}

// Builds the world matrix with (a, c) as the x axis and (b, d) as the y axis. The parent's matrix
// must already be current, since it is read here and not recomputed.
void Bone::updateWorldTransform(const Bone* parent, float skeletonX, float skeletonY) {
    // The local matrix: x axis at rotation + shearX, y axis at rotation + 90 + shearY.
    const float rotationY = rotation + 90 + shearY;
    const float la = std::cos((rotation + shearX) * kDegRad) * scaleX;
    const float lb = std::cos(rotationY * kDegRad) * scaleY;
    const float lc = std::sin((rotation + shearX) * kDegRad) * scaleX;
    const float ld = std::sin(rotationY * kDegRad) * scaleY;
    if (!parent) {
        a = la, b = lb, c = lc, d = ld;
        // Only a root adds the skeleton's position; children receive it through the parent's
        // worldX and worldY.
        worldX = x + skeletonX;
        worldY = y + skeletonY;
        return;
    }
    float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
    // The position follows the whole parent matrix in every mode; the modes differ only in what
    // the axes inherit.
    worldX = pa * x + pb * y + parent->worldX;
    worldY = pc * x + pd * y + parent->worldY;
    switch (data_->transformMode) {
    case TransformMode::Normal:
        a = pa * la + pb * lc;
        b = pa * lb + pb * ld;
        c = pc * la + pd * lc;
        d = pc * lb + pd * ld;
        return;
    case TransformMode::OnlyTranslation:
        a = la, b = lb, c = lc, d = ld;
        return;
    case TransformMode::NoRotationOrReflection: {
        // Keep the parent's scale along an unrotated frame.
        float s = pa * pa + pc * pc, prx;
        if (s > 0.0001f) {
            // Rebuilds the y axis at right angles to the x axis with the same area, and fabs drops
            // any mirroring. The minus sign pb would need is applied in the formulas for a and b.
            // Example: a parent turned 90 degrees with scale 2 by 1 (pa 0, pb -1, pc 2, pd 0)
            // gives s = 0.5, pb = 1, pd = 0, prx = 90; an unrotated child gets a = 1, b = 0, c =
            // 0, d = 2.
            s = std::fabs(pa * pd - pb * pc) / s;
            pb = pc * s;
            pd = pa * s;
            prx = std::atan2(pc, pa) * kRadDeg;
        } else {
            // The parent's x axis is shorter than 0.01, too short to divide by, so the angle comes
            // from its y axis.
            pa = 0;
            pc = 0;
            prx = 90 - std::atan2(pd, pb) * kRadDeg;
        }
        const float rx = (rotation + shearX - prx) * kDegRad;
        const float ry = (rotation + shearY - prx + 90) * kDegRad;
        const float ra = std::cos(rx) * scaleX, rb = std::cos(ry) * scaleY;
        const float rc = std::sin(rx) * scaleX, rd = std::sin(ry) * scaleY;
        a = pa * ra - pb * rc;
        b = pa * rb - pb * rd;
        c = pc * ra + pd * rc;
        d = pc * rb + pd * rd;
        return;
    }
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
        // Follow the parent's rotation with unit scale.
        const float cos = std::cos(rotation * kDegRad), sin = std::sin(rotation * kDegRad);
        float za = pa * cos + pb * sin, zc = pc * cos + pd * sin;
        float s = std::sqrt(za * za + zc * zc);
        // A near-zero axis is not inverted, which avoids a division by zero.
        if (s > 0.00001f) s = 1 / s;
        za *= s;
        zc *= s;
        s = std::sqrt(za * za + zc * zc);
        // The y axis is built from the x axis below and so loses a parent's mirroring; a negative
        // length restores it. With pa = 1, pd = -1 and no rotation, zd becomes -1.
        if (data_->transformMode == TransformMode::NoScale && pa * pd - pb * pc < 0) s = -s;
        const float r = std::numbers::pi_v<float> / 2 + std::atan2(zc, za);
        const float zb = std::cos(r) * s, zd = std::sin(r) * s;
        // Rotation is already in za and zc, so only shear and scale are left to apply.
        const float sa = std::cos(shearX * kDegRad) * scaleX, sb = std::cos((90 + shearY) * kDegRad) * scaleY;
        const float sc = std::sin(shearX * kDegRad) * scaleX, sd = std::sin((90 + shearY) * kDegRad) * scaleY;
        a = za * sa + zb * sc;
        b = za * sb + zb * sd;
        c = zc * sa + zd * sc;
        d = zc * sb + zd * sd;
        return;
    }
    }
}

float Bone::worldRotationX() const { return std::atan2(c, a) * kRadDeg; }
// A length, so a mirrored bone still reports a positive scale.
float Bone::worldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::worldScaleY() const { return std::sqrt(b * b + d * d); }

Skeleton::Skeleton(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {
    bones_.reserve(data_->bones.size());
    // Bones and slots keep the order of the data, which lets the find methods use an index from
    // the data directly.
    for (const auto& bone : data_->bones) bones_.emplace_back(bone);
    slots_.reserve(data_->slots.size());
    for (const auto& slot : data_->slots) slots_.emplace_back(slot);
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
    const int i = data_->findBoneIndex(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::findSlot(std::string_view name) {
    const int i = data_->findSlotIndex(name);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

const Slot* Skeleton::findSlot(std::string_view name) const {
    const int i = data_->findSlotIndex(name);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

Attachment* Skeleton::getAttachment(int slotIndex, std::string_view attachmentName) const {
    // Slots with no setup attachment pass an empty name, and the null result leaves them showing
    // nothing.
    if (attachmentName.empty()) return nullptr;
    if (skin_) {
        if (Attachment* found = skin_->getAttachment(slotIndex, attachmentName)) return found;
    }
    return data_->defaultSkin ? data_->defaultSkin->getAttachment(slotIndex, attachmentName) : nullptr;
}

Attachment* Skeleton::getAttachment(std::string_view slotName, std::string_view attachmentName) const {
    const int i = findSlotIndex(slotName);
    return i < 0 ? nullptr : getAttachment(i, attachmentName);
}

Status Skeleton::setAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = findSlot(slotName);
    if (!slot) return Status::failure("skeleton has no slot named \"" + std::string(slotName) + "\"");
    slot->setAttachment(getAttachment(slot->index(), attachmentName));
    return {};
}

Status Skeleton::setSkin(std::string_view skinName) {
    const Skin* skin = data_->findSkin(skinName);
    if (!skin) return Status::failure("skeleton has no skin named \"" + std::string(skinName) + "\"");
    setSkin(skin);
    return {};
}

// A null skin is only stored, and the slots keep what they show. With no skin set before, each
// slot is looked up by its setup attachment name, whatever it shows now.
void Skeleton::setSkin(const Skin* skin) {
    if (skin == skin_) return;
    if (skin) {
        for (auto& slot : slots_) {
            if (skin_) {
                // Only what the old skin supplied is swapped; other attachments stay.
                for (const auto& [key, attachment] : skin_->attachments(slot.index())) {
                    if (attachment.get() != slot.attachment()) continue;
                    // When the new skin lacks this key, the slot keeps the old skin's attachment.
                    if (Attachment* next = skin->getAttachment(slot.index(), key)) slot.setAttachment(next);
                    break;
                }
            } else if (!slot.data().attachmentName.empty()) {
                if (Attachment* next = skin->getAttachment(slot.index(), slot.data().attachmentName))
                    slot.setAttachment(next);
            }
        }
    }
    // Assigned last because the loop above needs skin_ to still be the old skin.
    skin_ = skin;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& bone : bones_) bone.setToSetupPose();
}

// Resets draw order to slot order, and colours and attachments to the setup values. Attachments
// resolve through the current skin, so calling this after setSkin() also fills slots that the swap
// left alone.
void Skeleton::setSlotsToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        drawOrder_[i] = static_cast<int>(i);
        Slot& slot = slots_[i];
        slot.color = slot.data().color;
        slot.setAttachment(getAttachment(slot.index(), slot.data().attachmentName));
    }
}

void Skeleton::updateWorldTransform() {
    // The loader guarantees parents come before their children.
    for (auto& bone : bones_) {
        const Bone* parent = bone.parent() < 0 ? nullptr : &bones_[static_cast<size_t>(bone.parent())];
        bone.updateWorldTransform(parent, x, y);
    }
}

// The type check makes the static_cast valid; null or another type gives null.
RegionAttachment* asRegion(Attachment* attachment) {
    return attachment && attachment->type() == AttachmentType::Region ? static_cast<RegionAttachment*>(attachment)
                                                                       : nullptr;
}

MeshAttachment* asMesh(Attachment* attachment) {
    return attachment && attachment->type() == AttachmentType::Mesh ? static_cast<MeshAttachment*>(attachment)
                                                                     : nullptr;
}

} // namespace plat::skel
