#pragma once
#include <optional>
#include <string>
#include <vector>

#include "src/menus/casino/prize_table.h"
#include "src/menus/screen_module.h"

// CASINO: the prize wheel. One free spin a day, any other for cash; a spin lands
// on a prize the player can still win, pays it and shows it in the win popup.
class CasinoScreen : public ScreenModule {
public:
    static constexpr const char* kAlias = "casino";
    explicit CasinoScreen(Game& game) : ScreenModule(game) {}

    // origin: "title", "recap" or "shop", where the back button leads.
    void buildModule(const std::string& origin);
    void open(const std::string& origin) override { buildModule(origin); }
    // The exit; "play" leaves straight into a run.
    void hideMenu(const std::string& mode) override;

    bool getCasino() const { return isBuilt(); }
    void showDebugOutput();

    // What the screen stands at, for its tests.
    const std::vector<wheel::Prize>& wedges() const { return wedges_; }
    std::optional<int> wonWedge() const { return won_; }
    double wheelRotation() const;
    bool spinLocked() const { return spinLock_; }
    bool freeLook() const { return freeLook_; }

    static constexpr int kDebugTaps = 12;
    static constexpr int64_t kFreeSpinEvery = 86400;
    static constexpr double kSpinMs = 7500;       // the four tweens
    static constexpr double kPayMs = 1000;        // from the wheel at rest to the popup
    static constexpr double kNextScreenMs = 450;  // from the close to the next screen
    static constexpr double kRemoveMs = 500;

private:
    void buildCasinoScreen();
    void buildWheel();
    void buildWinPopup();
    void showCasinoScreen();
    void updateFreeSpinCountdown();
    void showFacingWedges();
    void setFreeLook(bool free);
    void onSpinTouch();
    bool spinWheel();
    void runStep(size_t step, std::vector<wheel::Step> steps);
    void onSpinComplete();
    void showWinPopup();
    void closeWinPopup();
    void onPrizeEquipTouch();
    void onPrizeShareTouch();
    void onBackTouch();
    void startPulse();
    void pulseStep(bool grow);
    void stopPulse();
    void updateBank();
    int64_t secondsToFreeSpin();

    std::string origin_;
    std::vector<wheel::Prize> wedges_;
    std::optional<int> won_;
    bool spinLock_ = true;
    bool freeSpin_ = false;
    bool freeLook_ = false;
    bool pulsing_ = false;
    bool popupClosing_ = true;
    bool leaving_ = false;
    bool closing_ = false;
    bool lookShown_ = false;
    int debugTaps_ = 0;
};
