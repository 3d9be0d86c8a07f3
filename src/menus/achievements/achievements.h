#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/node.h"
#include "src/main/module_calls.h"

class Game;
class UnlockCarousel;

// One entry of the run's unlock list: an earned achievement's record, or the shoe
// row of a crew member whose 50th shoe was just taken.
struct Unlock {
    std::optional<nlohmann::ordered_json> record;  // set for an achievement
    ShoeRow shoe;                                  // used when record is empty
    bool isShoe() const { return !record; }
};

// Lifetime counters of the six feats, the table of achievements they earn, the
// crew unlocked by shoes, and the run's list of everything unlocked in it.
// Counters, badges and shoes live in `userdata`; they reach the file at the next save.
class Achievements : public AchievementsCalls {
public:
    static constexpr const char* kTable = "game/info/json/achievements.json";
    static constexpr int kShoesToUnlock = 50;
    static constexpr int SPARKLE_COUNT = 6;
    // The kinds in goal order, and the medals lowest first.
    static constexpr const char* kKinds[6] = {"bird", "rail", "trick", "distance", "special", "cash"};
    static constexpr const char* kMedals[3] = {"gold", "platinum", "diamond"};
    // A kind's picture name: its own, but the super-mode count goes by what it shows.
    static std::string pictureOf(std::string_view kind) {
        return kind == "special" ? "supers" : std::string(kind);
    }

    explicit Achievements(Game& game);
    ~Achievements() override;
    Achievements(const Achievements&) = delete;
    Achievements& operator=(const Achievements&) = delete;

    // Reads the table into `achData`: every good row in file order.
    void loadData();
    // Counts one event of the kind (the amount is not used) and earns every record
    // the new count reaches, in table order.
    void setAchievement(const std::string& kind, int64_t amount = 1) override;
    // One collected shoe of the row's skater; the 50th unlocks that skater.
    void checkShoes(const ShoeRow& row) override;
    // The ids still to earn, in goal order: medal, then level, then kind.
    std::vector<std::string> getClosestAchievements() override;
    // A copy of the run's unlocks, in unlock order.
    std::vector<Unlock> runUnlocks() const { return runUnlocks_; }
    size_t getDisplayAchievements() override { return runUnlocks_.size(); }
    void clearDisplay() override { runUnlocks_.clear(); }
    // After a run with unlocks: the carousel of them over the achievements screen.
    void buildModule() override;
    // The carousel goes at once (the world is built anew).
    void killModule() override;
    UnlockCarousel& carousel() { return *carousel_; }
    // The last record of `achData` with that id, or nothing.
    const nlohmann::ordered_json* getAchievementById(const std::string& id) const;
    // A new badge group for the record, not inserted anywhere.
    plat::GroupPtr buildBadge(const nlohmann::ordered_json& record, bool sparkles);
    plat::GroupPtr buildBadge(const nlohmann::ordered_json& record) override { return buildBadge(record, false); }

    // Ids earned, in earning order (a damaged list reads as empty).
    std::vector<std::string> earned() const;
    // How many levels of the kind and medal are earned (0 to 3).
    int earnedLevels(const std::string& kind, const std::string& medal) const;

    static std::string badgeId(const std::string& kind, const std::string& medal, int level) {
        return kind + "-" + medal + "-" + std::to_string(level);
    }

private:
    nlohmann::ordered_json& list(const char* key);
    nlohmann::ordered_json& object(const char* key);
    void spinSparkles();

    Game& g_;
    std::vector<Unlock> runUnlocks_;
    std::unique_ptr<UnlockCarousel> carousel_;
    std::weak_ptr<plat::Group> sparkleBadge_;
    bool spinning_ = false;
};

// The game's achievements module, or nothing while a stand-in holds its place.
Achievements* achievementsOf(Game& game);

// Parses the achievements table: every row that has an id, a known kind and medal
// and a whole limit, in file order; rows with an empty name are dropped quietly.
// A file that does not decode as a whole keeps the complete rows before the damage.
// Each bad row, and a damaged file, gives one line to log.
nlohmann::ordered_json parseAchievementTable(const std::string& text,
                                             const std::function<void(const std::string&)>& log);
