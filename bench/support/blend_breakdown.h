// Which pictures a frame blends, and how much (inside the scissors its draws are cut to): a software OpenGL driver pays
// mostly for blended device pixels (about eight times an unblended one), so
// that is where a frame's cost is.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/coverage.h"
#include "platform/render/renderer.h"
#include "platform/runtime/platform.h"

namespace bench {

struct BlendShare {
    double blended = 0, unblended = 0;                 // device pixels
    std::vector<std::pair<std::string, double>> byPicture;  // blended device pixels, most first
};

inline BlendShare blendShare(plat::Platform& p) {
    auto& r = *p.renderer();
    std::vector<plat::CapturedBatch> batches;
    r.captureBatches(&batches);
    p.draw();
    p.target()->present();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r.sdl(), &w, &h);
    std::map<SDL_Texture*, std::string> names;
    r.textures().forEach([&](const std::string& path, size_t) {
        if (auto* info = r.textures().peek(path); info && info->texture) names[info->texture] = path;
    });
    BlendShare out;
    std::map<std::string, double> blendedBy;
    for (const auto& b : batches) {
        double area = 0;
        const SDL_Rect box = b.scissor.value_or(SDL_Rect{0, 0, w, h});
        for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
            SDL_FPoint tri[3];
            for (size_t k = 0; k < 3; ++k) {
                const SDL_FPoint at = b.vertices[static_cast<size_t>(b.indices[i + k])].position;
                tri[k] = {at.x - static_cast<float>(box.x), at.y - static_cast<float>(box.y)};
            }
            area += plat::clippedArea(tri, 3, static_cast<float>(std::min(box.w, w - box.x)),
                                      static_cast<float>(std::min(box.h, h - box.y)));
        }
        if (b.blend == SDL_BLENDMODE_NONE) {
            out.unblended += area;
            continue;
        }
        out.blended += area;
        std::string name = !b.texture ? "(fills)" : names.count(b.texture) ? names[b.texture] : "(text, masks)";
        if (b.blend == SDL_BLENDMODE_ADD) name += " [add]";
        if (b.blend == SDL_BLENDMODE_MOD) name += " [multiply]";
        blendedBy[name] += area;
    }
    out.byPicture.assign(blendedBy.begin(), blendedBy.end());
    std::sort(out.byPicture.begin(), out.byPicture.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

// Sets the blended and unblended counters of the frame now drawn and prints the
// pictures that blend most of it, in window pixels.
inline void blendCounters(benchmark::State& state, plat::Platform& p, const char* frame) {
    const BlendShare s = blendShare(p);
    const double window = static_cast<double>(p.pixelWidth()) * p.pixelHeight();
    if (window <= 0) return;
    state.counters["blended_per_window_pixel"] = s.blended / window;
    state.counters["unblended_per_window_pixel"] = s.unblended / window;
    std::fprintf(stderr, "%s: blended %.2f, unblended %.2f window pixels; blended most:\n", frame, s.blended / window,
                 s.unblended / window);
    for (size_t i = 0; i < s.byPicture.size() && i < 10; ++i)
        std::fprintf(stderr, "  %6.3f  %s\n", s.byPicture[i].second / window, s.byPicture[i].first.c_str());
}

} // namespace bench
