#include "platform/render/software_blit.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {

// SDL's bilinear stretch: 7-bit weights, source pixel centres found in 16.16
// fixed point, the first and last rows and columns held at the picture's edge.
struct Scaler {
    int start = 0, step = 0, leftPad = 0, rightPad = 0;
    Scaler(int srcN, int dstN) {
        step = static_cast<int>((static_cast<Uint32>(srcN) << 16) / static_cast<Uint32>(dstN));
        const Sint64 half = static_cast<Sint64>(step) * 0x8000;
        start = static_cast<int>((half + 0x8000) >> 16) - 0x8000;
        int fp = start;
        for (int i = 0; i < dstN; ++i, fp += step) {
            if (fp < 0) ++leftPad;
            else if (static_cast<int>(static_cast<Uint32>(fp) >> 16) > srcN - 2) ++rightPad;
        }
    }
    // The source index and the weight (0..128) of the one after it, for output i of n.
    void at(int i, int n, int srcN, int& index, int& weight) const {
        if (i < leftPad) {
            index = 0;
            weight = 0;
        } else if (i > n - 1 - rightPad) {
            index = srcN - 2;
            weight = 128;
        } else {
            const int fp = start + i * step;
            index = static_cast<int>(static_cast<Uint32>(fp) >> 16);
            weight = (fp >> 9) & 127;
        }
    }
};

inline unsigned div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }  // exact up to 255 * 255

struct Rgba {
    unsigned r, g, b, a;
};

// RGBA as a little-endian word: red in the low byte.
inline Rgba fromRgba(Uint32 p) { return {p & 255, (p >> 8) & 255, (p >> 16) & 255, p >> 24}; }
inline Uint32 toRgba(const Rgba& c) { return (c.a << 24) | (c.b << 16) | (c.g << 8) | c.r; }

// SDL's generic blitters: modulate, premultiply, then blend dividing by 255.
struct Generic {
    unsigned mr, mg, mb, ma;
    bool modColor, modAlpha;
    SDL_BlendMode blend;
    Uint32 operator()(Rgba s, Uint32 dstPixel) const {
        if (modColor) {
            s.r = s.r * mr / 255;
            s.g = s.g * mg / 255;
            s.b = s.b * mb / 255;
        }
        if (modAlpha) s.a = s.a * ma / 255;
        if ((blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD) && s.a < 255) {
            s.r = div255(s.r * s.a);
            s.g = div255(s.g * s.a);
            s.b = div255(s.b * s.a);
        }
        if (blend == SDL_BLENDMODE_NONE) return toRgba(s);
        Rgba d = fromRgba(dstPixel);
        switch (blend) {
        case SDL_BLENDMODE_BLEND: {
            const unsigned inv = 255 - s.a;
            d = {s.r + div255(inv * d.r), s.g + div255(inv * d.g), s.b + div255(inv * d.b), s.a + div255(inv * d.a)};
            break;
        }
        case SDL_BLENDMODE_ADD:
            d.r = std::min(255u, s.r + d.r);
            d.g = std::min(255u, s.g + d.g);
            d.b = std::min(255u, s.b + d.b);
            break;
        default:  // SDL_BLENDMODE_MOD
            d.r = div255(s.r * d.r);
            d.g = div255(s.g * d.g);
            d.b = div255(s.b * d.b);
            break;
        }
        return toRgba(d);
    }
};

#if defined(__SSE2__)
// Four channels in 16-bit lanes, the pixel's byte order.
inline __m128i lanes(Uint32 p) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), _mm_setzero_si128()); }
inline Uint32 packed(__m128i v) { return static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))); }
inline __m128i div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
inline __m128i alphaLanes(__m128i v) { return _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)); }

// SDL's SSE2 bilinear step for one output pixel (it keeps full precision between
// the vertical and the horizontal pass, unlike its plain C one).
inline __m128i stretchedLanes(const Uint8* r0, const Uint8* r1, int index, int weight, __m128i h0, __m128i h1) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + 4 * index));
    const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + 4 * index));
    __m128i k = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), h1),
                              _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), h0));
    const __m128i w = _mm_set_epi16(static_cast<short>(weight), static_cast<short>(128 - weight),
                                    static_cast<short>(weight), static_cast<short>(128 - weight),
                                    static_cast<short>(weight), static_cast<short>(128 - weight),
                                    static_cast<short>(weight), static_cast<short>(128 - weight));
    const __m128i l = _mm_unpacklo_epi64(k, k);
    k = _mm_madd_epi16(_mm_unpackhi_epi16(l, k), w);
    const __m128i d = _mm_srli_epi32(k, 14);
    return _mm_packs_epi32(d, d);
}
#endif

} // namespace

