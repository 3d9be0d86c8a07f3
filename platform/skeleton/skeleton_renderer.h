#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "platform/skeleton/result.h"
#include "platform/skeleton/skeleton.h"

namespace plat::skel {

// Shows a skeleton in the display tree: one display object per slot that shows an
// attachment, inside one group, in draw order. The skeleton's y axis points up;
// the display's points down, so positions and angles are mirrored here.
class SkeletonRenderer {
public:
    // Makes the object for a region; it is then sized to the attachment's width and
    // height from its own natural size. Null: the slot draws nothing.
    using RegionFactory = std::function<NodePtr(const RegionAttachment&)>;
    // Makes the object for a mesh, given its display-space vertices, triangles and uvs;
    // its vertices are rewritten every update. Null: the slot draws nothing.
    using MeshFactory = std::function<std::shared_ptr<Mesh>(const MeshAttachment&, const std::vector<float>& vertices,
                                                            const std::vector<int>& triangles,
                                                            const std::vector<float>& uvs)>;

    SkeletonRenderer();
    // One group and cache per renderer: copies would share display objects.
    SkeletonRenderer(const SkeletonRenderer&) = delete;
    SkeletonRenderer& operator=(const SkeletonRenderer&) = delete;
    SkeletonRenderer(SkeletonRenderer&&) = default;
    SkeletonRenderer& operator=(SkeletonRenderer&&) = default;

    // Replaceable: the defaults load "<path>.png" as a plain picture or mesh texture.
    RegionFactory createRegion;
    MeshFactory createMesh;

    const GroupPtr& group() const { return group_; }

    // Brings every slot's object up to date with the posed skeleton (world transforms
    // must be current): creates it when missing or when the attachment changed,
    // then places, scales, rotates, tints and fades it, and keeps draw order.
    void update(const Skeleton& skeleton);
    // Drops a slot's cached object so the next update makes it anew.
    void clearSlot(int slotIndex);
    void clearAll();
    // The slot's current object (null when none), for callers that look at it.
    NodePtr slotObject(int slotIndex) const;

private:
    struct Entry {
        const Attachment* attachment = nullptr; // what the object was made for
        NodePtr node;                           // null when the factory made nothing
        std::shared_ptr<Mesh> mesh;             // set for mesh attachments
    };
    void place(const Skeleton& skeleton, const Slot& slot, Entry& entry);

    GroupPtr group_;
    std::vector<Entry> cache_;
    std::vector<NodePtr> order_;    // scratch: objects in draw order
    std::vector<float> vertices_;   // scratch: mesh vertices
};

// A skeleton together with its display group: what a game character holds.
class DisplaySkeleton {
public:
    explicit DisplaySkeleton(std::shared_ptr<SkeletonData> data) : skeleton_(std::move(data)) {
        skeleton_.updateWorldTransform();
    }

    Skeleton& skeleton() { return skeleton_; }
    const Skeleton& skeleton() const { return skeleton_; }
    SkeletonRenderer& renderer() { return renderer_; }
    const GroupPtr& group() const { return renderer_.group(); }

    // Poses the bones, then brings every display object up to date.
    void updateWorldTransform() {
        skeleton_.updateWorldTransform();
        renderer_.update(skeleton_);
    }
    // Drops the named slot's cached object; fails for a slot the skeleton lacks.
    Status clearSlotCache(std::string_view slotName);

private:
    Skeleton skeleton_;
    SkeletonRenderer renderer_;
};

} // namespace plat::skel
