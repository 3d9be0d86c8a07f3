#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/main/game.h"
#include "src/main/screen.h"

namespace test {

// A screen that records how it was opened and closed, put over an alias in
// place of the real one (or of one this build does not have yet).
class StandInScreen : public Screen {
public:
    void open(const std::string& origin) override {
        origins.push_back(origin);
        built = staysOpen;
        if (onOpen) onOpen(origin);
    }
    void hideMenu(const std::string& next) override {
        closes.push_back(next);
        built = false;
    }
    void killModule() override { built = false; }
    bool isBuilt() const override { return built; }

    std::vector<std::string> origins;  // one per opening
    std::vector<std::string> closes;   // the `next` of each hideMenu
    bool staysOpen = false;            // reads as on screen once opened
    bool built = false;
    std::function<void(const std::string&)> onOpen;
};

// Puts a stand-in over the alias; the game's router owns it.
inline StandInScreen& standIn(Game& game, const std::string& alias,
                              std::function<void(const std::string&)> onOpen = {}) {
    auto s = std::make_unique<StandInScreen>();
    s->onOpen = std::move(onOpen);
    auto& ref = *s;
    game.screens.standIn(alias, std::move(s));
    return ref;
}

// Recording stand-ins for the modules others call. Each installs itself once per
// game; asking again hands back the one installed.
template <class T, class Base>
T& installOnce(std::unique_ptr<Base>& slot) {
    if (auto* have = dynamic_cast<T*>(slot.get())) return *have;
    auto made = std::make_unique<T>();
    auto& ref = *made;
    slot = std::move(made);
    return ref;
}

struct Achievements : AchievementsCalls {
    std::function<void(const std::string&, int64_t)> onSet;
    std::function<void(const ShoeRow&)> onShoes;
    std::function<std::vector<std::string>()> closest;
    std::function<plat::GroupPtr(const nlohmann::ordered_json&)> badge;
    size_t unlocks = 0;
    int carousels = 0;

    void setAchievement(const std::string& type, int64_t amount) override {
        if (onSet) onSet(type, amount);
    }
    void checkShoes(const ShoeRow& row) override {
        if (onShoes) onShoes(row);
    }
    std::vector<std::string> getClosestAchievements() override { return closest ? closest() : std::vector<std::string>{}; }
    plat::GroupPtr buildBadge(const nlohmann::ordered_json& record) override { return badge ? badge(record) : nullptr; }
    size_t getDisplayAchievements() override { return unlocks; }
    void buildModule() override { ++carousels; }
};
inline Achievements& achievements(Game& game) { return installOnce<Achievements>(game.achievements); }

struct Tutorials : TutorialsCalls {
    std::vector<std::string> pages;
    using TutorialsCalls::buildModule;  // the "shoes" call lands here too
    void buildModule(const std::string& page) override { pages.push_back(page); }
};
inline Tutorials& tutorials(Game& game) { return installOnce<Tutorials>(game.tutorials); }

struct Leaderboard : LeaderboardCalls {
    std::vector<int64_t> sent;
    void highScoreUpadate(int64_t best) override { sent.push_back(best); }
};
inline Leaderboard& leaderboard(Game& game) { return installOnce<Leaderboard>(game.leaderboard); }

} // namespace test
