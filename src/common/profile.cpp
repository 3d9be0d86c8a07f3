/*
 * Turns the two saved files into complete in-memory records and writes them back. A load reads the
 * file, rejects what is not an object, repairs the rest against freshly built defaults and, for
 * the player record, checks the equipped ids against the catalogue. Loading returns a new record
 * without touching the game's own; loadOrBuild and the build methods assign those. Both save
 * methods share one path, which reports a file that cannot be opened at most once.
 */
#include "src/common/profile.h"

#include <string>

#include "src/common/gear_ids.h"
#include "src/common/record.h"

using nlohmann::ordered_json;

namespace {

std::string joined(const std::vector<std::string>& paths) {
    std::string text;
    for (const auto& p : paths) {
        if (!text.empty()) text += ", ";
        text += p;
    }
    return text;
}

} // namespace

// All four arguments are held by reference, so they must outlive this object.
Profile::Profile(Loadsave& loadsave, const plat::Clock& clock, ordered_json& preferences, ordered_json& userdata)
    : loadsave_(loadsave), clock_(clock), preferences_(preferences), userdata_(userdata) {}

ordered_json Profile::defaultSettings() {
    ordered_json s = ordered_json::object();
    s["volumeMusic"] = 1;
    s["volumeSFX"] = 1;
    return s;
}

ordered_json Profile::defaultUserData() const {
    const int64_t now = clock_.epochSeconds();

    ordered_json tutorials = ordered_json::object();
    for (const char* key : {"main", "shop", "casino", "achievements", "multiplier", "leaderboard", "damage", "dodge"})
        tutorials[key] = false;
    for (const char* key : {"ingame-tricks", "ingame-powerups", "ingame-diamonds", "ingame-shoes", "ingame-combo"})
        tutorials[key] = true;

    // The starting ids also stand in the equipped fields and in viewedInShop below; the three
    // places have to agree.
    ordered_json shop = ordered_json::object();
    shop["skater"] = "skater01";
    shop["board"] = "board06";
    shop["pants"] = "pants07";
    shop["shirt"] = "shirt02";

    ordered_json shoes = ordered_json::object();
    // The fixed 0 in the key suits one-digit numbers: 1 to 9 give skater01 to skater09.
    for (int i = 1; i <= 9; ++i) shoes["skater0" + std::to_string(i)] = 0;

    ordered_json stats = ordered_json::object();
    for (const char* key : {"bird", "rail", "trick", "distance", "special", "cash", "gear"}) stats[key] = 0;

    ordered_json tracking = ordered_json::object();
    tracking["totalRuns"] = 0;
    tracking["superModesInRun"] = 0;
    tracking["timeAtStart"] = now;
    tracking["sawTovanShoes"] = 0;

    // These values also set the types that repair enforces: a stored text under cash becomes 0.
    // For badges it checks that the value is an array, not what the array holds.
    ordered_json u = ordered_json::object();
    u["cash"] = 0;
    u["diamonds"] = 0;
    u["bestRun"] = 0;
    u["bestCash"] = 0;
    u["tutorials"] = std::move(tutorials);
    u["totalSpins"] = 0;
    u["nextFreeSpin"] = now;
    u["rollCountdown"] = 0;
    u["curMulti"] = 0;
    u["sessions"] = 0;
    u["lastLogin"] = now;
    u["loginStreak"] = 0;
    u["lastAdWatched"] = now;
    u["ratedApp"] = false;
    u["earnedLoginBonus"] = false;
    u["enteredSweepstakes"] = false;
    u["skater"] = "skater01";
    u["shirt"] = "shirt02";
    u["pants"] = "pants07";
    u["board"] = "board06";
    u["shop"] = std::move(shop);
    u["viewedInShop"] = "skater01,board06,pants07,shirt02";
    u["shoes"] = std::move(shoes);
    u["stats"] = std::move(stats);
    u["tracking"] = std::move(tracking);
    u["badges"] = ordered_json::array();
    return u;
}

ordered_json Profile::buildSettings() {
    preferences_ = defaultSettings();
    // The result is not checked: the defaults stay in use even if they cannot be written.
    saveSettings();
    return preferences_;
}

std::optional<ordered_json> Profile::loadSettings() const { return loadRecord(kSettingsFile, defaultSettings()); }

bool Profile::saveSettings() const { return save(preferences_, kSettingsFile); }

ordered_json Profile::buildUserData() {
    userdata_ = defaultUserData();
    saveUserData();
    return userdata_;
}

std::optional<ordered_json> Profile::loadUserData() const {
    auto user = loadRecord(kUserDataFile, defaultUserData());
    if (!user) return user;
    // The equipped ids name pictures: one the shop's catalogue does not list is never used.
    const auto catalogue = loadsave_.loadTable(kCatalogueFile, plat::Dir::Resource);
    // Runs after the repair, so the equipped fields exist and hold strings. Without a catalogue a
    // null JSON value is passed.
    gear::checkEquipped(*user, catalogue ? *catalogue : ordered_json(),
                        [this](const std::string& line) { loadsave_.storage().log(line); });
    return user;
}

bool Profile::saveUserData() const { return save(userdata_, kUserDataFile); }

bool Profile::save(const ordered_json& record, std::string_view fileName) const {
    const SaveResult result = loadsave_.saveTable(record, fileName);
    // Other failures just return false. The flag is set before the call, so a callback that saves
    // again does not call itself. It is set even with no callback assigned, so assign onCannotSave
    // before loadOrBuild, which may already save.
    if (result == SaveResult::CannotOpen && !toldCannotSave_) {
        toldCannotSave_ = true;
        if (onCannotSave) onCannotSave();
    }
    return result == SaveResult::Written;
}

void Profile::loadOrBuild() {
    if (auto settings = loadSettings()) {
        preferences_ = std::move(*settings);
    } else {
        // Must come before the rebuild, which saves the defaults under this same file name.
        keepDamaged(kSettingsFile);
        buildSettings();
    }
    if (auto user = loadUserData()) {
        userdata_ = std::move(*user);
    } else {
        keepDamaged(kUserDataFile);
        buildUserData();
    }
}

std::optional<ordered_json> Profile::loadRecord(std::string_view fileName, const ordered_json& defaults) const {
    auto table = loadsave_.loadTable(fileName);
    if (!table) return std::nullopt;
    // A file can decode to an array or a number; returning nothing makes loadOrBuild set it aside
    // and rebuild.
    if (!table->is_object()) {
        loadsave_.storage().log(std::string(fileName) + ": holds no record");
        return std::nullopt;
    }
    // Older files lack fields the game has gained since; hand-edited ones may
    // hold a text where a number belongs. Either way later code sees the defaults.
    const rec::RepairReport report = rec::repair(*table, defaults);
    if (!report.empty()) {
        std::string line = std::string(fileName) + ":";
        if (!report.added.empty()) line += " added missing " + joined(report.added) + ";";
        if (!report.reset.empty()) line += " reset wrongly typed " + joined(report.reset) + ";";
        if (!report.clamped.empty()) line += " clamped out-of-range " + joined(report.clamped) + ";";
        // Each part ends in a semicolon and at least one is present here, so this cuts the last:
        // userdata.json: added missing stats.bird; reset wrongly typed cash.
        line.pop_back();
        loadsave_.storage().log(line);
    }
    return table;
}

void Profile::keepDamaged(std::string_view fileName) const {
    // A missing file is a first launch; anything else there is kept for a look.
    if (loadsave_.hasFile(fileName)) loadsave_.keepAside(fileName);
}
