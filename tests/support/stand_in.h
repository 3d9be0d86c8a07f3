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

} // namespace test
