/*
 * Works out which part of a picture is kept and where that part belongs. readPictureTrim takes the
 * rectangle from the small JSON table that trimTablePath names, checks it against the decoded size
 * and scales it to the picture's pixels. trimOf turns that into fractions, which keptOf and
 * samplesAsWhole apply to the rectangle the whole picture would fill. A table that fails a check
 * yields nothing, so the picture is simply drawn whole.
 */
#include "platform/render/picture_trim.h"

#include <cmath>
#include <system_error>

#include "platform/storage/json_file.h"

namespace plat {

Bounds PictureTrim::keptOf(const Bounds& whole) const {
    const float w = whole.xMax - whole.xMin, h = whole.yMax - whole.yMin;
    return {whole.xMin + w * left, whole.yMin + h * top, whole.xMin + w * right, whole.yMin + h * bottom};
}

bool PictureTrim::samplesAsWhole(const Affine& t, const Bounds& whole, int keptWidth, int keptHeight) const {
    if (!trimmed()) return true;
    // Besides turned or skewed drawing, this refuses an empty kept part, which would divide by
    // zero below.
    if (t.b != 0 || t.c != 0 || right <= left || bottom <= top) return false;
    // Device pixels a texel, across and down.
    const float texelsX = static_cast<float>(keptWidth) / (right - left), texelsY = static_cast<float>(keptHeight) / (bottom - top);
    // Dividing kept texels by the kept fraction gives the whole picture's texels: 200 texels over
    // half the width means 400. Drawn 200 units wide at scale 1, that is 0.5 pixel a texel, which
    // passes. A mirrored scale is negative and fails.
    const float sx = t.a * (whole.xMax - whole.xMin) / texelsX, sy = t.d * (whole.yMax - whole.yMin) / texelsY;
    const auto plain = [](float s) { return std::fabs(s - 1) < 1e-4f || std::fabs(s - 0.5f) < 1e-4f; };
    return plain(sx) && plain(sy);
}

std::string trimTablePath(const std::string& picturePath) {
    const auto slash = picturePath.find_last_of('/');
    auto dot = picturePath.find_last_of('.');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension and becomes
    // "a.b/c.trim.json".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = picturePath.size();
    std::string base = picturePath.substr(0, dot);
    if (base.size() > 3 && base.compare(base.size() - 3, 3, "@2x") == 0) base.resize(base.size() - 3);
    return base + ".trim.json";
}

std::optional<PixelRect> readPictureTrim(const std::filesystem::path& table, int width, int height, const LogSink& log) {
    std::error_code ec;
    // With an error code this does not throw; a path that cannot be examined counts as having no
    // table, without a log line.
    if (!std::filesystem::exists(table, ec)) return std::nullopt;
    const std::string where = table.string() + ": ";
    auto refuse = [&](const std::string& why) -> std::optional<PixelRect> {
        if (log) log(where + why + "; the picture is drawn whole");
        return std::nullopt;
    };
    const JsonLimits small{.maxBytes = 4096, .maxDepth = 4, .maxMembers = 16};
    // Set when the reader has already logged its reason, so that refuse does not add a second
    // line.
    bool told = false;
    const auto j = readJsonFile(table, [&](std::string_view line) {
        told = true;
        if (log) log(std::string(line) + "; the picture is drawn whole");
    }, small);
    if (!j) return told ? std::nullopt : refuse("cannot be read");
    if (!j->is_object()) return refuse("is not an object");
    // Whole numbers of 1x pixels, each within a sane picture size.
    auto whole = [&](const char* key, long& out) {
        const auto it = j->find(key);
        if (it == j->end() || !it->is_number()) return false;
        const double v = it->get<double>();
        // The upper bound also keeps the cast, the sums and the doubling further down well within
        // range.
        if (!std::isfinite(v) || v < 0 || v > 65536 || v != std::floor(v)) return false;
        out = static_cast<long>(v);
        return true;
    };
    // Left unset until whole() succeeds; the chain below returns at the first failure, so none is
    // read before all six are filled.
    long x, y, w, h, sw, sh;
    if (!whole("x", x) || !whole("y", y) || !whole("width", w) || !whole("height", h) || !whole("sourceWidth", sw) ||
        !whole("sourceHeight", sh))
        return refuse("needs whole numbers x, y, width, height, sourceWidth and sourceHeight");
    if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0 || x + w > sw || y + h > sh)
        return refuse("its kept part is empty or leaves the picture");
    // The picture is the table's size or twice it (its @2x).
    const long scale = width / sw;
    // The division drops any remainder, so the products are compared as well: 401 over 200 gives
    // 2, but 400 is not 401 and the table is refused.
    if ((scale != 1 && scale != 2) || width != sw * scale || height != sh * scale)
        return refuse("is for a " + std::to_string(sw) + "x" + std::to_string(sh) + " picture, not " + std::to_string(width) +
                      "x" + std::to_string(height));
    return PixelRect{static_cast<int>(x * scale), static_cast<int>(y * scale), static_cast<int>(w * scale),
                     static_cast<int>(h * scale)};
}

PictureTrim trimOf(const PixelRect& kept, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    // A rectangle covering the whole picture gives exactly 0, 0, 1, 1, which trimmed() reports as
    // not trimmed.
    return {static_cast<float>(kept.x) / fw, static_cast<float>(kept.y) / fh, static_cast<float>(kept.x + kept.w) / fw,
            static_cast<float>(kept.y + kept.h) / fh};
}

} // namespace plat
