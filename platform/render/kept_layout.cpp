#include "platform/render/kept_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>


namespace plat {

FrameCoordinates frameCoordinates(const SheetFrame& f, const SheetOptions& sheet) {
    const float cw = static_cast<float>(sheet.sheetContentWidth);
    const float ch = static_cast<float>(sheet.sheetContentHeight);
    return {static_cast<float>(f.x) / cw, static_cast<float>(f.y) / ch, static_cast<float>(f.x + f.width) / cw,
            static_cast<float>(f.y + f.height) / ch};
}

std::optional<float> keptCoordinate(float u, int size, int shift, int keptSize) {
    // Renderers truncate a coordinate both ways: down where it is a corner, and
    // towards zero where a mirrored corner is taken from it. Where the shifted
    // place has no float of its own, the one next to it on the same side of the
    // whole texel keeps both truncations.
    const float texel = u * static_cast<float>(size);
    const double exact = static_cast<double>(texel) - shift;
    float target = static_cast<float>(exact);
    if (static_cast<double>(target) != exact && std::floor(exact) != exact && target == std::floor(target))
        target = std::nextafter(target, exact > target ? HUGE_VALF : -HUGE_VALF);
    const float k = static_cast<float>(keptSize);
    float up = target / k, down = up;
    if (up * k == target) return up;
    for (int i = 0; i < 6; ++i) {
        up = std::nextafter(up, HUGE_VALF);
        down = std::nextafter(down, -HUGE_VALF);
        if (up * k == target) return up;
        if (down * k == target) return down;
    }
    return std::nullopt;
}

namespace {

bool inside(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// Rows of pieces, tallest first, in a width that makes the whole about square.
void pack(std::vector<KeptLayout::Piece>& pieces, int& width, int& height) {
    std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.from.h > b.from.h; });
    double area = 0;
    int widest = 1;
    for (const auto& p : pieces) {
        area += static_cast<double>(p.from.w) * p.from.h;
        widest = std::max(widest, p.from.w);
    }
    width = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area) * 1.05)));
    int x = 0, y = 0, rowHeight = 0, used = 0;
    for (auto& p : pieces) {
        if (x + p.from.w > width) {
            y += rowHeight;
            x = rowHeight = 0;
        }
        p.toX = x;
        p.toY = y;
        x += p.from.w;
        used = std::max(used, x);
        rowHeight = std::max(rowHeight, p.from.h);
    }
    width = used;
    height = y + rowHeight;
}

// Sizes near the packed one where every kept frame's coordinates come out
// exact (see keptCoordinate); false when none within reach does.
bool placeCoordinates(KeptLayout& l, const SheetOptions& sheet) {
    const auto fits = [&](int w, int h, bool store) {
        for (const auto& p : l.pieces) {
            auto& s = l.shifts[static_cast<size_t>(p.frame - 1)];
            const FrameCoordinates c = frameCoordinates(sheet.frames[static_cast<size_t>(p.frame - 1)], sheet);
            const auto u0 = keptCoordinate(c.u0, l.sheetWidth, s.dx, w), u1 = keptCoordinate(c.u1, l.sheetWidth, s.dx, w);
            const auto v0 = keptCoordinate(c.v0, l.sheetHeight, s.dy, h), v1 = keptCoordinate(c.v1, l.sheetHeight, s.dy, h);
            if (!u0 || !u1 || !v0 || !v1) return false;
            if (store) s.at = {*u0, *v0, *u1, *v1};
        }
        return true;
    };
    for (int grow = 0; grow < 64; ++grow)
        for (int dw = 0; dw <= grow; ++dw) {
            const int w = l.width + dw, h = l.height + grow - dw;
            if (fits(w, h, false)) {
                l.width = w;
                l.height = h;
                return fits(w, h, true);
            }
        }
    return false;
}

} // namespace

