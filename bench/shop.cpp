// The shop: opening it (its screen built, the rider moved in and dressed, and the
// first list built as the skater tab opens), stepped without drawing so the waits
// of its entrance cost nothing; and one drawn frame of its longest list scrolling.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/support/headless_game.h"
#include "src/main/game.h"
#include "src/menus/shop/shop_data.h"
#include "src/menus/shop/shop_screen.h"

namespace {

struct ShopGame : bench::HeadlessGame {
    ShopGame() {
        // A returning player: no first-visit cards over the title or the shop.
        game().userdata["tutorials"]["main"] = true;
        game().userdata["tutorials"]["shop"] = true;
    }
    Game& game() { return session->game(); }
    Shop& shop() { return *game().screens.get<Shop>(); }
    // Opens the shop and steps until its first list stands; returns the wall time spent.
    double open(const std::string& kind) {
        if (!kind.empty()) game().shop->forceEquip(kind);
        const auto t0 = std::chrono::steady_clock::now();
        game().screens.open("shop", "title");
        for (int i = 0; i < 120 && !shop().list(); ++i) session->step();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

void BM_ShopOpen(benchmark::State& state) {
    ShopGame b;
    b.game().screens.killModule("title");
    for (auto _ : state) {
        state.SetIterationTime(b.open(""));
        state.PauseTiming();
        b.shop().killModule();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShopOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The list with the most rows, scrolled a quick throw's step each drawn frame.
void BM_ShopScrollFrame(benchmark::State& state) {
    ShopGame b;
    b.game().screens.killModule("title");
    std::string longest = "skater";
    size_t most = 0;
    if (auto* data = shopOf(b.game()))
        for (const char* kind : Shop::kKinds)
            if (const auto n = data->getItemsOfKind(kind).size(); n > most) most = n, longest = kind;
    b.open(longest);
    for (int i = 0; i < 120; ++i) b.session->step();  // the entrance and the detail are done
    auto list = b.shop().list();
    if (!list) {
        state.SkipWithError("the shop built no list");
        return;
    }
    b.session->platform().setRenderEveryFrame(true);
    for (int i = 0; i < 30; ++i) {  // pictures load on their first drawing, and every row comes by once
        list->scrollTo(0, list->maxScrollY() * static_cast<float>(i % 10) / 9);
        b.session->step();
    }
    const float end = list->maxScrollY();
    float y = 0;
    for (auto _ : state) {
        y = y + 30 > end ? 0 : y + 30;
        list->scrollTo(0, y);
        b.session->step();
    }
    state.counters["rows"] = static_cast<double>(list->rowCount());
    state.counters["rows_alive"] = static_cast<double>(list->liveRows());
}
BENCHMARK(BM_ShopScrollFrame)->Unit(benchmark::kMicrosecond);

} // namespace
