/*
 * Turns a sheet table into an image sheet, and an image sheet into a sprite that plays its frames.
 */
#include "src/game/sheets/sheet_sprites.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

plat::ImageSheetPtr imageSheet(const SheetTable& table, std::string_view module) {
    return std::make_shared<plat::ImageSheet>(plat::ImageSheet{std::string(module) + ".png", table.getOptions()});
}

plat::ImageSheetPtr loadImageSheet(const std::filesystem::path& resourceRoot, std::string_view module) {
    return imageSheet(SheetTable::load(resourceRoot, module), module);
}

std::shared_ptr<plat::Sprite> animation(const plat::ImageSheetPtr& sheet, double cycleMs, int loops) {
    const int n = sheet ? static_cast<int>(sheet->options.frames.size()) : 0;
    std::vector<int> frames(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) frames[static_cast<size_t>(i)] = i + 1;
    // The cycle time is shared evenly: 800 ms over 8 frames shows each for 100 ms. The max avoids
    // a division by zero for a null or empty sheet.
    return std::make_shared<plat::Sprite>(sheet, std::move(frames), cycleMs / std::max(1, n), loops);
}

} // namespace game
