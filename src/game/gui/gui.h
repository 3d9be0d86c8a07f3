#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/timers.h"
#include "platform/anim/tweens.h"
#include "platform/display/frame_keep.h"
#include "platform/display/mask.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "src/game/engine/run_numbers.h"
#include "src/game/sheets/sheet_table.h"
#include "src/main/module_calls.h"

class Game;

namespace gui {

using ::ShoeRow;

// The run's flags on one obstacle that the edge markers read and change.
// A null pointer reads as false and ignores writes.
struct ObstacleFlags {
    bool* homing = nullptr;
    bool* markerFlash = nullptr;
    bool* didDrop = nullptr;
};

// What the HUD asks of the run (`engine`). Unset calls are skipped.
struct RunCalls {
    std::function<float()> getPlayerX;
    std::function<plat::NodePtr()> getPlayer;  // the rider's body object (red birds home on its y)
    std::function<plat::GroupPtr()> getObstacles;
    std::function<std::pair<int, int>()> getPowerupData;  // health total, dodge total
    std::function<bool()> getPlayerHasSpecial;
    std::function<void()> setToSpecial;
    std::function<void()> increaseDifficulty;
    std::function<void(float x, float y, const std::string& kind)> addPowerup;
    std::function<plat::GroupPtr()> getSunMoon;
    std::function<void()> pauseEngine;
    std::function<void(const plat::NodePtr& bird)> holdBird;
    // Without it the flags are read from the object's numeric fields of the same names.
    std::function<ObstacleFlags(const plat::Node& obstacle)> obstacleFlags;
};

// The effects (`vfx`) the HUD starts that its tests count; unset ones are skipped.
// The HUD calls the other effects directly.
struct EffectCalls {
    std::function<void(double delay, double time)> flashGameScreen;
    std::function<void(const plat::NodePtr& marker)> flashMarker;
    std::function<void(const plat::NodePtr& wing)> flapWing;
};


} // namespace gui

// The run's HUD (alias `gui`): distance, level-ups and the best distance, the
// run's money, the super meter, hearts and dodges, the combo sign, banners,
// edge markers and the pause button. Built on `layer_gui`; keeps the run's counters.
class Gui {
public:
    explicit Gui(Game& game);
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    gui::RunCalls run;
    gui::EffectCalls vfx;

    // --- build, run start, teardown
    void buildModule();
    void showGUI();
    void killModule();
    void setEngineMain(const plat::GroupPtr& world) { world_ = world; }
    void setVariables(double levelStep, double feetScale, double diamondValue);
    double getFeetScale() const { return feetScale_; }

    // --- distance, money, meter, health
    void setDistance(float x);
    void giveCash(float x, float y);
    void giveDiamond(float x, float y);
    int64_t halfCash(const plat::NodePtr& body, bool dodged = false);
    void increaseSpecial();
    void updateSpecial(double fraction);
    void updateHealth(int healthLeft);
    std::vector<int64_t> getResulsData() const { return {runFeet_, tricksPaid_, runCash_, runDiamonds_}; }
    bool getIsNewRecord() const { return newRecord_; }
    void togglePowerup(const std::string&, bool) {}
    void sparkPowerup(const std::string&) {}
    void toggleSprites(const std::string& mode);

    // --- combo sign, banners, pause
    plat::GroupPtr buildComboDisplay(const plat::GroupPtr& parent = nullptr);
    void updateCombo(const std::vector<std::string>& list);
    void tallyCombo(const std::vector<std::string>& list);
    void showAchievement(const nlohmann::ordered_json& record);
    void showShoes(const ShoeRow& row);
    void showPause();
    void hidePause();
    // What a touch on the shown pause button does (Escape on the desktop): the same tests
    // and the same pause; nothing while the button is away or a dimmer is up.
    void pressPause();
    void forcePause();

    // The edge marker attached to an obstacle (the run hides it when the obstacle leaves play).
    plat::NodePtr markerOf(const plat::Node& obstacle) const;

    // --- pools of the HUD
    plat::NodePtr takeFromPool(const std::string& pool);
    void returnToPool(const plat::NodePtr& obj);
    size_t poolCount(const std::string& pool) const;

    // --- reading the state
    const plat::GroupPtr& root() const { return root_; }
    int level() const { return level_; }
    int64_t best() const { return best_; }
    int64_t runCash() const { return runCash_; }
    int64_t runDiamonds() const { return runDiamonds_; }
    int64_t tricksPaid() const { return tricksPaid_; }
    int64_t runFeet() const { return runFeet_; }
    int nextPowerup() const { return nextPowerup_; }
    bool frameHandlerOn() const;
    bool bannerOnShow() const;

private:
    // build
    void buildHud();
    void buildMeter(const plat::GroupPtr& hud);
    void buildMultiplierDice();
    void buildHealthIcons();
    void buildComboCounter();
    void buildPauseButton();
    void buildBanner();
    void buildHudPools();
    std::shared_ptr<plat::SheetImage> frame(const plat::GroupPtr& parent, const std::string& name,
                                            const std::string& frameName, float x = 0, float y = 0);
    struct Sheet {
        plat::ImageSheetPtr image;
        game::SheetTable table;
    };
    // A picture of a sheet by frame name; nothing (one console line) when the frame is missing.
    std::shared_ptr<plat::SheetImage> frameObject(const Sheet& sheet, const std::string& frameName) const;

