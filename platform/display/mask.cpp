/*
 * Hides or fades drawn pixels by the brightness of a mask picture. loadMaskPixels turns the
 * picture into one luminance byte per pixel, maskCoverage samples those at the centre of each
 * window pixel, and applyCoverage multiplies the samples into the alpha. The last two are separate
 * steps so that coverage can be reused, and applyMask runs both in turn.
 */
#include "platform/display/mask.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/storage/picture_file.h"

namespace plat {

// Works in units, not pixels, so a doubled picture covers the same area. With 200 pixels over 100
// units, mx = 0 gives px = 99.5, an even blend of columns 99 and 100.
float MaskPixels::sample(float mx, float my) const {
    if (pixelWidth <= 0 || pixelHeight <= 0 || width <= 0 || height <= 0) return 0;
    // Pixel coordinates with pixel centres at whole numbers.
    const float px = (mx / width + 0.5f) * static_cast<float>(pixelWidth) - 0.5f;
    const float py = (my / height + 0.5f) * static_cast<float>(pixelHeight) - 0.5f;
    // The range reaches almost one pixel beyond the picture, where the border blends into 0 and
    // gives a soft edge. Written as a negation, the test also turns away NaN, which must not reach
    // the casts to int.
    if (!(px > -1.f && py > -1.f && px < static_cast<float>(pixelWidth) && py < static_cast<float>(pixelHeight)))
        return 0;
    const int x0 = static_cast<int>(std::floor(px)), y0 = static_cast<int>(std::floor(py));
    const float fx = px - static_cast<float>(x0), fy = py - static_cast<float>(y0);
    auto at = [&](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= pixelWidth || y >= pixelHeight) return 0;
        return static_cast<float>(luminance[static_cast<size_t>(y) * static_cast<size_t>(pixelWidth) +
                                            static_cast<size_t>(x)]) / 255.f;
    };
    const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

namespace {

plat::SurfacePtr loadRgba(const std::filesystem::path& file) {
    const plat::SurfacePtr raw = plat::loadPicture(file);
    if (!raw) return nullptr;
    // RGBA32 means the byte order R, G, B, A on every platform, which the p[0] to p[3] reads below
    // rely on.
    return plat::SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

} // namespace

std::optional<MaskPixels> loadMaskPixels(const std::filesystem::path& resourceRoot, const std::string& path,
                                         bool useDouble) {
    // The plain file gives the size in units; only the file whose pixels are
    // used is decoded.
    const auto size = plat::readImageSize(resourceRoot / path);
    plat::SurfacePtr src;
    if (size && useDouble) {
        const auto dot = path.find_last_of('.');
        const std::string p2 = dot == std::string::npos ? path + "@2x" : path.substr(0, dot) + "@2x" + path.substr(dot);
        std::error_code ec;
        if (std::filesystem::exists(resourceRoot / p2, ec)) src = loadRgba(resourceRoot / p2);
    }
    // Also the way back when the doubled file is there but does not decode. Without a size nothing
    // is loaded, so past the check on src the size is known to be set.
    if (size && !src) src = loadRgba(resourceRoot / path);
    if (!src) {
        std::fprintf(stderr, "render: no mask picture at %s\n", path.c_str());
        return std::nullopt;
    }
    MaskPixels m;
    m.width = static_cast<float>(size->width);
    m.height = static_cast<float>(size->height);
    m.pixelWidth = src->w;
    m.pixelHeight = src->h;
    m.luminance.resize(static_cast<size_t>(src->w) * static_cast<size_t>(src->h));
    SDL_LockSurface(src.get());
    const auto* bytes = static_cast<const uint8_t*>(src->pixels);
    for (int y = 0; y < src->h; ++y) {
        // Rows are found through the pitch, as a surface may pad them beyond 4 * w bytes.
        const uint8_t* row = bytes + static_cast<ptrdiff_t>(y) * src->pitch;
        for (int x = 0; x < src->w; ++x) {
            const uint8_t* p = row + 4 * x;
            // Luminance of the picture over black, so a transparent pixel hides too.
            const float lum = (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) * (static_cast<float>(p[3]) / 255.f);
            // White at alpha 128 and opaque grey of 128 both store 128, so they hide equally.
            m.luminance[static_cast<size_t>(y) * static_cast<size_t>(src->w) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::lround(std::clamp(lum, 0.f, 255.f)));
        }
    }
    SDL_UnlockSurface(src.get());
    return m;
}

void maskCoverage(std::vector<float>& out, int w, int h, int originX, int originY, const Affine& windowToMask,
                  const MaskPixels& mask) {
    // A vector passed in again keeps its storage when it is large enough. A negative size gives an
    // empty result, and the loops then do not run.
    out.resize(static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)));
    float* l = out.data();
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            float mx, my;
            // The half pixel moves from the corner to the centre of the window pixel; without it
            // the mask would sit half a pixel off.
            windowToMask.apply(static_cast<float>(originX + i) + 0.5f, static_cast<float>(originY + j) + 0.5f, mx,
                               my);
            *l++ = mask.sample(mx, my);
        }
}

// Changes the pixels in place from premultiplied to straight alpha, so it must run once per drawn
// block: a second pass would divide the colours again. The coverage holds w values per row without
// gaps, each from 0 to 1.
void applyCoverage(uint8_t* rgba, int w, int h, int stride, const float* coverage) {
    for (int j = 0; j < h; ++j) {
        uint8_t* row = rgba + static_cast<ptrdiff_t>(j) * stride;
        const float* l = coverage + static_cast<ptrdiff_t>(j) * w;
        for (int i = 0; i < w; ++i) {
            uint8_t* p = row + 4 * i;
            const uint8_t a = p[3];
            // A fully transparent pixel has no colour to recover, and dividing by its alpha would
            // be a division by zero.
            if (a == 0) {
                p[0] = p[1] = p[2] = 0;
                continue;
            }
            // The colour is divided by the alpha from before masking, with half of it added for
            // rounding: 100 at alpha 200 becomes 25600 / 200 = 128. Coverage 0.5 then lowers only
            // the alpha, to 100. The cap at 255 catches a colour larger than its alpha.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::min(255, (p[c] * 255 + a / 2) / a));
            p[3] = static_cast<uint8_t>(std::lround(static_cast<float>(a) * l[i]));
        }
    }
}

void applyMask(uint8_t* rgba, int w, int h, int stride, int originX, int originY, const Affine& windowToMask,
               const MaskPixels& mask) {
    std::vector<float> coverage;
    maskCoverage(coverage, w, h, originX, originY, windowToMask, mask);
    applyCoverage(rgba, w, h, stride, coverage.data());
}

} // namespace plat
