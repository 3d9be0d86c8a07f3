// What the run's sheets cost a world build: reading the seven tables, decoding the seven
// packed images into surfaces (and how much pixel memory they then hold), and creating
// every frame picture by its name, first without and then with its first draw.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/shapes.h"
#include "platform/runtime/platform.h"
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

// Every frame name of every sheet, read once: what the builders ask the lookups for.
const std::vector<std::vector<std::string>>& frameNames() {
    static const auto names = [] {
        std::vector<std::vector<std::string>> out;
        for (const char* s : kSheets) {
            std::ifstream in(kRes / (std::string(s) + ".json"));
            const auto doc = nlohmann::json::parse(in, nullptr, false);
            auto& list = out.emplace_back();
            if (doc.is_object() && doc.contains("frameIndexesByName"))
                for (const auto& [name, index] : doc["frameIndexesByName"].items()) list.push_back(name);
        }
        return out;
    }();
    return names;
}

// The seven tables, their image sheets, and one picture per frame found by its name, in
// one group: the display side of a world build.
std::shared_ptr<plat::Group> buildEveryFramePicture(std::size_t& pictures) {
    auto world = std::make_shared<plat::Group>();
    pictures = 0;
    for (std::size_t i = 0; i < kSheets.size(); ++i) {
        const auto table = game::SheetTable::load(kRes, kSheets[i]);
        auto sheet = std::make_shared<plat::ImageSheet>();
        sheet->path = std::string(kSheets[i]) + ".png";
        sheet->options = table.getOptions();
        for (const auto& name : frameNames()[i]) {
            if (const auto index = table.getFrameIndexByName(name)) {
                world->insert(std::make_shared<plat::SheetImage>(sheet, *index));
                ++pictures;
            }
        }
    }
    return world;
}

void createEveryFramePicture(benchmark::State& state) {
    std::size_t pictures = 0;
    for (auto _ : state) benchmark::DoNotOptimize(buildEveryFramePicture(pictures));
    state.counters["pictures"] = static_cast<double>(pictures);
}
BENCHMARK(createEveryFramePicture)->Unit(benchmark::kMicrosecond);

// The same on a fresh headless platform, drawn once: the first world build, which also
// loads the seven textures (later builds find them loaded).
void createAndDrawEveryFramePicture(benchmark::State& state) {
    plat::PlatformConfig cfg;
    cfg.resourceDir = KR_SOURCE_RESOURCES;
    cfg.dataDir = (std::filesystem::temp_directory_path() / "krewz-bench-sheets").string();
    cfg.headless = true;
    cfg.render = false;
    cfg.windowWidth = 1366;
    cfg.windowHeight = 768;
    std::size_t pictures = 0;
    for (auto _ : state) {
        // The platform itself (fonts, renderer) is not the world build's cost.
        state.PauseTiming();
        auto platform = plat::Platform::create(cfg);
        state.ResumeTiming();
        if (!platform) return state.SkipWithError("no headless platform");
        platform->app().root()->insert(buildEveryFramePicture(pictures));
        platform->draw();
    }
    state.counters["pictures"] = static_cast<double>(pictures);
}
BENCHMARK(createAndDrawEveryFramePicture)->Unit(benchmark::kMillisecond);

} // namespace
