/*
 * Turns a posed skeleton into display objects and keeps them from one update to the next. update()
 * walks the draw order, calls a factory when a slot's attachment pointer differs from the cached
 * one, and lets place() set transform and colour. cache_ is indexed by slot and keeps objects that
 * are hidden for now, while order_ lists what shows and decides whether the group is refilled.
 * World transforms must be computed before update(), the order
 * DisplaySkeleton::updateWorldTransform() follows.
 */
#include "platform/skeleton/skeleton_renderer.h"

#include <cmath>
#include <numbers>

namespace plat::skel {

namespace {

plat::BlendMode displayBlend(BlendMode mode) {
    switch (mode) {
    case BlendMode::Additive: return plat::BlendMode::Add;
    case BlendMode::Multiply: return plat::BlendMode::Multiply;
    case BlendMode::Screen: return plat::BlendMode::Screen;
    case BlendMode::Normal: break;
    }
    return plat::BlendMode::Normal;
}

void tint(Node& node, const Skeleton& skeleton, const Slot& slot, const Attachment& attachment) {
    const Color c = skeleton.color * slot.color * attachment.color;
    // Opacity goes into node.alpha alone; the fill stays at 1.
    node.fill = plat::Color{c.r, c.g, c.b, 1};
    node.alpha = c.a;
    node.blend = displayBlend(slot.data().blendMode);
}

// Skeleton space (y up) to display space (y down).
void flipY(std::vector<float>& xy) {
    // Pairs are x, y, so only odd indices change: {3, 5} becomes {3, -5}.
    for (size_t i = 1; i < xy.size(); i += 2) xy[i] = -xy[i];
}

} // namespace

SkeletonRenderer::SkeletonRenderer() : group_(std::make_shared<Group>()) {
    createRegion = [](const RegionAttachment& region) -> NodePtr {
        return std::make_shared<Image>(region.path + ".png", region.width, region.height);
    };
    createMesh = [](const MeshAttachment& attachment, const std::vector<float>& vertices,
                    const std::vector<int>& triangles, const std::vector<float>& uvs) {
        auto mesh = std::make_shared<Mesh>();
        mesh->path = attachment.path + ".png";
        mesh->vertices = vertices;
        mesh->indices = triangles;
        mesh->uvs = uvs;
        return mesh;
    };
}

void SkeletonRenderer::clearSlot(int slotIndex) {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= cache_.size()) return;
    Entry& entry = cache_[static_cast<size_t>(slotIndex)];
    if (entry.node) entry.node->removeSelf();
    // The null attachment no longer matches the slot's, so the next update() that finds one there
    // calls the factory again.
    entry = Entry{};
}

void SkeletonRenderer::clearAll() {
    group_->removeAll();
    cache_.clear();
}

// May return an object that is not in the group: a slot whose attachment went away keeps its
// entry.
NodePtr SkeletonRenderer::slotObject(int slotIndex) const {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= cache_.size()) return nullptr;
    return cache_[static_cast<size_t>(slotIndex)].node;
}

