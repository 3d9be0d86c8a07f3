#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/anim/timers.h"
#include "src/menus/screen_module.h"

// The revive offer after a knockout: a diamond price that grows with each offer
// of the run, a 4.5 s countdown, pay to ride on or let it go to end the run.
class ContinueScreen : public ScreenModule {
public:
    static constexpr const char* kAlias = "continue";
    enum class Outcome { Revive, Decline, Short, Quiet };
    static constexpr int kTicks = 150;
    static constexpr double kTickMs = 30;

    explicit ContinueScreen(Game& game) : ScreenModule(game) {}

    // Offers made in this run and the price on screen; the world rebuild zeroes both.
    int64_t view = 0;
    int64_t cash = 0;

    // samePrice true: the offer comes back at its price (after the too-few-diamonds
    // popup); otherwise a new offer is counted first and costs 2 x `view`.
    void buildModule(bool samePrice = false);
    // Back from the not-enough-diamonds popup the offer keeps its price.
    void open(const std::string& origin) override { buildModule(origin == "lessDiamonds"); }
    // The exit alone: the run is left as it stands.
    void hideMenu(const std::string&) override;
    void killModule() override;
    void worldRebuilt() override { view = cash = 0; }
    int ticksLeft() const { return ticksLeft_; }

private:
    void tick();
    bool onPayTouch();
    bool onCloseTouch();
    void stopCountdown();
    void close(Outcome outcome);
    void afterClose(Outcome outcome);

    std::optional<plat::TimerId> countdown_;
    int ticksLeft_ = 0;
    float fullWidth_ = 0;
};
