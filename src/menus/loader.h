#pragma once
#include <memory>
#include <string>

#include "platform/display/shapes.h"
#include "src/menus/screen_module.h"

// The loading screen and the start-up timeline up to the title screen.
class Loader : public ScreenModule {
public:
    static constexpr const char* kAlias = "loader";
    explicit Loader(Game& game) : ScreenModule(game) {}

    void buildModule();
    void open(const std::string&) override { buildModule(); }
    // Voice delay of this build: 500 ms, or 7000 ms on "Android" and "Samsung".
    double voiceDelayMs() const;
    bool finished() const { return finished_; }

private:
    void loadGame();
    void finishLoading();
    bool finished_ = false;
};
