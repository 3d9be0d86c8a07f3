#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "src/menus/screen_module.h"

namespace plat {
class ScrollView;
}

// The badge collection: the six kinds by the three medals on a sideways grid, each
// cell at its highest earned level with its stars or a padlock, and a detail
// overlay for the tapped cell. Back leads to the title or the recap.
class BadgesScreen : public ScreenModule {
public:
    static constexpr const char* kAlias = "badges";
    static constexpr float kColumnGap = 220, kRowGap = 210;
    static constexpr float kFirstColumnX = -420, kFirstRowY = -170;
    explicit BadgesScreen(Game& game) : ScreenModule(game) {}

    // origin: "title", "recap" or "endofrun" (beneath the unlock carousel).
    void buildModule(const std::string& origin);
    void open(const std::string& origin) override { buildModule(origin); }
    void hideMenu(const std::string&) override { onBack(); }

    const std::string& origin() const { return origin_; }
    void openDetail(const nlohmann::ordered_json& record, int stars);
    void closeDetail();
    int detailStars() const { return detailStars_; }
    // The record's share card (its badge on "bg-share.png", at the device scale) as
    // "<id>.png" in the documents folder; nothing, with one console line, when the
    // id cannot name a file there or the picture cannot be written.
    std::optional<std::filesystem::path> drawSharePicture(const nlohmann::ordered_json& record);

private:
    void buildGrid(const plat::GroupPtr& grid);
    void buildDetail();
    void onBack();
    void onShare();

    std::string origin_;
    nlohmann::ordered_json detail_;
    int detailStars_ = 0;
};
