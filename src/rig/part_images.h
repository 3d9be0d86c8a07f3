#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display/shapes.h"
#include "platform/skeleton/attachment.h"
#include "src/game/sheets/sheet_table.h"

namespace rig {

// Where the rig's part pictures come from: region parts from packed half-size sheets,
// asked in order, and meshes from loose textures.
class PartImages {
public:
    using Log = std::function<void(const std::string&)>;

    // Loads the sheets named in kPartSheets from the resource root.
    PartImages(const std::filesystem::path& resourceRoot, Log log);

    // The part's frame from the first sheet that holds it; null when none does (the
    // slot then draws nothing). Its size is the half-size frame's; the skeleton
    // renderer stretches it to the attachment.
    plat::NodePtr regionImage(const plat::skel::RegionAttachment& region);
    std::shared_ptr<plat::Mesh> meshImage(const plat::skel::MeshAttachment& mesh, const std::vector<float>& vertices,
                                          const std::vector<int>& triangles, const std::vector<float>& uvs) const;

    // "<image path or name>.png", the sheet frame a region shows.
    static std::string frameName(const plat::skel::RegionAttachment& region);
    // "spine-orlix/images/<image path>.png".
    static std::string meshTexture(const plat::skel::MeshAttachment& mesh);

    size_t sheetCount() const { return sheets_.size(); }
    // Holds only these frames ("<image>.png") of the part sheets in memory, or
    // every frame while holdAll (a screen that may dress the rider in anything).
    void keepFrames(const std::vector<std::string>& frameNames, bool holdAll);
    // The frame numbers kept of each sheet, in search order.
    std::vector<std::vector<int>> keptFrames() const;

private:
    struct Sheet {
        game::SheetTable table;
        plat::ImageSheetPtr image;
        std::shared_ptr<plat::FrameKeep> keep;
    };
    std::vector<Sheet> sheets_;
    std::set<std::string, std::less<>> missingLogged_;
    bool sheetMissing_ = false;  // a sheet could not be read
    Log log_;
};

// Sheet tables (module names; the packed image is the name plus ".png"), in search order.
inline const std::vector<std::string> kPartSheets{"spine-orlix/sheets/spine_half_01"};

} // namespace rig
