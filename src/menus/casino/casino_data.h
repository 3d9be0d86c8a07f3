#pragma once
#include <cstdint>
#include <vector>

#include "src/main/module_calls.h"
#include "src/menus/casino/prize_table.h"

class Game;

// `casino`'s part that lives for the whole app: the prize table read at start-up
// and the spin price from the run's tuning.
class CasinoData : public CasinoCalls {
public:
    explicit CasinoData(Game& game) : game_(game) {}
    static constexpr const char* kTable = "game/info/json/casino.json";
    static constexpr int64_t kDefaultPrice = 10000;

    // Reads the prize table into `casinoData`, keeping the rows worth a wedge.
    void loadData();
    // Puts the rows in place of the table (loadData's end; tests hand in their own).
    void setPrizes(std::vector<wheel::Prize> prizes);
    void setVariables(double spinPrice) override;

    int64_t spinPrice() const { return price_; }
    const std::vector<wheel::Prize>& prizes() const { return prizes_; }

private:
    Game& game_;
    int64_t price_ = kDefaultPrice;
    std::vector<wheel::Prize> prizes_;
};

// The game's CasinoData, or nullptr while a stand-in (or the default) is there.
CasinoData* casinoDataOf(Game& game);
