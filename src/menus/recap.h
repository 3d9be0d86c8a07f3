#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "src/menus/screen_module.h"

// The hub after a run: the run's distance, cash and diamonds, the new-record
// mark, balances and the way on: next run, title or another screen, each of
// which comes back by building the recap again.
class Recap : public ScreenModule {
public:
    static constexpr const char* kAlias = "recap";
    static constexpr double kLockMs = 1600;

    explicit Recap(Game& game) : ScreenModule(game) {}

    void buildModule();
    void open(const std::string&) override { buildModule(); }
    // The exit, then the screen of the last button (none for `next` "").
    void hideMenu(const std::string& next = "") override;
    plat::GroupPtr getCounter() const;
    // Releases the lock and applies the rating rule.
    void enableInput();

    // The rating prompt's rule for a run count: after runs 10, 20, 40, 50, 70...
    static bool promptAfterRun(int64_t totalRuns, bool ratedApp);
    // "<1000", "1000-2000", ...: the bucket label of an amount.
    static std::string bucket(int64_t value, int64_t size);

    // The choice of the last button: "play", "title", "roll", "gear", ...
    const std::string& choice() const { return choice_; }

private:
    std::array<int64_t, 4> results() const;
    void buildScreen(const std::array<int64_t, 4>& r, bool newRecord);
    void entrance(bool newRecord);
    void reportRun(const std::array<int64_t, 4>& r);
    bool onButtonTouch(const std::string& id);
    void exit();
    void openChoice();

    std::string choice_;
};
