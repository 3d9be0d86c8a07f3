#include "platform/render/group_picture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/renderer.h"
#include "platform/render/target.h"
#include "platform/storage/image_header.h"
#include "platform/storage/picture_file.h"

namespace plat {

Bounds drawnBounds(const Node& node) {
    const Bounds b = node.localBounds();
    if (b.empty()) return {};
    const Affine t = node.localTransform();
    const float xs[4] = {b.xMin, b.xMax, b.xMax, b.xMin};
    const float ys[4] = {b.yMin, b.yMin, b.yMax, b.yMax};
    Bounds out;
    for (int i = 0; i < 4; ++i) {
        float px, py;
        t.apply(xs[i], ys[i], px, py);
        out = i == 0 ? Bounds{px, py, px, py}
                     : Bounds{std::min(out.xMin, px), std::min(out.yMin, py), std::max(out.xMax, px),
                              std::max(out.yMax, py)};
    }
    return out;
}

bool drawToPicture(const Node& node, int width, int height, const std::filesystem::path& file,
                   const PictureSource& source, const LogSink& log) {
    const auto refuse = [&](const std::string& why) {
        if (log) log("picture: " + file.string() + " not drawn: " + why);
        return false;
    };
    if (width <= 0 || height <= 0)
        return refuse("a size of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    if (const std::string why = pictureOverLimits({width, height}, PictureLimits{}); !why.empty()) return refuse(why);
    const Bounds b = drawnBounds(node);
    const bool finite = std::isfinite(b.xMin) && std::isfinite(b.yMin) && std::isfinite(b.xMax) && std::isfinite(b.yMax);
    if (!node.visible || node.alpha <= 0 || b.empty() || !finite) return refuse("it draws nothing");

    auto target = OffscreenTarget::create(width, height);
    if (!target) return refuse(std::string("no surface to draw on (") + SDL_GetError() + ")");
    Renderer renderer(target->renderer(), source.resourceRoot, source.fonts);
    const Affine fit = Affine::scale(static_cast<float>(width) / (b.xMax - b.xMin),
                                     static_cast<float>(height) / (b.yMax - b.yMin)) *
                       Affine::translate(-b.xMin, -b.yMin);
    // Pictures come at the density the object's own units are drawn at.
    renderer.setPixelsPerUnit((fit * node.localTransform()).meanScale());
    renderer.beginFrame(Color{0, 0, 0, 0});
    renderer.draw(node, fit);
    renderer.endFrame();
    SDL_RenderFlush(target->renderer());
    return savePicture(*target->surface(), file, log);
}

} // namespace plat
