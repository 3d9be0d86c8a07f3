#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/anim/tweens.h"
#include "src/menus/screen_module.h"

// The card that covers the world's rebuild between two runs: a billboard
// picture, "LOADING..." and a bar. The pictures take turns, one per showing.
class Billboard : public ScreenModule {
public:
    static constexpr const char* kAlias = "billboard";
    static constexpr int kPictures = 21;

    explicit Billboard(Game& game) : ScreenModule(game) {}

    void buildModule();
    void open(const std::string&) override { buildModule(); }
    // Closes the card; nothing when none is up or it is already closing.
    void hideMenu(const std::string& next = "") override;

    // The number of the next picture (0 only while the sweepstakes are on).
    int pictureNumber() const { return picture_; }
    // "images/billboards/billboardNN.png".
    static std::string picturePath(int number);
    bool closing() const { return closing_; }

private:
    int picture_ = 0;
    bool closing_ = false;
    std::optional<plat::TweenId> grow_;
};
