#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/runtime/clock.h"
#include "src/common/loadsave.h"

// Builds, loads and saves the two saved records: the settings (`preferences`,
// "settings.json") and the player record (`userdata`, "userdata.json"). The
// records themselves belong to the game; Profile works on them in place.
class Profile {
public:
    static constexpr std::string_view kSettingsFile = "settings.json";
    static constexpr std::string_view kUserDataFile = "userdata.json";
    static constexpr std::string_view kCatalogueFile = "game/info/json/shop.json";

    Profile(Loadsave& loadsave, const plat::Clock& clock, nlohmann::ordered_json& preferences,
            nlohmann::ordered_json& userdata);

    // The default records, fields in the order they are saved; times are now.
    static nlohmann::ordered_json defaultSettings();
    nlohmann::ordered_json defaultUserData() const;

    // Sets `preferences` to the defaults, saves it and returns it.
    nlohmann::ordered_json buildSettings();
    // The stored settings completed from the defaults, or nothing when
    // "settings.json" is missing or is not a decodable record.
    std::optional<nlohmann::ordered_json> loadSettings() const;
    bool saveSettings() const;

    nlohmann::ordered_json buildUserData();
    std::optional<nlohmann::ordered_json> loadUserData() const;
    bool saveUserData() const;

    // Boot: settings first, then the player record. A record that loads is used
    // (completed from the defaults); one that does not is rebuilt and saved, and a
    // damaged file is first kept aside as "<name>.bad".
    void loadOrBuild();

    // Called at the first save of the session that cannot be written at all (a
    // full disk, a read-only folder), so the player can be told once that
    // progress is not being saved.
    std::function<void()> onCannotSave;

private:
    std::optional<nlohmann::ordered_json> loadRecord(std::string_view fileName,
                                                     const nlohmann::ordered_json& defaults) const;
    void keepDamaged(std::string_view fileName) const;
    bool save(const nlohmann::ordered_json& record, std::string_view fileName) const;

    Loadsave& loadsave_;
    const plat::Clock& clock_;
    nlohmann::ordered_json& preferences_;
    nlohmann::ordered_json& userdata_;
    mutable bool toldCannotSave_ = false;
};