// Needs entry.node and entry.attachment to be set; update() skips entries without a node.
void SkeletonRenderer::place(const Skeleton& skeleton, const Slot& slot, Entry& entry) {
    const Bone& bone = skeleton.bones()[static_cast<size_t>(slot.boneIndex())];
    Node& node = *entry.node;
    tint(node, skeleton, slot, *entry.attachment);

    if (entry.mesh) {
        // entry.mesh is set only for a MeshAttachment, so it decides which cast is right.
        const auto& mesh = static_cast<const MeshAttachment&>(*entry.attachment);
        mesh.computeWorldVertices(skeleton, slot, vertices_);
        flipY(vertices_);
        entry.mesh->vertices = vertices_;
        // The vertices already carry the full skeleton-space position, so a leftover node
        // transform would move them twice.
        node.x = node.y = node.rotation = 0;
        node.xScale = node.yScale = 1;
        return;
    }

    const auto& region = static_cast<const RegionAttachment&>(*entry.attachment);
    // The object's own size is stretched to the attachment's (a half-size sheet frame
    // draws at full size); its y axis runs down, the attachment's up.
    const float naturalW = node.width(), naturalH = node.height();
    // A 32-wide picture for a 64-wide region gets 2; a natural size of 0 gets 1 instead of a
    // division by zero.
    const float stretchX = naturalW > 0 ? region.width / naturalW : 1.0f;
    const float stretchY = naturalH > 0 ? region.height / naturalH : 1.0f;
    const float rad = region.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // The minus on uy turns the picture's downward y axis up; the mirroring below turns it back,
    // so an unrotated region on an identity bone ends with a positive yScale.
    const float ux = region.scaleX * stretchX, uy = -region.scaleY * stretchY;
    // Attachment matrix in bone space: rotate(rotation) * scale(ux, uy).
    const float la = cs * ux, lb = -sn * uy, lc = sn * ux, ld = cs * uy;
    // Through the bone to skeleton space.
    const float wa = bone.a * la + bone.b * lc, wb = bone.a * lb + bone.b * ld;
    const float wc = bone.c * la + bone.d * lc, wd = bone.c * lb + bone.d * ld;
    float wx, wy;
    bone.localToWorld(region.x, region.y, wx, wy);
    // Mirror to display space and split into rotation and scale (bone shear is lost,
    // as the display objects have none).
    const float p = wa, q = wb, r = -wc, s = -wd;
    const float scaleX = std::hypot(p, r);
    node.x = wx;
    node.y = -wy;
    // Region rotation 90 on an identity bone gives p = 0, r = -1 and so -90 here, the same turn
    // seen with y down. With no x extent there is no direction, hence 0.
    node.rotation = scaleX > 0 ? std::atan2(r, p) * 180.0f / std::numbers::pi_v<float> : 0.0f;
    node.xScale = scaleX;
    // Determinant over scaleX keeps the sign that hypot drops: a region with scaleX -1 becomes a
    // half turn with yScale -1, which is the same mirror image.
    node.yScale = scaleX > 0 ? (p * s - q * r) / scaleX : std::hypot(q, s);
}

void SkeletonRenderer::update(const Skeleton& skeleton) {
    const auto& slots = skeleton.slots();
    // Entries are matched to slots by index, so a different slot count makes them all stale.
    if (cache_.size() != slots.size()) {
        clearAll();
        cache_.resize(slots.size());
    }
    order_.clear();
    for (const int slotIndex : skeleton.drawOrder()) {
        if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots.size()) continue;
        const Slot& slot = slots[static_cast<size_t>(slotIndex)];
        Entry& entry = cache_[static_cast<size_t>(slotIndex)];
        const Attachment* attachment = slot.attachment();
        if (!attachment) continue; // the object is kept for when the attachment returns
        if (attachment != entry.attachment) {
            if (entry.node) entry.node->removeSelf();
            // The attachment is recorded even if the factory returns null, so a failed one is not
            // retried on every update.
            entry = Entry{attachment, nullptr, nullptr};
            if (const auto* region = dynamic_cast<const RegionAttachment*>(attachment)) {
                if (createRegion) entry.node = createRegion(*region);
            } else if (const auto* mesh = dynamic_cast<const MeshAttachment*>(attachment)) {
                mesh->computeWorldVertices(skeleton, slot, vertices_);
                flipY(vertices_);
                if (createMesh) entry.mesh = createMesh(*mesh, vertices_, mesh->triangles, mesh->uvs);
                // Both pointers share one object; a null mesh leaves the node null too.
                entry.node = entry.mesh;
            }
            if (entry.node) entry.node->name = slot.name();
        }
        if (!entry.node) continue; // nothing could be made for it: the slot draws nothing
        place(skeleton, slot, entry);
        order_.push_back(entry.node);
    }
    // Rebuild the group only when what it shows, or its order, changed.
    if (group_->children() != order_) {
        group_->removeAll();
        for (const auto& node : order_) group_->insert(node);
    }
}

Status DisplaySkeleton::clearSlotCache(std::string_view slotName) {
    const int index = skeleton_.findSlotIndex(slotName);
    if (index < 0) return Status::failure("skeleton has no slot named \"" + std::string(slotName) + "\"");
    renderer_.clearSlot(index);
    return {};
}

} // namespace plat::skel
