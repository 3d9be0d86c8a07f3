/*
 * Turns the rig's attachments into drawable nodes: regions become frames of packed sheets, meshes
 * become textured meshes with a file of their own. The constructor loads the sheets once, and
 * regionImage and keepFrames then search them in the same order. Each sheet's FrameKeep is shared
 * with its image, which is how a choice of frames reaches the pictures.
 */
#include "src/rig/part_images.h"

namespace rig {

PartImages::PartImages(const std::filesystem::path& resourceRoot, Log log) : log_(std::move(log)) {
    for (const auto& name : kPartSheets) {
        Sheet sheet{game::SheetTable::load(resourceRoot, name), nullptr};
        // A sheet without frames is still added below, so positions in sheets_ match kPartSheets;
        // lookups simply find nothing in it.
        if (sheet.table.empty()) {
            sheetMissing_ = true;
            if (log_) log_("tovan: part sheet " + name + " has no frames; the parts it holds draw nothing");
        }
        auto image = std::make_shared<plat::ImageSheet>();
        image->path = name + ".png";
        image->options = sheet.table.getOptions();
        sheet.keep = std::make_shared<plat::FrameKeep>();
        image->options.keep = sheet.keep;
        sheet.image = std::move(image);
        sheets_.push_back(std::move(sheet));
    }
}

std::string PartImages::frameName(const plat::skel::RegionAttachment& region) {
    // The path wins over the name: path "a/hat" gives "a/hat.png", and an empty path with the name
    // "hat" gives "hat.png".
    return (region.path.empty() ? region.name() : region.path) + ".png";
}

std::string PartImages::meshTexture(const plat::skel::MeshAttachment& mesh) {
    return "spine-orlix/images/" + (mesh.path.empty() ? mesh.name() : mesh.path) + ".png";
}

plat::NodePtr PartImages::regionImage(const plat::skel::RegionAttachment& region) {
    const std::string frame = frameName(region);
    for (const auto& sheet : sheets_)
        if (auto index = sheet.table.getFrameIndexByName(frame))
            return std::make_shared<plat::SheetImage>(sheet.image, *index);
    // Once per picture: animations switch attachments back and forth. A sheet that did not
    // load has said so already; naming each of its parts again would bury that line.
    if (log_ && !sheetMissing_ && missingLogged_.insert(frame).second)
        log_("tovan: no part sheet holds " + frame + "; the slot draws nothing");
    return nullptr;
}

// Replaces the earlier choice on every sheet; one that holds none of the names gets an empty list.
// Unknown names are passed over without a log line.
void PartImages::keepFrames(const std::vector<std::string>& frameNames, bool holdAll) {
    std::vector<std::vector<int>> kept(sheets_.size());
    for (const auto& name : frameNames)
        for (size_t i = 0; i < sheets_.size(); ++i)
            if (auto index = sheets_[i].table.getFrameIndexByName(name)) {
                kept[i].push_back(*index);
                // Stops at the first sheet, as regionImage does, so the frame kept is the one
                // drawn.
                break;
            }
    for (size_t i = 0; i < sheets_.size(); ++i) {
        sheets_[i].keep->set(std::move(kept[i]));
        if (holdAll) sheets_[i].keep->keepWhole();
    }
}

std::vector<std::vector<int>> PartImages::keptFrames() const {
    std::vector<std::vector<int>> out;
    // An empty list can mean a sheet held whole as well as one with no frames chosen.
    for (const auto& sheet : sheets_) out.push_back(sheet.keep->whole() ? std::vector<int>{} : sheet.keep->frames());
    return out;
}

std::shared_ptr<plat::Mesh> PartImages::meshImage(const plat::skel::MeshAttachment& mesh,
                                                  const std::vector<float>& vertices,
                                                  const std::vector<int>& triangles,
                                                  const std::vector<float>& uvs) const {
    // Meshes bypass the sheets, so keepFrames has no effect on them.
    auto out = std::make_shared<plat::Mesh>();
    out->path = meshTexture(mesh);
    out->vertices = vertices;
    out->indices = triangles;
    out->uvs = uvs;
    return out;
}

} // namespace rig
