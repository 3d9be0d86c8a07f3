/*
 * Turns region and mesh attachments into vertex positions in skeleton space. A region first bakes
 * its placement, size and trimming into offset, then maps those corners through one bone, so
 * updateOffset() must run after any of these fields change. A mesh has no such cache and reads its
 * vertices and the bones' current world transforms on each call.
 */
#include "platform/skeleton/attachment.h"

#include <cmath>
#include <numbers>

#include "platform/skeleton/skeleton.h"

namespace plat::skel {

void RegionAttachment::updateOffset() {
    // A region without an original size (e.g. shrunk to nothing) scales by its own size.
    const float regionScaleX = regionOriginalWidth != 0 ? width / regionOriginalWidth * scaleX : 0.0f;
    const float regionScaleY = regionOriginalHeight != 0 ? height / regionOriginalHeight * scaleY : 0.0f;
    // Example: width 100 over an original 50 gives scale 2; a trimmed image 20 wide at offset 10
    // then runs from -50 + 20 = -30 to -30 + 40 = 10.
    const float localX = -width / 2 * scaleX + regionOffsetX * regionScaleX;
    const float localY = -height / 2 * scaleY + regionOffsetY * regionScaleY;
    const float localX2 = localX + regionWidth * regionScaleX;
    const float localY2 = localY + regionHeight * regionScaleY;
    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float cos = std::cos(radians), sin = std::sin(radians);
    const float localXCos = localX * cos + x, localXSin = localX * sin;
    const float localYCos = localY * cos + y, localYSin = localY * sin;
    const float localX2Cos = localX2 * cos + x, localX2Sin = localX2 * sin;
    const float localY2Cos = localY2 * cos + y, localY2Sin = localY2 * sin;
    // The Cos terms already hold x or y and the Sin terms don't, so each corner gets the
    // translation exactly once.
    offset[BLX] = localXCos - localYSin;
    offset[BLY] = localYCos + localXSin;
    offset[ULX] = localXCos - localY2Sin;
    offset[ULY] = localY2Cos + localXSin;
    offset[URX] = localX2Cos - localY2Sin;
    offset[URY] = localY2Cos + localX2Sin;
    offset[BRX] = localX2Cos - localYSin;
    offset[BRY] = localYCos + localX2Sin;
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* out) const {
    for (int i = 0; i < 8; i += 2) bone.localToWorld(offset[i], offset[i + 1], out[i], out[i + 1]);
}

void MeshAttachment::computeWorldVertices(const Skeleton& skeleton, const Slot& slot, std::vector<float>& out) const {
    const size_t count = static_cast<size_t>(vertexCount());
    out.resize(count * 2);
    const auto& skeletonBones = skeleton.bones();
    if (!weighted()) {
        const Bone& bone = skeletonBones[static_cast<size_t>(slot.boneIndex())];
        for (size_t i = 0; i < count && i * 2 + 1 < vertices.size(); ++i)
            bone.localToWorld(vertices[i * 2], vertices[i * 2 + 1], out[i * 2], out[i * 2 + 1]);
        return;
    }
    // Indices were checked when loading; the bounds checks here keep a hand-made mesh safe.
    size_t b = 0, v = 0;
    // Cursor b walks the counts and bone indices, v the x, y, weight triples. Bones {2, 0, 3, 1,
    // 3} blend vertex 0 from bones 0 and 3, and vertex 1 from bone 3 alone.
    for (size_t i = 0; i < count; ++i) {
        float wx = 0, wy = 0;
        const int influences = b < bones.size() ? bones[b++] : 0;
        for (int n = 0; n < influences && b < bones.size() && v + 2 < vertices.size(); ++n, ++b, v += 3) {
            const int boneIndex = bones[b];
            // The loop header still advances b and v after this skip, so later influences stay
            // paired with their weights.
            if (boneIndex < 0 || static_cast<size_t>(boneIndex) >= skeletonBones.size()) continue;
            const Bone& bone = skeletonBones[static_cast<size_t>(boneIndex)];
            const float vx = vertices[v], vy = vertices[v + 1], weight = vertices[v + 2];
            wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
            wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
        }
        out[i * 2] = wx;
        out[i * 2 + 1] = wy;
    }
}

} // namespace plat::skel
