/*
 * Counts feats and shoes in the game's userdata and turns counts that reach a limit into badges or
 * unlocked skaters. Each event raises its counter, compares it with the loaded table or the shoe
 * goal, and adds what was earned both to userdata and to the run's unlock list, which the carousel
 * later shows. The gui is told when there is one. loadData has to run with loadsave in place
 * before any badge can be earned; counting works without it.
 */
#include "src/menus/achievements/achievements.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/storage/regular_file.h"
#include "src/common/loadsave.h"
#include "src/common/record.h"
#include "src/common/text_utils.h"
#include "src/game/gui/gui.h"
#include "src/main/game.h"
#include "src/menus/achievements/unlock_carousel.h"

using Json = nlohmann::ordered_json;

namespace {

constexpr std::uintmax_t kMaxTableBytes = 1u << 20;

// Compared as text: a Json built from id for each comparison would allocate on every frame that counts.
bool contains(const Json& list, std::string_view id) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Json& v) { return v.is_string() && v.get_ref<const std::string&>() == id; });
}

// The view points into the record, so it must not outlive it or a change to that text. A missing
// or non-text field reads as empty.
std::string_view textAt(const Json& rec, std::string_view key) {
    const Json* v = rec::find(rec, key);
    return v && v->is_string() ? std::string_view(v->get_ref<const std::string&>()) : std::string_view();
}

} // namespace

Achievements::Achievements(Game& game) : g_(game), carousel_(std::make_unique<UnlockCarousel>(game)) {}

Achievements* achievementsOf(Game& game) { return dynamic_cast<Achievements*>(game.achievements.get()); }

Achievements::~Achievements() {
    if (spinning_) g_.app.enterFrame().remove("achievements.sparkles");
}

// achData becomes an empty list first, so every failure leaves something the other methods can
// walk. The initial reason stands when there is no loadsave or the path does not resolve.
void Achievements::loadData() {
    auto log = [this](const std::string& line) { g_.log(LogLevel::Warning, "achievements: " + std::string(kTable) + ": " + line); };
    g_.achData = Json::array();
    std::string why = "is missing";
    std::optional<std::string> text;
    if (g_.loadsave)
        if (auto path = g_.loadsave->storage().resolve(kTable, plat::Dir::Resource))
            text = plat::readRegularFileQuietly(*path, kMaxTableBytes, why);
    if (!text) {
        log(why + "; no achievements can be earned");
        return;
    }
    g_.achData = parseAchievementTable(*text, log);
}

// Indexing a missing key creates a null, which is replaced quietly; a value of another type is
// logged and lost. The reference is short-lived: ordered_json keeps its members in a vector, so
// adding another key to userdata can move this one.
Json& Achievements::object(const char* key) {
    auto& ud = g_.userdata;
    if (!ud.is_object()) ud = Json::object();
    auto& v = ud[key];
    if (!v.is_object()) {
        if (!v.is_null()) g_.log(LogLevel::Warning, std::string("achievements: userdata \"") + key + "\" is not a record; counting from 0");
        v = Json::object();
    }
    return v;
}

Json& Achievements::list(const char* key) {
    auto& ud = g_.userdata;
    if (!ud.is_object()) ud = Json::object();
    auto& v = ud[key];
    if (!v.is_array()) {
        if (!v.is_null()) g_.log(LogLevel::Warning, std::string("achievements: userdata \"") + key + "\" is not a list; starting a new one");
        v = Json::array();
    }
    return v;
}

void Achievements::setAchievement(const std::string& kind, int64_t) {
    const std::string k = util::lower(kind);
    auto& stats = object("stats");
    const int64_t count = rec::clampWhole(rec::getInt(stats, k, 0) + 1);
    // Stored before list is called, since that may add a key and leave stats dangling.
    stats[k] = count;
    auto& badges = list("badges");
    if (!g_.achData.is_array()) return;
    for (const auto& r : g_.achData) {
        if (!r.is_object() || util::lower(textAt(r, "type")) != k) continue;
        const std::string_view id = textAt(r, "id");
        // Takes every limit at or below the count, not just an equal one: at count 10, limits 5
        // and 10 qualify and 25 does not. The badge check keeps an id from being earned twice, and
        // a row added to the table later is caught up at the next event of its kind.
        if (rec::getInt(r, "limit", rec::kMaxWhole) > count || contains(badges, id)) continue;
        badges.push_back(std::string(id));
        if (g_.gui) g_.gui->showAchievement(r);
        // The record is copied, so the run's list survives a reload of the table.
        runUnlocks_.push_back(Unlock{r, {}});
    }
}

void Achievements::checkShoes(const ShoeRow& row) {
    auto& shoes = object("shoes");
    const int64_t count = rec::clampWhole(rec::getInt(shoes, row.skater, 0) + 1);
    shoes[row.skater] = count;
    // Equality makes the unlock happen once: the 50th shoe triggers it, the 51st does not.
    if (count == kShoesToUnlock) {
        runUnlocks_.push_back(Unlock{std::nullopt, row});
        auto& shop = object("shop");
        std::string owned = rec::getString(shop, "skater", "");
        // A skater bought in the shop before the 50th shoe stays listed once.
        bool has = false;
        // Compares whole comma-separated pieces, so a name inside a longer one is no match. For
        // "ab,cd" the pieces start at 0 and 3, and at becomes 6, past the size of 5, which ends
        // the loop.
        for (size_t at = 0; at <= owned.size();) {
            const size_t end = std::min(owned.find(',', at), owned.size());
            has = has || owned.compare(at, end - at, row.skater) == 0;
            at = end + 1;
        }
        if (!has) shop["skater"] = owned.empty() ? row.skater : owned + "," + row.skater;
    }
    if (g_.gui) g_.gui->showShoes({row.color, row.skater, row.name});
}

void Achievements::buildModule() { carousel_->buildModule(runUnlocks_); }

void Achievements::killModule() { carousel_->killModule(); }

// Builds the ids from the constants, not from the table: 3 medals, 3 levels and 6 kinds give 54
// with nothing earned, starting with bird-gold-1 and rail-gold-1.
std::vector<std::string> Achievements::getClosestAchievements() {
    const auto have = earned();
    std::vector<std::string> open;
    for (const char* medal : kMedals)
        for (int level = 1; level <= 3; ++level)
            for (const char* kind : kKinds) {
                auto id = badgeId(kind, medal, level);
                if (std::find(have.begin(), have.end(), id) == have.end()) open.push_back(std::move(id));
            }
    return open;
}

// The walk does not stop at a match, so the last duplicate wins. The pointer leads into achData
// and is invalid once that is reloaded.
const Json* Achievements::getAchievementById(const std::string& id) const {
    const Json* found = nullptr;
    if (g_.achData.is_array())
        for (const auto& r : g_.achData)
            if (r.is_object() && rec::getString(r, "id", "") == id) found = &r;
    return found;
}

// Reads through find, so unlike list it neither creates nor repairs the badges entry; entries that
// are not text are skipped.
std::vector<std::string> Achievements::earned() const {
    std::vector<std::string> ids;
    if (const auto* b = rec::find(g_.userdata, "badges"); b && b->is_array())
        for (const auto& v : *b)
            if (v.is_string()) ids.push_back(v.get<std::string>());
    return ids;
}

int Achievements::earnedLevels(const std::string& kind, const std::string& medal) const {
    const auto have = earned();
    int n = 0;
    // Each level found adds 1, so levels 1 and 3 without 2 give 2: a count, not the highest level.
    for (int level = 1; level <= 3; ++level)
        n += std::find(have.begin(), have.end(), badgeId(kind, medal, level)) != have.end();
    return n;
}
