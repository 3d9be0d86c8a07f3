#pragma once
#include <cstdint>
#include <optional>

#include "platform/anim/timers.h"
#include "src/menus/screen_module.h"

// The revive offer after a knockout: a diamond price that grows with each offer
// of the run, a 4.5 s countdown, pay to ride on or let it go to end the run.
class ContinueScreen : public ScreenModule {
public:
    enum class Outcome { Revive, Decline, Short };
    static constexpr int kTicks = 150;
    static constexpr double kTickMs = 30;

    // Links the revive and the decline to the run when the run is loaded.
    explicit ContinueScreen(Game& game);

    // Offers made in this run and the price on screen; the world rebuild zeroes both.
    int64_t view = 0;
    int64_t cash = 0;

    // samePrice true: the offer comes back at its price (after the too-few-diamonds
    // popup); otherwise a new offer is counted first and costs 2 x `view`.
    void buildModule(bool samePrice = false);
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
    uint64_t buildId_ = 0;
};
