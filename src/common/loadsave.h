#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/storage/storage.h"

// How a save ended. TooLarge is a table the next load would refuse (the old file
// stays); InvalidLocation is the refusal of a location that is not one of the
// four; callers that only care whether the file holds the table compare with
// Written.
enum class SaveResult { Written, CannotOpen, TooLarge, InvalidLocation };

// Stores tables as JSON files and reads them back.
class Loadsave {
public:
    static constexpr std::string_view kInvalidSaveLocation = "Attempted to save a table to an invalid location";
    static constexpr std::string_view kInvalidLoadLocation = "Attempted to load a table from an invalid location";

    explicit Loadsave(plat::Storage& storage) : storage_(storage) {}

    // The file afterwards holds exactly the table; a failed save leaves the old
    // file whole.
    SaveResult saveTable(const nlohmann::ordered_json& table, std::string_view fileName,
                         plat::Dir dir = plat::Dir::Documents) const;
    // The decoded table, or nothing when the file is missing, unreadable or
    // does not decode (or the location is invalid).
    std::optional<nlohmann::ordered_json> loadTable(std::string_view fileName,
                                                    plat::Dir dir = plat::Dir::Documents) const;

    bool hasFile(std::string_view fileName, plat::Dir dir = plat::Dir::Documents) const;
    // Moves a damaged file to fileName + ".bad" before defaults replace it (the
    // ones kept aside before move on to ".bad.1", ".bad.2").
    bool keepAside(std::string_view fileName, plat::Dir dir = plat::Dir::Documents) const;

    plat::Storage& storage() const { return storage_; }

private:
    plat::Storage& storage_;
};
