// One frame of a table of 10,000 leaderboard-like rows (a backing strip and
// three texts each) scrolling at speed: the app step that moves it, makes the
// rows that come in and drops those that leave, then drawing into the
// offscreen target. Argument: units scrolled per frame (50 is a quick throw,
// 3000 units a second; 400 a wild one, several rows a frame). Beside it: the
// same without drawing, a thrown table until it rests, a resting table, and
// the floor of a frame with the table hidden. The software renderer's fill
// of the row strips is most of a drawn frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/headless_game.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/runtime/platform.h"
#include "platform/widgets/table_view.h"

namespace {

constexpr size_t kRows = 10000;
constexpr float kRowHeight = 70;

struct Board {
    std::filesystem::path dir = bench::tempDir();
    std::unique_ptr<plat::Platform> platform;
    plat::TableViewPtr table;
    float y = 0;

    Board() {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        plat::PlatformConfig cfg;
        cfg.resourceDir = KR_SOURCE_RESOURCES;
        cfg.dataDir = dir.string();
        cfg.headless = true;
        cfg.render = true;
        platform = plat::Platform::create(cfg);
        if (!platform) return;
        auto fonts = platform->fonts();
        fonts->registerFont("ptmonobold", cfg.resourceDir / "fonts" / "PTMono-Bold.ttf");
        plat::TableViewOptions o;
        o.width = 700;
        o.height = 600;
        o.topPadding = 10;
        o.bottomPadding = 30;
        table = plat::TableView::create(platform->app(), o);
        table->x = 512;
        table->y = 384;
        platform->app().root()->insert(table);
        table->onRowRender([fonts](const plat::TableRow& r) {
            auto strip = std::make_shared<plat::Rect>(r.width, r.height - 4);
            strip->anchorX = strip->anchorY = 0;
            strip->fill = r.index % 2 ? plat::Color{0.1f, 0.1f, 0.2f, 1} : plat::Color{0.15f, 0.15f, 0.3f, 1};
            r.group->insert(strip);
            auto text = [&](const std::string& s, float x, plat::TextAlign align) {
                auto t = std::make_shared<plat::Text>(fonts, "ptmonobold", 35, 0, align);
                t->setText(s);
                t->anchorX = align == plat::TextAlign::Right ? 1.f : 0.f;
                t->x = x;
                t->y = r.height / 2;
                r.group->insert(t);
            };
            text(std::to_string(r.index + 1), 10, plat::TextAlign::Left);
            text("Player " + std::to_string(r.index * 7919 % 100000), 120, plat::TextAlign::Left);
            text(std::to_string(1000000 - r.index * 37), r.width - 10, plat::TextAlign::Right);
        });
        for (size_t i = 0; i < kRows; ++i) table->insertRow(kRowHeight);
        platform->frame();
    }
    ~Board() {
        table.reset();
        platform.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Board& board() {
    static Board b;
    return b;
}

void report(benchmark::State& state, Board& b, bool drawn = true) {
    state.counters["rows_alive"] = static_cast<double>(b.table->liveRows());
    if (drawn) state.counters["objects_drawn"] = b.platform->renderer()->stats().objects;
}

// The board, or nothing (and the benchmark skipped) without a headless platform.
Board* boardOrSkip(benchmark::State& state) {
    Board& b = board();
    if (b.platform) return &b;
    state.SkipWithError("no headless platform");
    return nullptr;
}

void scrollAtSpeed(benchmark::State& state, bool draw) {
    Board* b = boardOrSkip(state);
    if (!b) return;
    const float speed = static_cast<float>(state.range(0));
    const float end = b->table->maxScrollY();
    b->platform->setRenderEveryFrame(draw);
    for (auto _ : state) {
        b->y += speed;
        if (b->y > end) b->y = 0;  // round again from the top
        b->table->scrollTo(0, b->y);
        b->platform->frame();
    }
    b->platform->setRenderEveryFrame(true);
    report(state, *b, draw);
}

void BM_TableScrollingFrame(benchmark::State& state) { scrollAtSpeed(state, true); }
BENCHMARK(BM_TableScrollingFrame)->Arg(50)->Arg(400);

// The same scrolling without drawing: the table's own work, rows made and dropped.
void BM_TableScrollingUpdate(benchmark::State& state) { scrollAtSpeed(state, false); }
BENCHMARK(BM_TableScrollingUpdate)->Arg(50)->Arg(400);

// A throw from the top, frame by frame until it rests, timed as a whole.
void BM_TableThrownFrame(benchmark::State& state) {
    Board* bp = boardOrSkip(state);
    if (!bp) return;
    Board& b = *bp;
    auto& app = b.platform->app();
    for (auto _ : state) {
        if (!b.table->moving()) {
            state.PauseTiming();
            b.table->scrollTo(0, 0);
            // A finger flicked up the screen: 300 units in three frames.
            app.queueTouch(plat::TouchPhase::Began, 512, 600);
            for (int i = 1; i <= 3; ++i) {
                app.queueTouch(plat::TouchPhase::Moved, 512, 600.f - 100.f * static_cast<float>(i));
                b.platform->frame();
            }
            app.queueTouch(plat::TouchPhase::Ended, 512, 300);
            state.ResumeTiming();
        }
        b.platform->frame();
    }
    report(state, b);
}
BENCHMARK(BM_TableThrownFrame);

void BM_TableRestingFrame(benchmark::State& state) {
    Board* bp = boardOrSkip(state);
    if (!bp) return;
    Board& b = *bp;
    b.table->scrollTo(0, 350000);
    for (auto _ : state) b.platform->frame();
    report(state, b);
}
BENCHMARK(BM_TableRestingFrame);

// The same frame with the table hidden: the floor of clearing and presenting
// the offscreen target, against which the table's own cost shows.
void BM_TableHiddenFrame(benchmark::State& state) {
    Board* bp = boardOrSkip(state);
    if (!bp) return;
    Board& b = *bp;
    b.table->visible = false;
    for (auto _ : state) b.platform->frame();
    b.table->visible = true;
}
BENCHMARK(BM_TableHiddenFrame);

} // namespace
