#pragma once
#include <any>
#include <array>
#include <string>
#include <vector>

#include "platform/skeleton/color.h"

namespace plat::skel {

class Bone;
class Slot;
class Skeleton;

enum class AttachmentType { Region, Mesh };

// Something a slot can show. Attachments live in the skins of the skeleton data and
// are shared by every skeleton made from it, so changing one changes it everywhere.
class Attachment {
public:
    explicit Attachment(std::string name) : name_(std::move(name)) {}
    virtual ~Attachment() = default;
    virtual AttachmentType type() const = 0;
    const std::string& name() const { return name_; }

    // Image path (the attachment's name when the data gives none).
    std::string path;
    Color color;
    // Free for the renderer's use (a texture, a sheet frame...); copied with the attachment.
    std::any rendererObject;

protected:
    Attachment(const Attachment&) = default;
    Attachment& operator=(const Attachment&) = default;

private:
    std::string name_;
};

// A textured rectangle placed relative to its slot's bone.
class RegionAttachment final : public Attachment {
public:
    // Corner order in offset and uvs: bottom-left, upper-left, upper-right, bottom-right.
    enum Corner { BLX = 0, BLY, ULX, ULY, URX, URY, BRX, BRY };

    explicit RegionAttachment(std::string name) : Attachment(std::move(name)) {}
    AttachmentType type() const override { return AttachmentType::Region; }

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 32, height = 32;
    std::array<float, 8> uvs{0, 1, 0, 0, 1, 0, 1, 1};
    // Corner positions in bone space; recomputed by updateOffset().
    std::array<float, 8> offset{};
    // Where the (possibly trimmed) image sits inside its untrimmed original.
    float regionOffsetX = 0, regionOffsetY = 0;
    float regionWidth = 32, regionHeight = 32;
    float regionOriginalWidth = 32, regionOriginalHeight = 32;

    // Recomputes the corner offsets from placement, size and region fields.
    void updateOffset();
    // Corners in skeleton space through the bone: 8 floats, in Corner order.
    void computeWorldVertices(const Bone& bone, float* out) const;
};

// A textured triangle mesh, either following one bone or weighted over several.
class MeshAttachment final : public Attachment {
public:
    explicit MeshAttachment(std::string name) : Attachment(std::move(name)) {}
    AttachmentType type() const override { return AttachmentType::Mesh; }

    // Unweighted: vertices holds x, y per vertex, bones is empty.
    // Weighted: bones holds per vertex a count followed by that many bone indices;
    // vertices holds x, y, weight per bone influence.
    std::vector<int> bones;
    std::vector<float> vertices;
    std::vector<float> uvs;            // u, v per vertex
    std::vector<int> triangles;        // three vertex indices per triangle
    std::vector<int> edges;
    int hullLength = 0;
    float width = 0, height = 0;

    int vertexCount() const { return static_cast<int>(uvs.size() / 2); }
    bool weighted() const { return !bones.empty(); }
    // Vertex positions in skeleton space, x, y per vertex; out is resized to 2 * vertexCount().
    void computeWorldVertices(const Skeleton& skeleton, const Slot& slot, std::vector<float>& out) const;
};

} // namespace plat::skel