bool SoftwareBlitter::copy(SDL_Surface* target, const SoftwarePicture& pic, const SDL_Rect& src, const SDL_Rect& dst,
                           SDL_Color mod, SDL_BlendMode blend) {
#if !defined(__SSE2__)
    // SDL stretches with other arithmetic where it has no SSE2.
    (void)target, (void)pic, (void)src, (void)dst, (void)mod, (void)blend;
    return false;
#else
    if (!target || target->format->format != SDL_PIXELFORMAT_RGBA32 || !pic.pixels) return false;
    if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_ADD &&
        blend != SDL_BLENDMODE_MOD)
        return false;
    if (!pic.alpha && blend != SDL_BLENDMODE_NONE) return false;  // SDL's surface-alpha routines
    if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > pic.w || src.y + src.h > pic.h)
        return false;
    const bool scaled = src.w != dst.w || src.h != dst.h;
    if (scaled && (src.w < 2 || src.h < 2 || src.w > 65535 || src.h > 65535 || dst.w > 65535 || dst.h > 65535))
        return false;
    if (dst.w <= 0 || dst.h <= 0) return true;  // SDL draws nothing either

    const int x0 = std::max(0, dst.x), y0 = std::max(0, dst.y);
    const int x1 = std::min(target->w, dst.x + dst.w), y1 = std::min(target->h, dst.y + dst.h);
    if (x1 <= x0 || y1 <= y0) return true;

    const bool modColor = (mod.r & mod.g & mod.b) != 255, modAlpha = mod.a != 255;
    const Generic generic{mod.r, mod.g, mod.b, mod.a, modColor, modAlpha, blend};
    // A plain blend of the picture's own alpha takes SDL's MMX routine, which
    // shifts by 8 where the others divide by 255.
    const bool mmx = blend == SDL_BLENDMODE_BLEND && !modColor && !modAlpha;
    // Multiplying by 255 and dividing by 255 keeps a channel, so the modulation
    // can always apply; lanes in the target's order: red, green, blue, alpha.
    const __m128i modLanes = _mm_set_epi16(0, 0, 0, 0, static_cast<short>(mod.a), static_cast<short>(mod.b),
                                           static_cast<short>(mod.g), static_cast<short>(mod.r));
    const __m128i alphaOnly = _mm_set_epi16(0, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourOnly = _mm_set_epi16(0, 0, 0, 0, 0, 255, 255, 255);
    const __m128i full = _mm_set1_epi16(255);
    const Uint8* base = pic.pixels + static_cast<ptrdiff_t>(src.y) * pic.pitch + 4 * src.x;
    auto* out = static_cast<Uint8*>(target->pixels);

    // s: the source pixel in lanes of its own byte order; d: the target pixel.
    auto put = [&](__m128i s, Uint32& d) {
        if (!pic.alpha) s = _mm_or_si128(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 0, 1, 2)), alphaOnly);  // XRGB to RGBA
        if (mmx) {
            const Uint32 sp = packed(s);
            const unsigned a = sp >> 24;
            if (a == 0) return;
            if (a == 255) {
                d = sp;
                return;
            }
            const __m128i av = alphaLanes(s);
            const __m128i mulS = _mm_or_si128(_mm_and_si128(av, colourOnly), alphaOnly);
            const __m128i inv = _mm_sub_epi16(full, av);
            d = packed(_mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, mulS), 8),
                                     _mm_srli_epi16(_mm_mullo_epi16(lanes(d), inv), 8)));
            return;
        }
        if (blend == SDL_BLENDMODE_NONE) {
            d = packed(div255(_mm_mullo_epi16(s, modLanes)));
            return;
        }
        if (blend == SDL_BLENDMODE_BLEND) {
            s = div255(_mm_mullo_epi16(s, modLanes));
            const __m128i av = alphaLanes(s);
            s = div255(_mm_mullo_epi16(s, _mm_or_si128(_mm_and_si128(av, colourOnly), alphaOnly)));
            const __m128i inv = _mm_sub_epi16(full, av);
            d = packed(_mm_add_epi16(s, div255(_mm_mullo_epi16(inv, lanes(d)))));
            return;
        }
        d = generic(fromRgba(packed(s)), d);
    };

    if (!scaled) {
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<Uint32*>(out + static_cast<ptrdiff_t>(y) * target->pitch);
            const auto* line = reinterpret_cast<const Uint32*>(base + static_cast<ptrdiff_t>(y - dst.y) * pic.pitch);
            for (int x = x0; x < x1; ++x) put(lanes(line[x - dst.x]), row[x]);
        }
        return true;
    }

    const Scaler across(src.w, dst.w), down(src.h, dst.h);
    column_.resize(static_cast<size_t>(x1 - x0));
    weight_.resize(column_.size());
    for (int x = x0; x < x1; ++x)
        across.at(x - dst.x, dst.w, src.w, column_[static_cast<size_t>(x - x0)], weight_[static_cast<size_t>(x - x0)]);
    for (int y = y0; y < y1; ++y) {
        const int i = y - dst.y;
        int index = 0, w = 0;
        down.at(i, dst.h, src.h, index, w);
        // Rows held at an edge take that edge alone; inside, a row and the next.
        const bool edge = i < down.leftPad || i > dst.h - 1 - down.rightPad;
        if (edge) index = i < down.leftPad ? 0 : src.h - 1;
        const Uint8* r0 = base + static_cast<ptrdiff_t>(index) * pic.pitch;
        const Uint8* r1 = edge ? r0 : r0 + pic.pitch;
        const short h0 = static_cast<short>(edge ? 0 : w);
        const __m128i h0v = _mm_set1_epi16(h0), h1v = _mm_set1_epi16(static_cast<short>(128 - h0));
        auto* row = reinterpret_cast<Uint32*>(out + static_cast<ptrdiff_t>(y) * target->pitch);
        for (int x = x0; x < x1; ++x) {
            const size_t k = static_cast<size_t>(x - x0);
            put(stretchedLanes(r0, r1, column_[k], weight_[k], h0v, h1v), row[x]);
        }
    }
    return true;
#endif
}

} // namespace plat
