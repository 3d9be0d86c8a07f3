// Per-frame cost of the rider rig on the shipped skeleton: advancing, applying and
// posing it with its display objects, drawing it into the offscreen target, and
// dressing it (what an equip in the shop costs).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/runtime/platform.h"
#include "src/main/game.h"
#include "src/rig/tovan.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// A bare game on a headless platform with the rig loaded and dressed.
struct RigBench {
    explicit RigBench(float scale) {
        plat::PlatformConfig cfg;
        cfg.resourceDir = KR_SOURCE_RESOURCES;
        cfg.dataDir = (std::filesystem::temp_directory_path() / "krewz-bench-rig").string();
        cfg.headless = true;
        cfg.render = false;
        cfg.windowWidth = 1024;
        cfg.windowHeight = 768;
        platform = plat::Platform::create(cfg);
        if (!platform) return;
        game = std::make_unique<Game>(*platform, GameConfig{});
        game->spineHolder = std::make_shared<plat::Group>();
        game->userdata = nlohmann::ordered_json{{"skater", "skater07"}};
        rig = &ensureRig(*game);
        platform->app().root()->insert(rig->group());
        rig->group()->xScale = rig->group()->yScale = scale;
        (void)rig->setupBoardGraphics("board06");
        (void)rig->setupTorsoGraphics("shirt07");
        (void)rig->setupLegsGraphics("pants10");
        (void)rig->setupPersonageAppearance("skater07");
        rig->stopRendering();  // driven by hand below
    }
    ~RigBench() {
        game.reset();
        platform.reset();
    }
    bool ok() const { return rig && rig->loaded(); }
    void frame() {
        now += kFrameMs;
        rig->onSkeletonRender(plat::FrameEvent{0, now});
    }

    std::unique_ptr<plat::Platform> platform;
    std::unique_ptr<Game> game;
    Tovan* rig = nullptr;
    double now = 0;
};

// The run's steady state: riding, with skater07's hair on its own track.
void BM_RigRideFrame(benchmark::State& bench) {
    RigBench b(0.15f);
    if (!b.ok()) return bench.SkipWithError("rig did not load");
    b.rig->switchAnimation("ride");
    for (auto _ : bench) b.frame();
}
BENCHMARK(BM_RigRideFrame);

// The run's busy case: jump, apex, trick, landing and grind requests every few frames,
// so crossfades and attachment switches (new display objects) happen all the time.
void BM_RigTrickSequenceFrame(benchmark::State& bench) {
    RigBench b(0.15f);
    if (!b.ok()) return bench.SkipWithError("rig did not load");
    const std::vector<std::string> moves{"jump", "mid_air", "trick_flip", "landing_soft", "grind_fs",
                                         "jump", "trick_tg", "landing_hard", "ride"};
    size_t i = 0;
    int tick = 0;
    for (auto _ : bench) {
        if (++tick % 8 == 0) b.rig->switchAnimation(moves[i++ % moves.size()]);
        b.frame();
    }
}
BENCHMARK(BM_RigTrickSequenceFrame);

// A frame of the rig plus drawing the whole target (clear and every slot's picture).
void drawFrame(benchmark::State& bench, float scale, const char* animation) {
    RigBench b(scale);
    if (!b.ok()) return bench.SkipWithError("rig did not load");
    b.rig->group()->x = 512;
    b.rig->group()->y = 600;
    b.rig->switchAnimation(animation);
    for (auto _ : bench) {
        b.frame();
        b.platform->draw();
    }
}
void BM_RigDrawRunScale(benchmark::State& bench) { drawFrame(bench, 0.15f, "ride"); }
void BM_RigDrawShopScale(benchmark::State& bench) { drawFrame(bench, 0.5f, "shop_idle"); }
BENCHMARK(BM_RigDrawRunScale)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RigDrawShopScale)->Unit(benchmark::kMicrosecond);

// An empty target, to tell the rig's share of the drawing from the target's own cost.
void BM_EmptyTargetDraw(benchmark::State& bench) {
    RigBench b(0.15f);
    if (!b.ok()) return bench.SkipWithError("rig did not load");
    b.rig->group()->removeSelf();
    for (auto _ : bench) b.platform->draw();
}
BENCHMARK(BM_EmptyTargetDraw)->Unit(benchmark::kMicrosecond);

// An equip in the shop: the four dressing calls, alternating looks so every call changes something.
void BM_RigDressAll(benchmark::State& bench) {
    RigBench b(0.5f);
    if (!b.ok()) return bench.SkipWithError("rig did not load");
    int n = 0;
    for (auto _ : bench) {
        const std::string num = (n % 2) ? "03" : "08";
        (void)b.rig->setupBoardGraphics("board" + num);
        (void)b.rig->setupTorsoGraphics("shirt" + num);
        (void)b.rig->setupLegsGraphics("pants" + num);
        (void)b.rig->setupPersonageAppearance((n % 2) ? "skater02" : "skater07");
        ++n;
    }
}
BENCHMARK(BM_RigDressAll)->Unit(benchmark::kMicrosecond);

// Loading the rig (skeleton file, sheet table, first pose): paid once per app.
void BM_RigLoad(benchmark::State& bench) {
    RigBench b(0.15f);
    if (!b.ok()) return bench.SkipWithError("rig did not load");
    for (auto _ : bench) {
        b.game->spineArt.reset();
        benchmark::DoNotOptimize(&ensureRig(*b.game));
    }
    b.rig = b.game->spineArt.get();
}
BENCHMARK(BM_RigLoad)->Unit(benchmark::kMillisecond);

} // namespace
