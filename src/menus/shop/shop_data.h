#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/main/module_calls.h"

class Game;

namespace shop {

// What a shirt or pants gives in a run: extra health points or mugging dodges.
struct Ability {
    enum class Kind { Health, Dodge } kind;
    int amount;  // 1 to 3
};
// "damage=N" or "mug=N" with N from 1 to 3; anything else gives nothing.
std::optional<Ability> abilityOf(std::string_view abilities);

// The kept rows of a catalogue text, in file order: rows whose `active` is
// exactly "TRUE" and whose id and type agree. A damaged row is dropped or mended
// with one line to `log`; a broken text keeps the rows that stand whole.
std::vector<ShopItem> parseCatalogue(std::string_view text, const std::function<void(const std::string&)>& log);
nlohmann::ordered_json toJson(const ShopItem& item);

// The price in diamonds, or nothing when the item is not sold (skaters never are).
std::optional<int64_t> priceOf(const ShopItem& item);

} // namespace shop

// The catalogue and the player's gear: ownership, NEW marks, buying and equipping.
// The shop screen, the prize wheel and the login bonus all go through it.
class ShopData : public ShopCalls {
public:
    static constexpr const char* kCatalogue = "game/info/json/shop.json";

    explicit ShopData(Game& game) : g_(game) {}

    // Reads the catalogue into `shopData` and puts the default item in place of any
    // equipped id it lacks.
    void loadData();
    // Puts these rows in place of the catalogue (`shopData` too).
    void setItems(std::vector<ShopItem> items);

    std::optional<ShopItem> getItemById(const std::string& id) override;
    std::vector<ShopItem> getItemsOfKind(const std::string& kind) override;
    bool isOwned(const std::string& id) override;
    bool acquireItem(const std::string& id) override;
    bool equipItem(const std::string& id) override;
    void forceEquip(const std::string& kind) override;
    void removeSweepsButton() override;

    const std::vector<ShopItem>& items() const { return items_; }
    bool isEquipped(const ShopItem& item) const;
    // Neither owned nor dismissed by the player.
    bool isNew(const ShopItem& item) const;
    // Dismisses the NEW mark; false when it was dismissed already.
    bool markViewed(const std::string& id);

    enum class BuyResult { Bought, Unknown, NotForSale, Owned, TooFewDiamonds };
    // Pays the price in diamonds and makes the item owned; anything but Bought
    // leaves the record as it was.
    BuyResult buy(const std::string& id);

private:
    const ShopItem* find(std::string_view id) const;

    Game& g_;
    std::vector<ShopItem> items_;
};

ShopData* shopOf(Game& game);
// Puts the shop's data in the place of its do-nothing default.
void linkShop(Game& game);
