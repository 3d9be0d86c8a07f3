#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/node.h"
#include "platform/anim/tweens.h"
#include "platform/display/text.h"
#include "src/menus/hub_parts.h"
#include "src/menus/screen_module.h"

// The home screen between runs: best distance, balances, the multiplier state,
// PLAY and the buttons to the other screens. Built each time it opens.
class Title : public ScreenModule {
public:
    static constexpr const char* kAlias = "title";
    explicit Title(Game& game) : ScreenModule(game) {}

    void buildModule();
    void open(const std::string&) override { buildModule(); }
    // The exit; it opens nothing.
    void hideMenu(const std::string& next) override;
    // Lifts the lock, runs the first-launch and daily-login checks, saves.
    void enableInput();
    void toggleInputPause(bool locked) { inputLock = locked; }
    void updateCashDisplay();
    // The countdown group while the screen exists, else nullptr.
    plat::GroupPtr getCounter() const;
    // The screen the outro opens ("play", "roll", "gear", ...), empty before a press.
    const std::string& destination() const { return destination_; }

private:
    void showTitleScreen();
    bool onTitleButtonTouch(const std::string& id);
    void hideTitleScreen();
    void openDestination();
    void pulseRollButton();

    std::string destination_;
};
