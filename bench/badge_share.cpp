// What a SHARE touch in the badge detail costs before the share flow starts: the
// badge's share card built, drawn off screen on a renderer of its own (its pictures
// decoded afresh each time) and written as "<id>.png". It runs inside one frame, so
// this is the hitch the player sees on that touch.
#include <benchmark/benchmark.h>

#include "bench/support/headless_game.h"
#include "src/main/game.h"
#include "src/menus/achievements/achievements.h"
#include "src/menus/achievements/badges_screen.h"

namespace {

void BM_BadgeShareCard(benchmark::State& state) {
    bench::HeadlessGame h;
    auto& g = h.session->game();
    g.userdata["tutorials"]["achievements"] = true;
    g.screens.killModule("title");
    g.screens.open("badges", "title");
    for (int i = 0; i < 120; ++i) h.session->step();
    auto* screen = g.screens.get<BadgesScreen>();
    const auto* record = achievementsOf(g) ? achievementsOf(g)->getAchievementById("rail-gold-2") : nullptr;
    if (!screen || !record) {
        state.SkipWithError("no badge screen or record");
        return;
    }
    for (auto _ : state)
        if (!screen->drawSharePicture(*record)) state.SkipWithError("no picture");
}
BENCHMARK(BM_BadgeShareCard)->Unit(benchmark::kMillisecond);

} // namespace
