#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/display/node.h"
#include "platform/widgets/table_view.h"
#include "src/main/module_calls.h"
#include "src/menus/screen_module.h"

class ShopData;

// The shop: four kind tabs, a list of the kind's gear, the detail of the chosen
// entry with buy and equip, the rider dressed live, CASINO and back. It leaves for
// the prize wheel, the title or the recap by where it was opened from.
class Shop : public ScreenModule {
public:
    static constexpr const char* kAlias = "shop";
    static constexpr const char* kKinds[4] = {"skater", "board", "shirt", "pants"};
    static constexpr float kRowHeight = 88;
    static constexpr double kCloseMs = 400;

    explicit Shop(Game& game) : ScreenModule(game) {}

    // Origin "title", "recap" or "" (the prize wheel).
    void buildModule(const std::string& origin);
    void open(const std::string& origin) override { buildModule(origin); }
    void hideMenu(const std::string&) override { closeShopScreen(false); }
    // Off at once, the rider parked for the run to take back.
    void killModule() override { destroyShopScreen(); }

    void removeSweepsButton();

    // What a test reads.
    const std::string& currentKind() const { return kind_; }
    std::optional<std::string> selectedId() const;
    const std::string& origin() const { return origin_; }
    plat::TableViewPtr list() const { return list_; }

private:
    struct Entry {
        ShopItem item;
        bool locked = false;
        bool isNew = false;
        bool glow = false;  // the second skater entry
    };

    ShopData* data() const;
    void buildShopScreen(const std::string& origin);
    void buildTabs(const plat::GroupPtr& menu);
    void buildDetail(const plat::GroupPtr& menu);
    void buildRider();
    void buildUnlockPopup();
    void showShopScreen();
    void closeShopScreen(bool toCasino);
    void destroyShopScreen();

    void onTabTouch(const std::string& kind);
    void selectCategory(const std::string& kind);
    void showItemList(const std::string& kind);
    void renderRow(const plat::TableRow& row);
    void onItemTap(size_t index);
    void showItemDetail(size_t index);
    void showSkaterView(const Entry& e);
    void showStatRow(const ShopItem& item);
    void clearItemDetail();
    void showActionButton(const Entry& e);
    void fadeActions();
    void pulseBuy(bool on);

    void onBuyTouch();
    void showUnlockPopup(const Entry& e);
    void closeUnlockPopup();
    void equipSelectedItem();
    void dressRider();
    void setTag();
    void animateBtnFlash(const std::weak_ptr<plat::Node>& glow, bool lit);

    void setLines(const std::string& first, const std::string& second, bool strip);
    void fade(const plat::NodePtr& node, float alpha, double ms, double delay = 0);

    std::string origin_;
    std::string kind_;
    std::vector<Entry> entries_;
    std::optional<size_t> selected_;
    plat::TableViewPtr list_;
    double listBuiltAt_ = 0;
    bool popupClosing_ = false;
};
