#pragma once
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/display/shapes.h"
#include "src/game/sheets/sheet_table.h"

namespace game {

// The packed image named like its table module ("images/game/pickup/speed" is speed.png),
// with the table's frames. An empty table gives a sheet of no frames, which draws nothing.
plat::ImageSheetPtr imageSheet(const SheetTable& table, std::string_view module);

// Loads the table module and its packed image as above.
plat::ImageSheetPtr loadImageSheet(const std::filesystem::path& resourceRoot, std::string_view module);

// An animation through every frame of the sheet in table order, one cycle in cycleMs;
// loops 0 runs forever. Not started.
std::shared_ptr<plat::Sprite> animation(const plat::ImageSheetPtr& sheet, double cycleMs, int loops);

} // namespace game