std::optional<KeptLayout> layoutKeptFrames(const SheetOptions& sheet, int width, int height, const std::vector<int>& frames,
                                           const std::string& name, const LogSink& log) {
    if (width <= 0 || height <= 0 || sheet.sheetContentWidth <= 0 || sheet.sheetContentHeight <= 0) return std::nullopt;
    KeptLayout l;
    l.sheetWidth = width;
    l.sheetHeight = height;
    l.shifts.resize(sheet.frames.size());
    int unknown = 0;
    const double sx = static_cast<double>(width) / sheet.sheetContentWidth;
    const double sy = static_cast<double>(height) / sheet.sheetContentHeight;
    for (int n : frames) {
        if (n < 1 || static_cast<size_t>(n) > sheet.frames.size()) {
            ++unknown;
            continue;
        }
        const SheetFrame& f = sheet.frames[static_cast<size_t>(n - 1)];
        if (f.width <= 0 || f.height <= 0) continue;  // draws nothing
        const double x0 = f.x * sx, y0 = f.y * sy, x1 = (static_cast<double>(f.x) + f.width) * sx,
                     y1 = (static_cast<double>(f.y) + f.height) * sy;
        if (!inside(x0, 0, width) || !inside(x1, 0, width) || !inside(y0, 0, height) || !inside(y1, 0, height)) {
            if (log) log("render: " + name + ": frame " + std::to_string(n) + " reaches outside the picture; the sheet is held whole");
            return std::nullopt;
        }
        const int px = static_cast<int>(std::floor(x0)) - kKeptBorder, py = static_cast<int>(std::floor(y0)) - kKeptBorder;
        const PixelRect from{px, py, static_cast<int>(std::ceil(x1)) + kKeptBorder - px, static_cast<int>(std::ceil(y1)) + kKeptBorder - py};
        l.pieces.push_back({n, from, 0, 0});
    }
    if (unknown && log)
        log("render: " + name + ": " + std::to_string(unknown) + " kept frame(s) not in its table; left out");
    if (l.pieces.empty()) return std::nullopt;
    pack(l.pieces, l.width, l.height);
    for (const auto& p : l.pieces) {
        auto& s = l.shifts[static_cast<size_t>(p.frame - 1)];
        s = {p.from.x - p.toX, p.from.y - p.toY, true, {}};
    }
    if (!placeCoordinates(l, sheet)) {
        if (log) log("render: " + name + ": its kept frames cannot be placed texel for texel; the sheet is held whole");
        return std::nullopt;
    }
    // Not worth a texture of its own.
    if (static_cast<double>(l.width) * l.height >= static_cast<double>(width) * height) return std::nullopt;
    return l;
}

void copyKeptRows(const KeptLayout& l, int first, int count, const Uint8* rows, int pitch, Uint8* out, int outPitch) {
    const int w = l.sheetWidth, h = l.sheetHeight;
    for (const auto& p : l.pieces) {
        // Rows of the piece whose (edge-held) sheet row is in this band.
        for (int r = 0; r < p.from.h; ++r) {
            const int sy = std::clamp(p.from.y + r, 0, h - 1);
            if (sy < first || sy >= first + count) continue;
            const auto* src = reinterpret_cast<const Uint32*>(rows + static_cast<ptrdiff_t>(sy - first) * pitch);
            auto* dst = reinterpret_cast<Uint32*>(out + static_cast<ptrdiff_t>(p.toY + r) * outPitch) + p.toX;
            const int inFrom = std::max(0, p.from.x), inTo = std::min(w, p.from.x + p.from.w);
            for (int c = p.from.x; c < inFrom; ++c) dst[c - p.from.x] = src[0];
            if (inTo > inFrom)
                std::memcpy(dst + (inFrom - p.from.x), src + inFrom, static_cast<size_t>(inTo - inFrom) * 4);
            for (int c = std::max(inTo, p.from.x); c < p.from.x + p.from.w; ++c) dst[c - p.from.x] = src[w - 1];
        }
    }
}

} // namespace plat
