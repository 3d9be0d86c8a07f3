#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/menus/achievements/achievements.h"
#include "src/menus/screen_module.h"

// What a run unlocked, one entry at a time, over the achievements screen it opens
// beneath itself: each earned badge, and each crew member won by shoes in their
// super pose. Leaving the last entry hands the screen beneath to the player.
class UnlockCarousel : public ScreenModule {
public:
    enum class Action { Exit, Next, Prev };
    // Units off stage the parts start from, and where the arrows and close rest.
    // Close slides further than the arrows: from its corner 300 would leave it in
    // sight on a wide screen.
    static constexpr float kPanelDrop = 200, kSlideOut = 300, kCloseSlideOut = 420;
    static constexpr float kArrowX = 440, kCloseX = 330, kCloseY = -250;

    explicit UnlockCarousel(Game& game) : ScreenModule(game) {}

    // Shows the entries in the order they came; nothing but the screen beneath
    // when the list is empty.
    void buildModule(std::vector<Unlock> entries);
    void open(const std::string&) override;

    // Position of the entry on show, from 1; past the last once it has closed.
    size_t carouselIndex() const { return index_; }
    size_t entries() const { return entries_.size(); }
    bool closed() const { return index_ > entries_.size(); }
    const nlohmann::ordered_json& shareSubject() const { return shareSubject_; }

private:
    void showEntry();
    void showCharacter(const ShoeRow& row, const plat::GroupPtr& panel);
    void showBadge(const nlohmann::ordered_json& record, const plat::GroupPtr& panel);
    void leave(Action action);
    void closeCarousel();
    void onArrow(const char* name, Action action);
    void onShare();
    void track(const std::string& section, const std::string& action, const std::string& element);

    std::vector<Unlock> entries_;
    size_t index_ = 0;
    nlohmann::ordered_json shareSubject_;
};
