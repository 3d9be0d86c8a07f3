#pragma once
#include <array>
#include <string>

#include "src/menus/screen_module.h"

// "MAKE IT RAIN": two dice set the cash multiplier of the runs; each roll adds
// three minutes to its time. Rolling is free. Its dimmer lets touches through, so
// a prize wheel beneath stays usable.
class DicePopup : public ScreenModule {
public:
    static constexpr const char* kAlias = "multiplier";
    explicit DicePopup(Game& game) : ScreenModule(game) {}

    // origin: "title" or "recap" (rebuilt when the popup closes), or "" (the
    // not-enough-cash popup over the prize wheel: whatever is beneath stays).
    void buildModule(const std::string& origin);
    void open(const std::string& origin) override { buildModule(origin); }
    void hideMenu(const std::string&) override { close(); }

    // The countdown's four digits while the popup is built.
    plat::GroupPtr counter() const;
    // Each die's last face (1 to 6).
    const std::array<int, 2>& faces() const { return faces_; }

    static constexpr int kFaceTimers = 20;       // per die, 100 ms apart
    static constexpr double kResultMs = 2000;    // from the touch to the result
    static constexpr double kRebuildMs = 400;    // from the close to the origin's rebuild
    static constexpr double kRemoveMs = 600;

private:
    void roll();
    void showResult();
    void close();
    void showFace(int die, int face);
    void fade(const char* path, float alpha, double ms, double delay = 0);
    void slideStrip(bool reveal);

    std::string origin_;
    std::array<int, 2> faces_{6, 6};
};
