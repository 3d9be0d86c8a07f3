/*
 * Loads the shop's catalogue from a JSON resource and answers what the player owns, wears, has
 * seen and can buy. loadData() reads the text, parseCatalogue() keeps the rows that pass its
 * checks, and setItems() stores them twice: as items_ for lookups here and as JSON in g_.shopData.
 * The player's side lives in g_.userdata, where the equipped id is stored under the item's type.
 * Pointers from find() go into items_ and are valid only until the next setItems().
 */
#include "src/menus/shop/shop_data.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <typeinfo>

#include "platform/storage/regular_file.h"
#include "src/common/gear_ids.h"
#include "src/common/json_rows.h"
#include "src/common/loadsave.h"
#include "src/common/owned_gear.h"
#include "src/common/record.h"
#include "src/common/text_utils.h"
#include "src/main/game.h"
#include "src/menus/shop/shop_screen.h"

using Json = nlohmann::ordered_json;

namespace shop {

namespace {

constexpr std::uintmax_t kMaxCatalogueBytes = 1u << 20;
constexpr size_t kMaxText = 256;         // longer texts would overflow every panel
constexpr int64_t kMaxPrice = 1'000'000'000;

// Cut at a character boundary, so a long name never ends in half a letter.
std::string clipped(const std::string& text) {
    if (text.size() <= kMaxText) return text;
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so the cut steps back while it
    // would land on one. With a two-byte letter at bytes 255 and 256, the end moves from 256 to
    // 255 and the whole letter is left out.
    size_t end = kMaxText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

bool isTrickName(std::string_view name) {
    return !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Reads one text field into `out`; a wrong one is named in `faults`.
void readText(const Json& row, const char* key, std::string& out, std::vector<std::string>& faults) {
    // A missing or null field is no fault and leaves `out` as it was.
    const auto* v = rec::find(row, key);
    if (!v || v->is_null()) return;
    if (!v->is_string()) {
        faults.push_back(std::string(key) + " is no text");
        return;
    }
    // Clipping can only shorten, so a different size means the text was cut. The cut text is still
    // used, and the fault is reported as well.
    out = clipped(v->get<std::string>());
    if (out.size() != v->get_ref<const std::string&>().size()) faults.push_back(std::string(key) + " is too long");
}

} // namespace

// Takes a word, "=" and exactly one digit from 1 to 3. In "damage=2" the "=" is at 6 and the size
// is 8, so it gives Health 2; in "mug=10" 3 + 2 is not 6, so it gives nothing. The size test also
// makes sure that the character after "=" exists before it is read.
std::optional<Ability> abilityOf(std::string_view abilities) {
    const auto eq = abilities.find('=');
    if (eq == std::string_view::npos || eq + 2 != abilities.size()) return std::nullopt;
    const char n = abilities[eq + 1];
    if (n < '1' || n > '3') return std::nullopt;
    const auto word = abilities.substr(0, eq);
    if (word == "damage") return Ability{Ability::Kind::Health, n - '0'};
    if (word == "mug") return Ability{Ability::Kind::Dodge, n - '0'};
    return std::nullopt;
}

// A row without a usable type or id is dropped, while a bad optional field costs only that field.
// Each dropped row is logged by its place counted from 1, except those that are not active.
std::vector<ShopItem> parseCatalogue(std::string_view text, const std::function<void(const std::string&)>& log) {
    bool whole = false;
    const auto rows = rec::tableRows(text, whole);
    if (!whole)
        log(std::string(Json::accept(text) ? "is not a list" : "does not decode") + "; keeping " +
            std::to_string(rows.size()) + " whole rows");
    std::vector<ShopItem> kept;
    std::set<std::string> seen;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Json& row = rows[i];
        const std::string where = "row " + std::to_string(i + 1);
        if (!row.is_object()) {
            log(where + " is not a record; dropped");
            continue;
        }
        // Comes before the type and id checks, so a row that is switched off logs nothing however
        // incomplete it is. A row without the field counts as off too.
        if (rec::getString(row, "active", "") != "TRUE") continue;  // switched off on purpose
        const auto type = rec::getString(row, "type", "");
        const auto kind = gear::kindOf(type);
        if (!kind) {
            log(where + " has no known type; dropped");
            continue;
        }
        const auto id = rec::getString(row, "id", "");
        if (!gear::hasIdForm(id, *kind)) {
            log(where + " has no " + type + " id of the form " + type + "NN; dropped");
            continue;
        }
        // Ids are noted only once a row is active and well formed, so a switched-off or malformed
        // row does not block a later good one. Among good rows with the same id the first wins.
        if (!seen.insert(id).second) {
            log(where + " repeats " + id + "; dropped");
            continue;
        }
        ShopItem item;
        item.id = id;
        item.type = type;
        std::vector<std::string> faults;
        readText(row, "name", item.name, faults);
        readText(row, "class", item.itemClass, faults);
        readText(row, "detailLine1", item.detailLine1, faults);
        readText(row, "detailLine2", item.detailLine2, faults);
        readText(row, "abilities", item.abilities, faults);
        readText(row, "externalURL", item.externalURL, faults);
        readText(row, "shareTitle", item.shareTitle, faults);
        readText(row, "shareDescription", item.shareDescription, faults);
        // What abilities may hold depends on the kind: a trick name for a board, a damage or mug
        // level for a shirt or pants. Other kinds keep their text unchecked.
        if (*kind == gear::Kind::Board && !item.abilities.empty() && !isTrickName(item.abilities)) {
            faults.push_back("abilities names no trick");
            item.abilities.clear();
        }
        if ((*kind == gear::Kind::Shirt || *kind == gear::Kind::Pants) && !item.abilities.empty() &&
            !abilityOf(item.abilities)) {
            faults.push_back("abilities is not damage=N or mug=N with N from 1 to 3");
            item.abilities.clear();
        }
        // The number must be finite and in range before it is compared and converted. 250 and
        // 250.0 both pass, while 2.5 and -1 are reported. A bad price leaves diamonds unset, and
        // buy() then answers NotForSale instead of giving the item away for 0.
        if (const auto* price = rec::find(row, "diamonds"); price && !price->is_null()) {
            if (rec::isFiniteNumber(*price) && rec::withinWholeRange(*price) &&
                std::floor(price->get<double>()) == price->get<double>() && price->get<double>() >= 0 &&
                price->get<double>() <= static_cast<double>(kMaxPrice))
                item.diamonds = rec::asInt(price, 0);
            else
                faults.push_back("diamonds is no whole price");
        }
        if (!faults.empty()) {
            std::string line = where + " (" + id + "): ";
            for (size_t f = 0; f < faults.size(); ++f) line += (f ? ", " : "") + faults[f];
            log(line + "; kept without it");
        }
        kept.push_back(std::move(item));
    }
    return kept;
}

// "active" can be written as a constant because parseCatalogue() keeps only active rows. The
// diamonds key is left out when there is no price, so having no price stays distinct from a price
// of 0.
Json toJson(const ShopItem& item) {
    Json row = {{"id", item.id},
                {"type", item.type},
                {"active", "TRUE"},
                {"name", item.name},
                {"class", item.itemClass},
                {"detailLine1", item.detailLine1},
                {"detailLine2", item.detailLine2},
                {"abilities", item.abilities}};
    if (item.diamonds) row["diamonds"] = *item.diamonds;
    row["externalURL"] = item.externalURL;
    row["shareTitle"] = item.shareTitle;
    row["shareDescription"] = item.shareDescription;
    return row;
}

// A skater has no price here even if its row carries one, so buy() refuses it.
std::optional<int64_t> priceOf(const ShopItem& item) {
    if (item.type == "skater") return std::nullopt;
    return item.diamonds;
}

} // namespace shop

void ShopData::loadData() {
    auto log = [this](const std::string& line) {
        g_.log(LogLevel::Warning, std::string("shop: ") + kCatalogue + ": " + line);
    };
    std::string why = "is missing";
    std::optional<std::string> text;
    if (g_.loadsave)
        if (auto path = g_.loadsave->storage().resolve(kCatalogue, plat::Dir::Resource))
            text = plat::readRegularFileQuietly(*path, shop::kMaxCatalogueBytes, why);
    if (text) {
        setItems(shop::parseCatalogue(*text, log));
    } else {
        log(why + "; the shop has nothing to show");
        // Emptied on failure too, so a second load that fails does not leave the earlier catalogue
        // standing.
        setItems({});
    }
    // Must follow setItems(), since it checks the equipped gear against the g_.shopData filled
    // there.
    gear::checkEquipped(g_.userdata, g_.shopData, [this](const std::string& line) { g_.log(LogLevel::Warning, line); });
}

// items_ and g_.shopData are replaced together and keep the same order; changing one alone would
// let lookups here and readers of the JSON disagree.
void ShopData::setItems(std::vector<ShopItem> items) {
    items_ = std::move(items);
    g_.shopData = Json::array();
    for (const auto& item : items_) g_.shopData.push_back(shop::toJson(item));
}

const ShopItem* ShopData::find(std::string_view id) const {
    for (const auto& item : items_)
        if (item.id == id) return &item;
    return nullptr;
}

std::optional<ShopItem> ShopData::getItemById(const std::string& id) {
    if (const auto* item = find(id)) return *item;
    return std::nullopt;
}

std::vector<ShopItem> ShopData::getItemsOfKind(const std::string& kind) {
    std::vector<ShopItem> out;
    for (const auto& item : items_)
        if (item.type == kind) out.push_back(item);
    return out;
}

bool ShopData::isOwned(const std::string& id) {
    const auto* item = find(id);
    return item && gear::owns(g_.userdata, item->type, id);
}

// Grants the item without looking at its price or taking diamonds; buy() is the way that charges.
bool ShopData::acquireItem(const std::string& id) {
    const auto* item = find(id);
    return item && gear::acquire(g_.userdata, item->type, id);
}

// Only owned catalogue items can be equipped. The id overwrites the one stored under the same
// type, so one item per type is worn at a time. The is_object() test comes first because writing
// by key throws on JSON such as a list or a number.
bool ShopData::equipItem(const std::string& id) {
    const auto* item = find(id);
    if (!item || !gear::owns(g_.userdata, item->type, id) || !g_.userdata.is_object()) return false;
    g_.userdata[item->type] = id;
    return true;
}

void ShopData::forceEquip(const std::string& kind) {
    if (gear::kindOf(kind)) g_.forceEquip = kind;
}

void ShopData::removeSweepsButton() {
    if (auto* screen = g_.screens.get<Shop>()) screen->removeSweepsButton();
}

bool ShopData::isEquipped(const ShopItem& item) const {
    return rec::getString(g_.userdata, item.type, "") == item.id;
}

// Owned items are never new, whether or not they were viewed. For the rest, whole ids from the
// comma-separated list are compared, so one id cannot match as a piece of another.
bool ShopData::isNew(const ShopItem& item) const {
    if (gear::owns(g_.userdata, item.type, item.id)) return false;
    const auto viewed = rec::getString(g_.userdata, "viewedInShop", "");
    const auto ids = util::split(viewed, ",");
    return std::find(ids.begin(), ids.end(), item.id) == ids.end();
}

// Returns true only when the list changed. The isNew() test keeps an id from being listed twice.
bool ShopData::markViewed(const std::string& id) {
    const auto* item = find(id);
    if (!item || !isNew(*item) || !g_.userdata.is_object()) return false;
    // Access by key creates a missing entry as null, which the next line reads as an empty list.
    // The comma goes before each id, so the first one stored in an empty list gives ",skater01".
    auto& viewed = g_.userdata["viewedInShop"];
    std::string list = viewed.is_string() ? viewed.get<std::string>() : std::string();
    viewed = list + "," + id;
    return true;
}

// The order of the tests decides the answer: an owned item without a price is NotForSale, not
// Owned. Nothing is written until every test has passed, and the ownership test keeps an item from
// being paid for twice.
ShopData::BuyResult ShopData::buy(const std::string& id) {
    const auto* item = find(id);
    if (!item) return BuyResult::Unknown;
    const auto price = shop::priceOf(*item);
    if (!price) return BuyResult::NotForSale;
    if (gear::owns(g_.userdata, item->type, id)) return BuyResult::Owned;
    const int64_t diamonds = rec::getInt(g_.userdata, "diamonds", 0);
    // A price equal to the balance is enough: 50 diamonds buy an item for 50 and leave 0. User
    // data that is no object also ends here, before any write.
    if (*price > diamonds || !g_.userdata.is_object()) return BuyResult::TooFewDiamonds;
    gear::acquire(g_.userdata, item->type, id);
    g_.userdata["diamonds"] = diamonds - *price;
    return BuyResult::Bought;
}

// Null when the game has no shop or its shop is of another type, so callers must check.
ShopData* shopOf(Game& game) { return dynamic_cast<ShopData*>(game.shop.get()); }

// typeid compares the exact type, so only an empty slot or a plain ShopCalls is replaced. A
// ShopData already in place stays, and a second call does not throw away its loaded items.
void linkShop(Game& game) {
    // A test's recording stand-in keeps its place.
    if (!game.shop || typeid(*game.shop) == typeid(ShopCalls)) game.shop = std::make_unique<ShopData>(game);
}
