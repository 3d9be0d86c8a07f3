#pragma once
// A game booted past the loading screen's module load, with the shipped table or
// one a test writes into `achData`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/main/game.h"
#include "src/menus/achievements/achievements.h"
#include "tests/support/harness.h"

namespace achtest {

using Json = nlohmann::ordered_json;

inline Json row(const std::string& kind, const std::string& medal, int level, int64_t limit,
                const std::string& type = "") {
    return {{"id", Achievements::badgeId(kind, medal, level)}, {"name", kind + " " + medal},
            {"type", type.empty() ? kind : type},           {"medal", medal},
            {"limit", limit},                                {"rewardLine", kind + "s"}};
}

inline std::vector<std::string> ids(const std::vector<Unlock>& unlocks) {
    std::vector<std::string> out;
    for (const auto& u : unlocks) out.push_back(u.isShoe() ? "shoe:" + u.shoe.skater : u.record->value("id", ""));
    return out;
}

inline std::vector<std::string> strings(const Json& list) {
    std::vector<std::string> out;
    if (list.is_array())
        for (const auto& v : list) out.push_back(v.is_string() ? v.get<std::string>() : v.dump());
    return out;
}

class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override { h.runMs(2600); }  // modules and tables load at 2.5 s
    Game& g() { return h.game(); }
    Achievements& ach() { return *achievementsOf(h.game()); }
    Json& ud() { return h.game().userdata; }
    test::Harness h;
};

} // namespace achtest
