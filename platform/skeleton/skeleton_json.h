#pragma once
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/skeleton/result.h"
#include "platform/skeleton/skeleton_data.h"

namespace plat::skel {

// Limits that keep a damaged or hostile file from exhausting memory or time.
struct SkeletonLimits {
    size_t maxFileBytes = 8u << 20;
    size_t maxBones = 10000;
    size_t maxSlots = 10000;
    size_t maxSkins = 1000;
    size_t maxAttachments = 100000;
    size_t maxVertices = 1000000;  // all meshes together
    size_t maxTriangleIndices = 3000000;
    size_t maxAnimations = 10000;
    size_t maxKeys = 1000000;      // all timelines together
    double maxMagnitude = 1e6;     // any coordinate, angle, scale, size or time
    int maxDepth = 16;             // nesting of JSON arrays and objects
};

// Reads skeleton data in the animation tool's JSON export layout (bones, slots, skins
// with region and mesh attachments, animations). Anything malformed gives a failure
// whose message names the part at fault; one console line is written for it.
Result<std::shared_ptr<SkeletonData>> readSkeletonData(std::string_view json, const SkeletonLimits& limits = {});
Result<std::shared_ptr<SkeletonData>> readSkeletonDataFile(const std::filesystem::path& path,
                                                           const SkeletonLimits& limits = {});

} // namespace plat::skel
