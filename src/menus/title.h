#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/node.h"
#include "platform/anim/tweens.h"
#include "platform/display/text.h"
#include "src/menus/screen_module.h"

// The home screen between runs: best distance, balances, the multiplier state,
// PLAY and the buttons to the other screens. Built each time it opens.
class Title : public ScreenModule {
public:
    // Links PLAY to the run's intro when the run is loaded.
    explicit Title(Game& game);

    void buildModule();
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
    uint64_t buildId_ = 0;
};

// Pieces the title and the recap share.
namespace menu_parts {

// "2.3" for a multiplier of 2.3: the value rounded to tenths (never through
// binary fractions, which would print 2.2999...).
std::string tenthsText(double value);
// The multiplier as "<value> x".
std::string multiplierLabel(double curMulti);

// Balance plate "images/title/btn-cashdiamond.png" with `cash` and `diamonds`
// groups, each holding its `txt_value`.
plat::GroupPtr buildBalances(Game& game, const plat::GroupPtr& parent, float x, float y);
void writeBalances(Game& game, const plat::GroupPtr& plate);

// A right-column button: background, icon "images/title/icon-<id>.png" and label.
// CASINO's background is the animated strip.
plat::GroupPtr buildColumnButton(Game& game, const plat::GroupPtr& parent, const std::string& id,
                                 const std::string& label, float x, float y);

// The countdown: "images/title/bg-counter.png", four digits and a colon.
plat::GroupPtr buildCounter(Game& game, const plat::GroupPtr& parent, float x, float y);

// Tweens the object between two states for ever, while it stays on screen.
void pingPong(Game& game, const std::weak_ptr<plat::Node>& node, const plat::TweenProps& there,
              const plat::TweenProps& back, double ms);

// The stored social profile names a player: an `id` that is a non-empty text or a number.
bool socialConnected(const nlohmann::ordered_json& profile);

// True while the object hangs in the app's display tree.
bool onScreen(Game& game, const plat::NodePtr& node);

} // namespace menu_parts
