#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/node.h"
#include "src/menus/screen_module.h"

// The LOGIN BONUS screen over the title: six day tiles of a streak, the day
// reached paid while the screen is built, COLLECT REWARD handing the title back.
class LoginBonus : public ScreenModule {
public:
    static constexpr const char* kAlias = "login";
    explicit LoginBonus(Game& game) : ScreenModule(game) {}

    struct Reward {
        int64_t diamonds;
        int64_t cash;
        const char* board;  // gear that comes with the day, or nullptr
    };
    static constexpr int kDays = 6;
    static constexpr std::array<Reward, kDays> kRewards{{
        {0, 250, nullptr},
        {0, 500, nullptr},
        {0, 1000, nullptr},
        {25, 2000, nullptr},
        {50, 4000, nullptr},
        {50, 8000, "board07"},
    }};

    // Builds the screen for the saved `loginStreak`, pays that day and shows it.
    void buildModule();
    void open(const std::string&) override { buildModule(); }
    void hideMenu(const std::string&) override { close(); }

    static constexpr double kCloseMs = 1300;   // from COLLECT REWARD to the close
    static constexpr double kRemoveMs = 400;   // from the close to the removal
    static constexpr float kPanelDrop = 768;   // the panel starts this far below its place

private:
    void addTile(const plat::GroupPtr& parent, int day, int streak);
    void credit(int day);
    void show(int streak);
    void onCollect();
    void close();

    plat::GroupPtr current_;  // the tile of the day paid, if any
    std::vector<plat::NodePtr> sparkles_;
};
