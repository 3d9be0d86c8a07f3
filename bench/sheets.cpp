// What the run's sheets cost a world build: reading the seven tables and decoding the
// seven packed images into surfaces, and how much pixel memory they then hold.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "src/game/sheets/sheet_table.h"

namespace {

const std::filesystem::path kRes = KR_SOURCE_RESOURCES;

constexpr std::array kSheets = {
    "images/game/gui/combo/combo",
    "images/game/gui/new/gui",
    "images/game/obstacles/birds02",
    "images/game/obstacles/ground",
    "images/game/scene/sheets/buildings01-h",
    "images/game/scene/sheets/scene_sheet01",
    "images/game/scene/sheets/scene_sheet02",
};

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

void loadTables(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t frames = 0;
        for (const char* s : kSheets) {
            frames += game::SheetTable::load(kRes, s).getOptions().frames.size();
        }
        benchmark::DoNotOptimize(frames);
    }
}
BENCHMARK(loadTables)->Unit(benchmark::kMicrosecond);

void decodeSheets(benchmark::State& state, const char* suffix) {
    double bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const char* s : kSheets) {
            const auto file = kRes / (std::string(s) + suffix + ".png");
            std::unique_ptr<SDL_Surface, SurfaceFree> surf(IMG_Load(file.string().c_str()));
            if (!surf) {
                state.SkipWithError(("cannot decode " + file.string()).c_str());
                return;
            }
            bytes += static_cast<double>(surf->pitch) * surf->h;
        }
    }
    state.counters["pixel_MiB"] = bytes / (1024.0 * 1024.0);
}
BENCHMARK_CAPTURE(decodeSheets, plain, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeSheets, double_density, "@2x")->Unit(benchmark::kMillisecond);

void worldBuildSheets(benchmark::State& state) {
    for (auto _ : state) {
        for (const char* s : kSheets) {
            auto table = game::SheetTable::load(kRes, s);
            const auto file = kRes / (std::string(s) + ".png");
            std::unique_ptr<SDL_Surface, SurfaceFree> surf(IMG_Load(file.string().c_str()));
            benchmark::DoNotOptimize(table);
            benchmark::DoNotOptimize(surf.get());
        }
    }
}
BENCHMARK(worldBuildSheets)->Unit(benchmark::kMillisecond);

} // namespace
