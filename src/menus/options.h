#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/easing.h"
#include "platform/anim/tweens.h"
#include "platform/anim/timers.h"
#include "platform/display/node.h"
#include "src/menus/screen_module.h"

// The options panel over the title and the pause menu of a run: music and
// sound switches; over the title also the social login and the help page, in
// a run RESUME and QUIT. Built on each opening, removed 400 ms after it closes.
class Options : public ScreenModule {
public:
    // Timings of the panel, in ms.
    static constexpr double kShowDelayMs = 100;
    static constexpr double kMoveMs = 200;
    static constexpr double kButtonCloseDelayMs = 250;  // RESUME / QUIT until the close starts
    static constexpr double kNextStepMs = 300;          // from the close to the next screen
    static constexpr double kRemoveMs = 400;            // from the close to the removal
    static constexpr double kPulseMs = 600;
    static constexpr double kLoginCardDelayMs = 100;
    // A logout the plugin never reports gives the controls back after this long.
    static constexpr double kLogoutTimeoutMs = 5000;

    static constexpr const char* kAlias = "options";
    explicit Options(Game& game);
    ~Options() override;

    // context: "title" or "pause".
    void buildModule(const std::string& context);
    void open(const std::string& context) override { buildModule(context); }
    // Closes the panel as its close button does.
    void hideMenu(const std::string&) override;
    void pulseCTA();
    void stopCTAPulse();

    const std::string& context() const { return context_; }
    // "title", "resume" or "reset" once a control has closed the panel.
    const std::string& nextStep() const { return next_; }

private:
    void showOptionsPanel();
    void hideOptionsPanel();
    bool onSwitchTouch(const std::string& name);
    void onHelpTouch();
    bool onPanelButtonTouch(const std::string& name);
    void onPanelCloseTouch();
    void connectSocial();
    void onSocialSessionEvent(const std::string& phase);
    void setConnected(bool connected);
    void releaseLogoutWait();
    void pulseBeat();

    void buildSwitch(const plat::GroupPtr& main, const std::string& name, const std::string& label, float y,
                     bool on);
    void setSwitch(const std::string& name, bool on, bool animate);

    // One move of a part, its delay counted from the clock now, in the screens' tween group.
    void move(const plat::NodePtr& node, double delay, double ms, plat::Easing easing, const plat::TweenProps& to);
    void track(const std::string& action, const std::string& element);

    std::string context_;
    std::string next_;
    plat::NodePtr previousRoot_;  // what layer_menus filed as grp_main before the panel
    std::optional<plat::TimerId> logoutTimer_;
    std::optional<plat::TimerId> pulseTimer_;
    bool closing_ = false;
};
