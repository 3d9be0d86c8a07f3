#pragma once
#include <string>

#include "src/menus/screen_module.h"

// The not-enough-funds popups: one family, told apart by what they say, where
// the panel sits and which buttons they carry.
class FundsPopup : public ScreenModule {
public:
    struct Look {
        const char* title;
        const char* message;
        float panelY;
        bool withButtons;  // PLAY and MAKE IT RAIN!
    };
    FundsPopup(Game& game, Look look) : ScreenModule(game), look_(look) {}

    // origin: who opened it ("continue" for the revive offer), kept for the close.
    void buildModule(const std::string& origin);
    void open(const std::string& origin) override { buildModule(origin); }
    // The close button's way out.
    void hideMenu(const std::string&) override { close(Choice::None); }

    const std::string& origin() const { return origin_; }

    static constexpr double kButtonDelayMs = 250;  // from a button's tap to the close
    static constexpr double kNextMs = 300;         // from the close to the next screen
    static constexpr double kRemoveMs = 400;       // from the close to the removal

protected:
    enum class Choice { None, Roll, Play };
    // What follows the close, 300 ms after it began.
    virtual void next(Choice choice) = 0;

private:
    void onButton(Choice choice);
    void close(Choice choice);

    Look look_;
    std::string origin_;
};

// "OH SNAP!": a paid spin of the prize wheel without the cash for it.
class LessMoney : public FundsPopup {
public:
    static constexpr const char* kAlias = "lessMoney";
    explicit LessMoney(Game& game);

private:
    void next(Choice choice) override;
};

// "OH SNAP": a revive offer priced above the diamonds there are.
class LessDiamonds : public FundsPopup {
public:
    static constexpr const char* kAlias = "lessDiamonds";
    explicit LessDiamonds(Game& game);

private:
    void next(Choice choice) override;
};
