#pragma once
#include <string>
#include <vector>

#include "platform/anim/timers.h"
#include "platform/display/node.h"
#include "platform/widgets/swipe.h"
#include "src/menus/screen_module.h"

// The first-launch introduction: five pages swiped through while the star explains
// the game in a speech bubble; GET STARTED (or a swipe on past the last page)
// hands the title back.
class Slides : public ScreenModule {
public:
    static constexpr const char* kAlias = "slides";
    explicit Slides(Game& game) : ScreenModule(game) {}

    void buildModule();
    void open(const std::string&) override { buildModule(); }
    void hideMenu(const std::string&) override { close(); }

    int page() const { return page_; }

    static constexpr int kPages = 5;
    static constexpr float kPageWidth = 1366;
    static constexpr float kDrop = 768;          // the screen starts this far below its place
    static constexpr float kSwipeMin = 50;       // a shorter move turns no page
    static constexpr double kInputAtMs = 300;    // swipes count from then on
    static constexpr double kChangeMs = 400;     // a page change locks the input this long
    static constexpr double kRemoveMs = 400;     // from the close to the removal
    static constexpr int kBills = 60;

    // The two lines the star says on each page.
    static const char* caption(int page);

private:
    void onSwipe(const plat::SwipeEvent& ev);
    void changePage(int step);
    void holdPages();
    void startComboDemo();
    void stopComboDemo();
    void buildBills(const plat::GroupPtr& page5);
    void fallBills(bool on);
    void pulseGetStarted();
    void close();

    int page_ = 1;
    plat::SwipePtr swipe_;
    std::vector<plat::TimerId> demoTimers_;
    plat::GroupPtr combo_;  // the demo's sign while page 4 shows it
    plat::GroupPtr bills_;
    std::vector<float> spins_;  // degrees per frame, one per bill
    bool billsFalling_ = false;
    bool closing_ = false;
};
