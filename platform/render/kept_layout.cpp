#include "platform/render/kept_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
void packRows(std::vector<KeptLayout::Piece>& pieces, int& width, int& height) {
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

// Each piece, tallest first, where its top stays lowest over the tops of those
// placed before it (the skyline), leftmost among equals, in the given width:
// a narrow tall frame no longer sets the height of a whole row. The height
// used, or -1 when a piece is wider than the width.
int packSkyline(std::vector<KeptLayout::Piece>& pieces, int width) {
    struct Segment {
        int x, w, y;
    };
    std::vector<Segment> sky{{0, width, 0}}, next;
    int height = 0;
    for (auto& p : pieces) {
        int bestTop = -1, bestX = 0;
        for (size_t i = 0; i < sky.size() && sky[i].x + p.from.w <= width; ++i) {
            int top = 0;
            for (size_t j = i; j < sky.size() && sky[j].x < sky[i].x + p.from.w; ++j) top = std::max(top, sky[j].y);
            if (bestTop < 0 || top < bestTop) {
                bestTop = top;
                bestX = sky[i].x;
            }
        }
        if (bestTop < 0) return -1;
        p.toX = bestX;
        p.toY = bestTop;
        const int end = bestX + p.from.w;
        next.clear();
        for (const auto& seg : sky) {
            const int a = seg.x, b = seg.x + seg.w;
            if (b <= bestX || a >= end) {
                next.push_back(seg);
                continue;
            }
            if (a < bestX) next.push_back({a, bestX - a, seg.y});
            if (b > end) next.push_back({end, b - end, seg.y});
        }
        next.push_back({bestX, p.from.w, bestTop + p.from.h});
        std::sort(next.begin(), next.end(), [](const Segment& a, const Segment& b) { return a.x < b.x; });
        sky.clear();
        for (const auto& seg : next) {
            if (!sky.empty() && sky.back().y == seg.y) sky.back().w += seg.w;
            else sky.push_back(seg);
        }
        height = std::max(height, bestTop + p.from.h);
    }
    return height;
}

// The smallest texture of a few widths between the widest piece and all of
// them side by side. Very many pieces are laid in rows, which costs less to work out.
void pack(std::vector<KeptLayout::Piece>& pieces, int& width, int& height) {
    constexpr size_t kMostForSkyline = 400;
    if (pieces.size() > kMostForSkyline) {
        packRows(pieces, width, height);
        return;
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const auto& a, const auto& b) { return a.from.h != b.from.h ? a.from.h > b.from.h : a.from.w > b.from.w; });
    int64_t widest = 1, total = 0;
    for (const auto& p : pieces) {
        widest = std::max<int64_t>(widest, p.from.w);
        total += p.from.w;
    }
    constexpr int kWidths = 40;
    int64_t bestArea = -1;
    int bestWidth = static_cast<int>(widest);
    for (int k = 0; k < kWidths; ++k) {
        const auto w = static_cast<int>(widest + (std::max<int64_t>(total, widest) - widest) * k / (kWidths - 1));
        const int h = packSkyline(pieces, w);
        if (h < 0) continue;
        const int64_t area = static_cast<int64_t>(w) * h;
        if (bestArea < 0 || area < bestArea) {
            bestArea = area;
            bestWidth = w;
        }
    }
    height = packSkyline(pieces, bestWidth);
    width = 0;
    for (const auto& p : pieces) width = std::max(width, p.toX + p.from.w);
}

// Sizes near the packed one where every kept frame's coordinates come out
// exact (see keptCoordinate); false when none within reach does. Across and
// down are independent, so each grows on its own.
bool placeCoordinates(KeptLayout& l, const SheetOptions& sheet) {
    constexpr int kMostGrowth = 256;
    const auto fits = [&](bool across, int size, bool store) {
        for (const auto& p : l.pieces) {
            auto& s = l.shifts[static_cast<size_t>(p.frame - 1)];
            const FrameCoordinates c = frameCoordinates(sheet.frames[static_cast<size_t>(p.frame - 1)], sheet);
            const int whole = across ? l.sheetWidth : l.sheetHeight, shift = across ? s.dx : s.dy;
            const auto lo = keptCoordinate(across ? c.u0 : c.v0, whole, shift, size);
            const auto hi = keptCoordinate(across ? c.u1 : c.v1, whole, shift, size);
            if (!lo || !hi) return false;
            if (store) (across ? s.at.u0 : s.at.v0) = *lo, (across ? s.at.u1 : s.at.v1) = *hi;
        }
        return true;
    };
    for (const bool across : {true, false}) {
        int& size = across ? l.width : l.height;
        int grow = 0;
        while (grow < kMostGrowth && !fits(across, size + grow, false)) ++grow;
        if (grow == kMostGrowth) return false;
        size += grow;
        fits(across, size, true);
    }
    return true;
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
