/*
 * Puts a check of the location in front of the storage calls: saving and loading log a refusal,
 * while hasFile and keepAside just return false.
 */
#include "src/common/loadsave.h"

SaveResult Loadsave::saveTable(const nlohmann::ordered_json& table, std::string_view fileName,
                               plat::Dir dir) const {
    if (!plat::isValidDir(dir)) {
        storage_.log(kInvalidSaveLocation);
        return SaveResult::InvalidLocation;
    }
    switch (storage_.write(table, fileName, dir)) {
    case plat::WriteResult::Written: return SaveResult::Written;
    case plat::WriteResult::TooLarge: return SaveResult::TooLarge;
    // Leaves the switch for the CannotOpen below, so a failed write is reported that way whatever
    // its cause.
    case plat::WriteResult::Failed: break;
    }
    return SaveResult::CannotOpen;
}

std::optional<nlohmann::ordered_json> Loadsave::loadTable(std::string_view fileName, plat::Dir dir) const {
    if (!plat::isValidDir(dir)) {
        storage_.log(kInvalidLoadLocation);
        return std::nullopt;
    }
    return storage_.readJson(fileName, dir);
}

bool Loadsave::hasFile(std::string_view fileName, plat::Dir dir) const {
    return plat::isValidDir(dir) && storage_.exists(fileName, dir);
}

bool Loadsave::keepAside(std::string_view fileName, plat::Dir dir) const {
    // The location is tested first, so the storage is not called at all for an invalid one.
    return plat::isValidDir(dir) && storage_.keepAside(fileName, dir);
}