    // per frame
    void onHudFrame();
    void updateMarkers(const plat::GroupPtr& obstacles);
    void startIdleAnimation(const plat::NodePtr& obstacle);
    gui::ObstacleFlags flagsOf(plat::Node& obstacle);

    // money
    void refreshCashText();
    void flyToPanel(const plat::NodePtr& obj, float x, float y);
    void popText(const std::shared_ptr<plat::Text>& text, std::optional<plat::TweenId>& pop);
    void burstCash(float x, float y);
    void credit(int64_t amount);
    void useDodgeIcon();
    void blinkOut(const plat::NodePtr& on);
    // The "-$N" of a mugging, as the kit makes a text, from the ones done rising and fading.
    std::shared_ptr<plat::Text> lossText(const std::string& line, float x, float y);

    // combo and banners
    void resetComboSign();
    void hideCombo();
    void hideBanner();
    void setBannerLines(const std::string& first, const std::string& second, float firstScale, float secondScale);
    void slideBannerIn();
    bool bannerBusy() const;
    // Shows a banner (a badge record or a shoe row) once the one on show has gone.
    template <class What>
    void waitForBanner(std::shared_ptr<const What> what);

    // pause
    bool onPauseTouch(const plat::TouchEvent& e);
    void slidePause(const plat::NodePtr& pause, float x, float alpha);

    // effect calls with their stand-ins
    void setTint(const plat::NodePtr& obj, plat::Color c);
    void tintObject(const plat::NodePtr& obj, plat::Color from, plat::Color to, double delay, double time);
    void flashDistance(const plat::NodePtr& text);
    void count(const std::string& type, int64_t amount);
    void placeAfter(const std::shared_ptr<plat::Text>& text, const plat::NodePtr& follower, float gap);
    plat::TweenId tween(const plat::NodePtr& n, double time, double delay, plat::Easing easing, plat::TweenProps to,
                        plat::Callback done = {});
    // A one-shot timer that does nothing once this HUD build is gone.
    plat::TimerId later(double ms, plat::Callback fn);
    std::shared_ptr<plat::Text> text(const std::string& path) const;
    plat::GroupPtr group(const std::string& path) const;

    Game& game_;
    double feetScale_ = run::kFeetScale;
    double levelStep_ = run::kLevelStep;
    int64_t diamondValue_ = 1;
    int meterSize_ = 3;

    int64_t runCash_ = 0;
    int64_t tricksPaid_ = 0;
    int64_t runDiamonds_ = 0;
    int64_t runFeet_ = 0;
    int level_ = 1;
    int64_t best_ = 0;
    bool newRecord_ = false;
    int nextPowerup_ = 80;
    int powerupSpacing_ = 200;

    std::weak_ptr<plat::Group> world_;
    plat::GroupPtr root_;
    plat::GroupPtr cacheG_;
    std::map<std::string, plat::GroupPtr, std::less<>> pools_;
    Sheet sheet_, comboSheet_;
    unsigned generation_ = 0;  // one per build; timers of an older build do nothing

    struct MarkerEntry {
        const plat::Node* key;
        std::weak_ptr<plat::Node> obstacle;
        std::shared_ptr<plat::Node> marker;
    };
    // In the order first seen, with room kept ahead: a new obstacle's marker allocates nothing.
    std::vector<MarkerEntry> markers_;
    std::vector<MarkerEntry>::iterator findMarker(const plat::Node* obstacle);
    size_t markerSweep_ = 0;

    std::optional<plat::TweenId> cashPop_, diamondPop_;
    std::optional<plat::TimerId> comboHide_;  // the sign's pending hide (`transTimer`)
    std::optional<plat::TimerId> countsGone_;  // the count pictures' pending let-go
    std::weak_ptr<plat::Node> curImg_;
    // The combo's count pictures held: a few from the count shown on, the next
    // few decoded on a worker before the count reaches them.
    static constexpr int kComboCountsHeld = 6, kComboCountsAhead = 2;
    std::shared_ptr<plat::FrameKeep> comboKeep_;
    int comboFirstHeld_ = 2;
    void holdComboCounts(int first);
    std::vector<std::weak_ptr<plat::Sprite>> sprites_;  // stays empty: nothing of the HUD pauses
    std::shared_ptr<plat::Sprite> meterIcon_;
    std::vector<std::shared_ptr<plat::Text>> lossTexts_;  // made once, used again by later muggings
    bool bannerShown_ = false;  // from the slide in until the slide out has ended
};
