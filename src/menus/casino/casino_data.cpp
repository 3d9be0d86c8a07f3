/*
 * Turns the casino's JSON table into the prize list and mirrors that list into game.casinoData, so
 * both are replaced together in setPrizes. An unreadable table leaves both empty. The spin price
 * is separate and changes only when a usable number comes in.
 */
#include "src/menus/casino/casino_data.h"

#include <cmath>

#include "platform/storage/regular_file.h"
#include "src/common/loadsave.h"
#include "src/main/game.h"

namespace {
constexpr std::uintmax_t kMaxTableBytes = 1u << 20;
} // namespace

CasinoData* casinoDataOf(Game& game) { return dynamic_cast<CasinoData*>(game.casino.get()); }

void CasinoData::loadData() {
    auto log = [this](const std::string& line) { game_.log(LogLevel::Warning, std::string("casino: ") + kTable + ": " + line); };
    std::string why = "is missing";
    std::optional<std::string> text;
    if (game_.loadsave)
        if (auto path = game_.loadsave->storage().resolve(kTable, plat::Dir::Resource))
            text = plat::readRegularFileQuietly(*path, kMaxTableBytes, why);
    if (!text) {
        log(why + "; the wheel has no prizes");
        setPrizes({});
    } else {
        auto& shop = *game_.shop;
        setPrizes(wheel::readPrizes(
            *text,
            [&shop](const std::string& type, const std::string& id) {
                // A gear row has to match the catalogue in both id and type; a shirt's id listed
                // as a board gets false.
                const auto item = shop.getItemById(id);
                return item && item->type == type;
            },
            log));
    }
}

void CasinoData::setPrizes(std::vector<wheel::Prize> prizes) {
    prizes_ = std::move(prizes);
    game_.casinoData = nlohmann::ordered_json::array();
    for (const auto& p : prizes_) {
        nlohmann::ordered_json row = {{"type", p.type}, {"id", p.id}};
        // Gear rows carry no value, so readers of casinoData must not expect the key on every row.
        if (!p.isGear()) row["value"] = p.value;
        game_.casinoData.push_back(std::move(row));
    }
}

void CasinoData::setVariables(double spinPrice) {
    // The finite test and the upper bound also keep the cast to int64_t below within range.
    if (!std::isfinite(spinPrice) || spinPrice < 0 || spinPrice > 1e12) {
        game_.log(LogLevel::Warning, "casino: spin price " + std::to_string(spinPrice) + " is out of range; keeping " +
                                         std::to_string(price_));
        return;
    }
    // Fractions round up: 99.2 becomes 100.
    price_ = static_cast<int64_t>(std::ceil(spinPrice));
}
