// Memory held by category after boot, in a run and after ten runs of a seeded
// game played by taps (PLAY, then jumps, the revive offer's close and PLAY
// AGAIN!, and the unlocked badges' screens closed) from a saved record that has
// seen the first-launch slides; after a first launch's boot with the slides up;
// and after ten runs from a first launch, the slides swiped through first. Drawn
// every few frames so that what shows is loaded as it would be:
// textures by file, text and mask textures, sounds, the skeleton, the run's
// world and pools, the pictures decoding ahead of their first draw (now and
// the most at once), the heap in use and the resident set (now and at its peak).
// With KR_MEMORY_TRACE set, each frame that raises the peak resident memory
// prints a line: the frame, resident and peak, the heap in use and free, and
// the pictures loaded and let go since the last line, so a spike shows what
// caused it.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <fstream>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bench/support/process_memory.h"
#include "bench/support/headless_game.h"
#include "platform/render/renderer.h"
#include "platform/skeleton/skeleton_json.h"
#include "src/game/engine/engine.h"
#include "src/main/session.h"
#include "src/rig/tovan.h"

namespace {

using bench::kMB;
using bench::procStatus;
using bench::resetPeak;

// Both the heap's arena and the large blocks malloc maps on its own (big pictures).
double heapInUse() {
    const auto m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

// A picture's sheet or folder: "images/game/scene/sheets/buildings01-h.png" -> itself,
// "images/billboards/billboard07.png" -> "images/billboards/".
std::string categoryOf(const std::string& path) {
    if (path.find("/sheets/") != std::string::npos || path.rfind("spine-orlix/", 0) == 0) return path;
    static const char* kWhole[] = {"images/game/", "images/skaters/"};
    for (const char* w : kWhole)
        if (path.rfind(w, 0) == 0) return path;
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

// Each case's peak is its own: the heap's free pages go back and the kernel's
// high-water mark of the resident set starts again from here.
struct PeakReset {
    PeakReset() {
        malloc_trim(0);
        resetPeak();
    }
};

// Lines of KR_MEMORY_TRACE: what raised the peak, frame by frame.
class PeakTrace {
public:
    bool on() const { return on_; }
    void after(long frame, plat::TextureCache& cache) {
        const double peak = procStatus("VmHWM");
        std::set<std::string> now;
        std::vector<std::pair<size_t, std::string>> sizes;
        cache.forEach([&](const std::string& path, size_t bytes) {
            if (bytes > 0) now.insert(path), sizes.emplace_back(bytes, path);
        });
        std::string change;
        for (const auto& p : now)
            if (!held_.count(p)) change += " +" + p;
        for (const auto& p : held_)
            if (!now.count(p)) change += " -" + p;
        held_ = std::move(now);
        changes_ += change;
        if (peak <= peak_ + 0.5 * kMB) return;
        peak_ = peak;
        std::sort(sizes.rbegin(), sizes.rend());
        atPeak_.clear();
        for (const auto& [bytes, path] : sizes)
            if (bytes >= kMB / 2) atPeak_ += "    " + std::to_string(static_cast<double>(bytes) / kMB).substr(0, 5) + " MB  " + path + "\n";
        const size_t coming = cache.bytesComingBack();
        if (coming > 0)
            atPeak_ += "    " + std::to_string(static_cast<double>(coming) / kMB).substr(0, 5) + " MB  decoding ahead, not drawn yet\n";
        std::printf("  frame %6ld: resident %6.1f MB, peak %6.1f MB, textures %6.1f MB, coming back %5.1f MB, heap in use %6.1f MB, "
                    "free in the heap %5.1f MB;%s\n",
                    frame, procStatus("VmRSS") / kMB, peak / kMB, static_cast<double>(cache.textureBytes()) / kMB,
                    static_cast<double>(coming) / kMB, heapInUse() / kMB,
                    static_cast<double>(mallinfo2().fordblks) / kMB, changes_.empty() ? " nothing loaded" : changes_.c_str());
        changes_.clear();
    }
    // The pictures of half a megabyte and more held at the last peak.
    void printPeak() const {
        if (on_) std::printf("  held at the peak:\n%s", atPeak_.c_str());
    }

private:
    bool on_ = std::getenv("KR_MEMORY_TRACE") != nullptr;
    double peak_ = 0;
    std::set<std::string> held_;
    std::string changes_;
    std::string atPeak_;
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Played : PeakReset, bench::HeadlessGame {
    static constexpr double kLongDrawMs = 50;  // three frames' time
    static constexpr int kPlay = 1100, kFirstTap = 1400, kTapEvery = 36, kDrawEvery = 8;
    // A first launch plays after the slides, swiped through and closed with GET
    // STARTED, as bench/session_play.sh --first-launch does.
    static constexpr int kSlidesFrom = 1100, kSlidesClosed = 1300, kSlidesTaken = 300;
    const bool firstLaunch;
    const int play = firstLaunch ? kPlay + kSlidesTaken : kPlay;
    const int firstTap = firstLaunch ? kFirstTap + kSlidesTaken : kFirstTap;
    long frame = 0;
    int runsEnded = 0;
    bool wasDead = false;
    // Once the first run has ended: the main thread's slowest draw, and the
    // draws long enough to show as a hitch, as pictures come back for each next run.
    double slowestDrawMs = 0;
    int longDraws = 0;
    PeakTrace trace;
    double mostComingBackMB = 0;  // pictures decoding ahead at once, at the most

    enum class Launch { Returning, FirstSlidesLeftUp, FirstSlidesClosed };
    explicit Played(const benchmark::State& state, Launch launch = Launch::Returning)
        : bench::HeadlessGame(0, launch == Launch::Returning, static_cast<int>(state.range(0)), static_cast<int>(state.range(1))),
          firstLaunch(launch == Launch::FirstSlidesClosed) {
        session->platform().setRenderEveryFrame(false);
    }
    Engine& engine() { return *session->game().engine; }
    // The engine comes with the boot, a few frames in.
    bool inWorld() { return session->game().engine && engine().hasWorld(); }
    void step() {
        static constexpr std::pair<float, float> kTaps[] = {{322, -182}, {-450, 330}, {150, 200}};
        ++frame;
        if (firstLaunch && frame >= kSlidesFrom && frame < kSlidesClosed && (frame - kSlidesFrom) % 50 == 0)
            session->swipeStage(300, 0, -300, 0);
        if (firstLaunch && frame == kSlidesClosed) session->tapStage(450, 290);
        if (frame == play) session->tapStage(20, 40);
        // As bench/session_play.sh plays: a tap at each beat, and between beats
        // presses that land only where their button shows.
        static constexpr std::pair<int, const char*> kIfShown[] = {{6, "layer_menus.carousel.close"},
                                                                  {24, "layer_menus.grp_main.main.back"},
                                                                  {30, "layer_menus.grp_main.detail.close"}};
        if (frame >= firstTap) {
            const long beat = (frame - firstTap) / kTapEvery, into = (frame - firstTap) % kTapEvery;
            if (into == 0) {
                const auto& t = kTaps[static_cast<size_t>(beat) % 3];
                session->tapStage(t.first, t.second);
            }
            for (const auto& [at, path] : kIfShown)
                if (into == at) session->tapIfShown(path);
        }
        session->step();
        if (frame % kDrawEvery == 0) {
            const double before = threadCpuMs();
            session->platform().draw();
            if (runsEnded > 0) {
                const double ms = threadCpuMs() - before;
                slowestDrawMs = std::max(slowestDrawMs, ms);
                longDraws += ms > kLongDrawMs;
            }
        }
        auto& textures = session->platform().renderer()->textures();
        mostComingBackMB = std::max(mostComingBackMB, static_cast<double>(textures.bytesComingBack()) / kMB);
        if (trace.on()) trace.after(frame, textures);
        const bool dead = inWorld() && engine().player().isDead;
        runsEnded += dead && !wasDead;
        wasDead = dead;
    }
};

// What the run's world and its pools hold on the heap: the heap given back
// when the world is torn down, less the pictures and text let go with it (they
// have their own lines). Tears the world down, so it comes last.
double worldAndPoolsBytes(Session& session) {
    auto& g = session.game();
    if (!g.engine || !g.engine->hasWorld()) return 0;
    auto& r = *session.platform().renderer();
    auto held = [&] { return heapInUse() - static_cast<double>(r.textures().textureBytes() + r.heldBytes()); };
    const double before = held();
    g.engine->killGame();
    return std::max(0.0, before - held());
}

void report(benchmark::State& state, Played& p, const char* when) {
    p.trace.printPeak();
    auto& r = *p.session->platform().renderer();
    std::map<std::string, double> bySheet;
    r.textures().forEach([&](const std::string& path, size_t bytes) { bySheet[categoryOf(path)] += static_cast<double>(bytes); });
    std::vector<std::pair<double, std::string>> top;
    for (const auto& [k, v] : bySheet) top.emplace_back(v, k);
    std::sort(top.rbegin(), top.rend());
    const double textures = static_cast<double>(r.textures().textureBytes()) / kMB;
    // Brought back ahead of their first draw: held, though no tally by file has them yet.
    const double coming = static_cast<double>(r.textures().bytesComingBack()) / kMB;
    const double text = static_cast<double>(r.heldBytes()) / kMB;
    const double sounds = static_cast<double>(p.session->platform().audio().loadedSoundBytes()) / kMB;
    const double heap = heapInUse() / kMB, rss = procStatus("VmRSS") / kMB, peak = procStatus("VmHWM") / kMB;
    const double pooled = p.inWorld() ? static_cast<double>(p.engine().pooledCount()) : 0;
    const double world = worldAndPoolsBytes(*p.session) / kMB;
    std::printf("\n%s, %lldx%lld: textures %.1f MB in %zu files or folders\n", when, static_cast<long long>(state.range(0)),
                static_cast<long long>(state.range(1)), textures, top.size());
    for (const auto& [bytes, name] : top)
        if (bytes >= 0.05 * kMB) std::printf("  %7.1f MB  %s\n", bytes / kMB, name.c_str());
    std::printf("  %7.1f MB  decoding ahead, not drawn yet (%.1f MB at the most at once)\n", coming, p.mostComingBackMB);
    std::printf("  %7.1f MB  text and masks\n  %7.1f MB  sounds\n  %7.1f MB  world and pools (%.0f pooled objects)\n"
                "  %7.1f MB  heap in use (textures, text and the rest)\n  %7.1f MB  resident now, %.1f MB at the peak\n",
                text, sounds, world, pooled, heap, rss, peak);
    state.counters["textures_MB"] = textures;
    state.counters["decoding_ahead_MB"] = coming;
    state.counters["decoding_ahead_most_MB"] = p.mostComingBackMB;
    state.counters["text_and_masks_MB"] = text;
    state.counters["sounds_MB"] = sounds;
    state.counters["pooled_objects"] = pooled;
    state.counters["heap_MB"] = heap;
    state.counters["rss_MB"] = rss;
    state.counters["peak_rss_MB"] = peak;
    state.counters["world_and_pools_MB"] = world;
}

// The window most players have, and one where "@2x" pictures are drawn.
void atBothSizes(benchmark::internal::Benchmark* b) { b->Args({1366, 768})->Args({2560, 1440}); }

void BM_MemoryAfterBoot(benchmark::State& state) {
    for (auto _ : state) {
        Played p(state);
        while (p.frame < Played::kPlay - 1) p.step();
        report(state, p, "after boot (title up)");
    }
}
BENCHMARK(BM_MemoryAfterBoot)->Apply(atBothSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

// A first launch: the slides open over the title, and the taps turn no page.
void BM_MemoryFirstLaunchSlides(benchmark::State& state) {
    for (auto _ : state) {
        Played p(state, Played::Launch::FirstSlidesLeftUp);
        while (p.frame < Played::kPlay + 600) p.step();
        report(state, p, "first launch, slides up");
    }
}
BENCHMARK(BM_MemoryFirstLaunchSlides)->Apply(atBothSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MemoryInARun(benchmark::State& state) {
    for (auto _ : state) {
        Played p(state);
        while (p.frame < Played::kFirstTap + 60 * 20 && p.runsEnded == 0) p.step();
        report(state, p, "in a run (20 s in)");
    }
}
BENCHMARK(BM_MemoryInARun)->Apply(atBothSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

void tenRuns(benchmark::State& state, Played::Launch launch) {
    for (auto _ : state) {
        Played p(state, launch);
        while (p.runsEnded < 10 && p.frame < 60L * 60 * 30) p.step();
        // Into the eleventh run.
        for (int i = 0; i < 60 * 15; ++i) p.step();
        report(state, p, launch == Played::Launch::Returning ? "after ten runs" : "after ten runs from a first launch");
        state.counters["runs"] = p.runsEnded;
        state.counters["slowest_draw_after_run_1_ms"] = p.slowestDrawMs;
        state.counters["draws_over_50ms_after_run_1"] = p.longDraws;
        state.counters["decodes_waited_for"] = p.session->platform().renderer()->textures().decodesWaitedFor();
        // Draws only SDL can do of a picture held as tiles: each made its whole again.
        state.counters["wholes_made_from_tiles"] = p.session->platform().renderer()->textures().wholesMadeFromTiles();
        std::printf("  after the first run: slowest draw %.1f ms of the main thread's CPU, %d draws over %.0f ms, %u decodes waited for\n",
                    p.slowestDrawMs, p.longDraws, Played::kLongDrawMs, p.session->platform().renderer()->textures().decodesWaitedFor());
    }
}
void BM_MemoryAfterTenRuns(benchmark::State& state) { tenRuns(state, Played::Launch::Returning); }
BENCHMARK(BM_MemoryAfterTenRuns)->Apply(atBothSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same from a first launch: the slides come first, and the run's tutorial.
void BM_MemoryFirstLaunchTenRuns(benchmark::State& state) { tenRuns(state, Played::Launch::FirstSlidesClosed); }
BENCHMARK(BM_MemoryFirstLaunchTenRuns)->Apply(atBothSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

// The parts that hold still: the skeleton as read from its file, and the run's
// world with its pools as built on a booted game.
void BM_MemorySkeletonAndPools(benchmark::State& state) {
    for (auto _ : state) {
        bench::HeadlessGame game;
        auto& g = game.session->game();
        const double h0 = heapInUse();
        auto skeleton = plat::skel::readSkeletonDataFile(g.platform.config().resourceDir / rig::kSkeletonFile);
        const double h1 = heapInUse();
        if (g.layer_menus) g.layer_menus->removeAll();
        g.app.tweens().cancelEverything();
        // From no world at all: building on one first tears the old one down.
        g.engine->killGame();
        g.engine->loadData();
        auto& r = *game.session->platform().renderer();
        auto held = [&] { return heapInUse() - static_cast<double>(r.textures().textureBytes() + r.heldBytes()); };
        const double h2 = held();
        g.engine->buildModule();
        const double h3 = held();
        state.counters["skeleton_MB"] = (h1 - h0) / kMB;
        state.counters["world_and_pools_MB"] = (h3 - h2) / kMB;
        state.counters["pooled_objects"] = static_cast<double>(g.engine->pooledCount());
        benchmark::DoNotOptimize(skeleton);
    }
}
BENCHMARK(BM_MemorySkeletonAndPools)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
