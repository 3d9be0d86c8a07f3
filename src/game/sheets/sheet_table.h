#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/display/sheet_options.h"

namespace game {

// Where every picture of one packed image lies, and the lookup from a picture's file name
// ("cop.png") to its 1-based frame number. A table that failed to load is empty: it
// describes no frame and every lookup yields nothing.
class SheetTable {
public:
    SheetTable() = default;

    // Loads the table module `name` ("images/game/gui/new/gui") from
    // <resourceRoot>/<name>.json. Never throws; a missing, damaged or hostile file writes
    // one console line and gives an empty table.
    static SheetTable load(const std::filesystem::path& resourceRoot, std::string_view name);

    // Same checks on JSON text already in memory; `origin` names it in the console line.
    static SheetTable parse(std::string_view jsonText, std::string_view origin);

    const plat::SheetOptions& getOptions() const { return options_; }
    std::optional<int> getFrameIndexByName(const std::string& fileName) const;

    bool empty() const { return options_.frames.empty(); }

private:
    plat::SheetOptions options_;
    std::unordered_map<std::string, int> indexByName_;
};

} // namespace game
