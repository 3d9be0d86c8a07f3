#include "platform/render/software_blit.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/render/tiled_picture.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KR_HAS_WIDE 1
#define KR_WIDE __attribute__((target("avx2")))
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

#if defined(__SSE2__)
// Two pixels in eight 16-bit lanes, each in its own byte order; a lone pixel
// takes the low four lanes.
inline __m128i twoLanes(const Uint32* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}
inline __m128i oneLanes(const Uint32* p) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(*p)), _mm_setzero_si128());
}
inline void storeTwo(Uint32* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v)); }
inline void storeOne(Uint32* p, __m128i v) { *p = static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))); }
inline __m128i div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
inline __m128i alphaLanes(__m128i v) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
inline __m128i select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The horizontal step: ki and kj hold two vertically mixed source pixels each,
// a pixel and the one after it, for two output pixels.
inline __m128i across(__m128i ki, __m128i kj, Uint32 wi, Uint32 wj) {
    // Each channel of a pixel next to the same channel of the one after it.
    const __m128i pi = _mm_madd_epi16(_mm_unpacklo_epi16(ki, _mm_srli_si128(ki, 8)),
                                      _mm_set1_epi32(static_cast<int>(wi)));
    const __m128i pj = _mm_madd_epi16(_mm_unpacklo_epi16(kj, _mm_srli_si128(kj, 8)),
                                      _mm_set1_epi32(static_cast<int>(wj)));
    return _mm_packs_epi32(_mm_srli_epi32(pi, 14), _mm_srli_epi32(pj, 14));
}

// SDL's SSE2 bilinear step for two output pixels (it keeps full precision
// between the vertical and the horizontal pass, unlike its plain C one): the
// source pairs at columns i and j of rows r0 and r1, with their horizontal
// weights packed as (128 - w) | w << 16.
inline __m128i stretchedPair(const Uint8* r0, const Uint8* r1, int i, int j, Uint32 wi, Uint32 wj, __m128i h0,
                             __m128i h1) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + 4 * i)),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + 4 * j)));
    const __m128i bottom = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + 4 * i)),
                                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + 4 * j)));
    return across(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), h1),
                                _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), h0)),
                  _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(top, zero), h1),
                                _mm_mullo_epi16(_mm_unpackhi_epi8(bottom, zero), h0)),
                  wi, wj);
}

// The same from a row of source columns already mixed vertically.
inline __m128i mixedPair(const Sint16* mixed, int i, int j, Uint32 wi, Uint32 wj) {
    return across(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mixed + 4 * i)),
                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(mixed + 4 * j)), wi, wj);
}

// How one rectangle's source pixels land on the target, two at a time.
struct Blend {
    bool xrgb = false, mmx = false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    __m128i mod, alphaOnly, colourOnly, full;

    Blend(SDL_Color m, SDL_BlendMode blend, bool pictureHasAlpha) : xrgb(!pictureHasAlpha), mode(blend) {
        const bool modColor = (m.r & m.g & m.b) != 255, modAlpha = m.a != 255;
        // A plain blend of the picture's own alpha takes SDL's MMX routine, which
        // shifts by 8 where the others divide by 255.
        mmx = blend == SDL_BLENDMODE_BLEND && !modColor && !modAlpha;
        // Multiplying by 255 and dividing by 255 keeps a channel, so the
        // modulation can always apply; lanes in the target's order: red, green,
        // blue, alpha.
        mod = _mm_set_epi16(static_cast<short>(m.a), static_cast<short>(m.b), static_cast<short>(m.g),
                            static_cast<short>(m.r), static_cast<short>(m.a), static_cast<short>(m.b),
                            static_cast<short>(m.g), static_cast<short>(m.r));
        alphaOnly = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        colourOnly = _mm_set_epi16(0, 255, 255, 255, 0, 255, 255, 255);
        full = _mm_set1_epi16(255);
    }

    // s: source pixels in lanes of their own byte order; d: the target's.
    __m128i operator()(__m128i s, __m128i d) const {
        if (xrgb) {  // XRGB to RGBA
            s = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
            s = _mm_or_si128(s, alphaOnly);
        }
        if (mmx) {
            // Clear pixels leave the target alone and opaque ones replace it.
            const __m128i av = alphaLanes(s);
            const __m128i mulS = _mm_or_si128(_mm_and_si128(av, colourOnly), alphaOnly);
            const __m128i blended = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, mulS), 8),
                                                  _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, av)), 8));
            const __m128i r = select(_mm_cmpeq_epi16(av, full), s, blended);
            return select(_mm_cmpeq_epi16(av, _mm_setzero_si128()), d, r);
        }
        s = div255(_mm_mullo_epi16(s, mod));
        switch (mode) {
        case SDL_BLENDMODE_NONE: return s;
        case SDL_BLENDMODE_BLEND: {
            const __m128i av = alphaLanes(s);
            s = div255(_mm_mullo_epi16(s, _mm_or_si128(_mm_and_si128(av, colourOnly), alphaOnly)));
            return _mm_add_epi16(s, div255(_mm_mullo_epi16(_mm_sub_epi16(full, av), d)));
        }
        case SDL_BLENDMODE_ADD: {
            // Premultiplied, added, held at 255; the target keeps its alpha.
            s = div255(_mm_mullo_epi16(s, alphaLanes(s)));
            return select(colourOnly, _mm_min_epi16(_mm_add_epi16(s, d), full), d);
        }
        default:  // SDL_BLENDMODE_MOD: the target's colour times the picture's; its alpha stays
            return select(colourOnly, div255(_mm_mullo_epi16(s, d)), d);
        }
    }
};

#if defined(KR_HAS_WIDE)
// The same arithmetic four pixels at a time where the processor has AVX2: each
// 128-bit half holds two pixels exactly as above.
KR_WIDE inline __m256i fourLanes(const Uint32* p) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}
KR_WIDE inline void storeFour(Uint32* p, __m256i v) {
    const __m256i k = _mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(k));
}
KR_WIDE inline __m256i div255(__m256i x) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}
KR_WIDE inline __m256i alphaLanes(__m256i v) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
KR_WIDE inline __m256i select(__m256i mask, __m256i yes, __m256i no) {
    return _mm256_or_si256(_mm256_and_si256(mask, yes), _mm256_andnot_si256(mask, no));
}

struct WideBlend {
    const Blend& b;
    __m256i mod, alphaOnly, colourOnly, full;
    KR_WIDE explicit WideBlend(const Blend& narrow)
        : b(narrow), mod(_mm256_broadcastsi128_si256(narrow.mod)), alphaOnly(_mm256_broadcastsi128_si256(narrow.alphaOnly)),
          colourOnly(_mm256_broadcastsi128_si256(narrow.colourOnly)), full(_mm256_set1_epi16(255)) {}

    KR_WIDE __m256i operator()(__m256i s, __m256i d) const {
        if (b.xrgb) {
            s = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
            s = _mm256_or_si256(s, alphaOnly);
        }
        if (b.mmx) {
            const __m256i av = alphaLanes(s);
            const __m256i mulS = _mm256_or_si256(_mm256_and_si256(av, colourOnly), alphaOnly);
            const __m256i blended =
                _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, mulS), 8),
                                 _mm256_srli_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(full, av)), 8));
            const __m256i r = select(_mm256_cmpeq_epi16(av, full), s, blended);
            return select(_mm256_cmpeq_epi16(av, _mm256_setzero_si256()), d, r);
        }
        s = div255(_mm256_mullo_epi16(s, mod));
        switch (b.mode) {
        case SDL_BLENDMODE_NONE: return s;
        case SDL_BLENDMODE_BLEND: {
            const __m256i av = alphaLanes(s);
            s = div255(_mm256_mullo_epi16(s, _mm256_or_si256(_mm256_and_si256(av, colourOnly), alphaOnly)));
            return _mm256_add_epi16(s, div255(_mm256_mullo_epi16(_mm256_sub_epi16(full, av), d)));
        }
        case SDL_BLENDMODE_ADD:
            s = div255(_mm256_mullo_epi16(s, alphaLanes(s)));
            return select(colourOnly, _mm256_min_epi16(_mm256_add_epi16(s, d), full), d);
        default:
            return select(colourOnly, div255(_mm256_mullo_epi16(s, d)), d);
        }
    }
};

// Four output pixels from a row of vertically mixed columns: the halves take
// pixels a and c, then b and d, so that packing puts them back in order.
KR_WIDE inline __m256i halves(const Sint16* m, int p, int q) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m + 4 * p))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + 4 * q)), 1);
}
KR_WIDE inline __m256i acrossHalves(__m256i k, Uint32 wp, Uint32 wq) {
    const __m256i w = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi32(static_cast<int>(wp))),
                                              _mm_set1_epi32(static_cast<int>(wq)), 1);
    return _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(k, _mm256_srli_si256(k, 8)), w), 14);
}
KR_WIDE inline __m256i mixedFour(const Sint16* m, const int* column, const Uint32* weight) {
    return _mm256_packs_epi32(acrossHalves(halves(m, column[0], column[2]), weight[0], weight[2]),
                              acrossHalves(halves(m, column[1], column[3]), weight[1], weight[3]));
}

// Rows four pixels at a time; each returns where it stopped, the rest left to
// the narrow loop.
KR_WIDE int wideCopyRow(const Blend& narrow, const Uint32* line, Uint32* row, int x, int x1) {
    const WideBlend put(narrow);
    for (; x + 4 <= x1; x += 4) storeFour(row + x, put(fourLanes(line + x), fourLanes(row + x)));
    return x;
}
KR_WIDE int wideMixedRow(const Blend& narrow, const Sint16* m, const int* column, const Uint32* weight, Uint32* row,
                         int n) {
    const WideBlend put(narrow);
    int k = 0;
    for (; k + 4 <= n; k += 4) storeFour(row + k, put(mixedFour(m, column + k, weight + k), fourLanes(row + k)));
    return k;
}
#endif
#endif

} // namespace

bool SoftwareBlitter::wideAvailable() {
#if defined(KR_HAS_WIDE)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool SoftwareBlitter::fill(SDL_Surface* target, const SDL_Rect& rect, SDL_Color c) {
#if !defined(__SSE2__)
    (void)target, (void)rect, (void)c;
    return false;
#else
    if (!target || target->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = static_cast<int>(std::min<Sint64>(target->w, static_cast<Sint64>(rect.x) + rect.w));
    const int y1 = static_cast<int>(std::min<Sint64>(target->h, static_cast<Sint64>(rect.y) + rect.h));
    if (x1 <= x0 || y1 <= y0 || c.a == 0) return true;  // at zero alpha every channel keeps its value
    // SDL_BlendFillRect: the colour premultiplied once, each pixel kept by
    // (255 - alpha) / 255, both divisions truncating.
    const unsigned a = c.a;
    const __m128i colour = _mm_set_epi16(static_cast<short>(a), static_cast<short>(c.b * a / 255),
                                         static_cast<short>(c.g * a / 255), static_cast<short>(c.r * a / 255),
                                         static_cast<short>(a), static_cast<short>(c.b * a / 255),
                                         static_cast<short>(c.g * a / 255), static_cast<short>(c.r * a / 255));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - a));
    const __m128i zero = _mm_setzero_si128();
    auto* out = static_cast<Uint8*>(target->pixels);
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<Uint32*>(out + static_cast<ptrdiff_t>(y) * target->pitch);
        int x = x0;
        for (; x + 4 <= x1; x += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i lo = _mm_add_epi16(div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep)), colour);
            const __m128i hi = _mm_add_epi16(div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep)), colour);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
        }
        for (; x < x1; ++x) storeOne(row + x, _mm_add_epi16(div255(_mm_mullo_epi16(oneLanes(row + x), keep)), colour));
    }
    return true;
#endif
}

bool SoftwareBlitter::copy(SDL_Surface* target, const SoftwarePicture& pic, const SDL_Rect& src, const SDL_Rect& dst,
                           SDL_Color mod, SDL_BlendMode blend) {
#if !defined(__SSE2__)
    // SDL stretches with other arithmetic where it has no SSE2.
    (void)target, (void)pic, (void)src, (void)dst, (void)mod, (void)blend;
    return false;
#else
    if (!target || target->format->format != SDL_PIXELFORMAT_RGBA32 || (!pic.pixels && !pic.tiles)) return false;
    if (pic.tiles && (pic.tiles->width() != pic.w || pic.tiles->height() != pic.h || !pic.tiles->complete())) return false;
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

    const Blend put(mod, blend, pic.alpha);
    auto* out = static_cast<Uint8*>(target->pixels);
    const Scaler across(scaled ? src.w : 1, scaled ? dst.w : 1), down(scaled ? src.h : 1, scaled ? dst.h : 1);
    const int n = x1 - x0;
    int firstColumn = 0, span = 0;
    bool mixRows = false;
    if (scaled) {
        column_.resize(static_cast<size_t>(n) + 1);
        weight_.resize(column_.size());
        for (int x = x0; x < x1; ++x) {
            int index = 0, w = 0;
            across.at(x - dst.x, dst.w, src.w, index, w);
            column_[static_cast<size_t>(x - x0)] = index;
            weight_[static_cast<size_t>(x - x0)] = static_cast<Uint32>(128 - w) | static_cast<Uint32>(w) << 16;
        }
        // A lone last pixel pairs with itself.
        column_.back() = column_[column_.size() - 2];
        weight_.back() = weight_[weight_.size() - 2];
        // Where a row needs not many more source columns than it shows, each
        // column's vertical mix is made once per row (or kept from the row before)
        // and the shown pixels only mix across.
        firstColumn = column_.front();
        span = column_[static_cast<size_t>(n) - 1] + 2 - firstColumn;
        mixRows = span <= 2 * n;
        for (auto& c : column_) c -= firstColumn;  // columns from the first one read, from here on
    }

    // Rows ya .. yb - 1 of the target, with one band's scratch rows.
    auto drawRows = [&](int ya, int yb, Scratch& scratch) {
        // Texels first .. first + count - 1 of row y of src, side by side.
        scratch.gatheredRow[0] = scratch.gatheredRow[1] = -1;
        auto rowAt = [&](int y, int first, int count) -> const Uint32* {
            if (!pic.tiles)
                return reinterpret_cast<const Uint32*>(pic.pixels + static_cast<ptrdiff_t>(src.y + y) * pic.pitch) + src.x +
                       first;
            // A row and the next take different buffers, so both last while they mix.
            const int parity = (src.y + y) & 1;
            std::vector<Uint32>& buf = scratch.gathered[parity];
            if (scratch.gatheredRow[parity] != src.y + y) {
                buf.resize(static_cast<size_t>(count));
                pic.tiles->row(src.y + y, src.x + first, count, buf.data());
                scratch.gatheredRow[parity] = src.y + y;
            }
            return buf.data();
        };

        if (!scaled) {
            for (int y = ya; y < yb; ++y) {
                auto* row = reinterpret_cast<Uint32*>(out + static_cast<ptrdiff_t>(y) * target->pitch) + x0;
                const Uint32* line = rowAt(y - dst.y, x0 - dst.x, n);
                int x = 0;
#if defined(KR_HAS_WIDE)
                if (wide_) x = wideCopyRow(put, line, row, x, n);
#endif
                for (; x + 2 <= n; x += 2) storeTwo(row + x, put(twoLanes(line + x), twoLanes(row + x)));
                if (x < n) storeOne(row + x, put(oneLanes(line + x), oneLanes(row + x)));
            }
            return;
        }

        if (mixRows) scratch.mixed.resize(static_cast<size_t>(span) * 4 + 8);
        int mixedIndex = -1, mixedWeight = -1;
        for (int y = ya; y < yb; ++y) {
            const int i = y - dst.y;
            int index = 0, w = 0;
            down.at(i, dst.h, src.h, index, w);
            // Rows held at an edge take that edge alone; inside, a row and the next.
            const bool edge = i < down.leftPad || i > dst.h - 1 - down.rightPad;
            if (edge) index = i < down.leftPad ? 0 : src.h - 1;
            auto rows = [&] {
                const Uint32* t = rowAt(index, firstColumn, span);
                return std::pair{t, edge ? t : rowAt(index + 1, firstColumn, span)};
            };
            const short h0 = static_cast<short>(edge ? 0 : w);
            const __m128i h0v = _mm_set1_epi16(h0), h1v = _mm_set1_epi16(static_cast<short>(128 - h0));
            Uint32* row = reinterpret_cast<Uint32*>(out + static_cast<ptrdiff_t>(y) * target->pitch) + x0;
            int k = 0;
            if (mixRows) {
                if (index != mixedIndex || h0 != mixedWeight) {  // the row before may have had the same mix
                    mixedIndex = index;
                    mixedWeight = h0;
                    const auto [t, b] = rows();
                    Sint16* m = scratch.mixed.data();
                    int c = 0;
                    for (; c + 2 <= span; c += 2)
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(m + 4 * c),
                                         _mm_add_epi16(_mm_mullo_epi16(twoLanes(t + c), h1v),
                                                       _mm_mullo_epi16(twoLanes(b + c), h0v)));
                    if (c < span)
                        _mm_storel_epi64(reinterpret_cast<__m128i*>(m + 4 * c),
                                         _mm_add_epi16(_mm_mullo_epi16(oneLanes(t + c), h1v),
                                                       _mm_mullo_epi16(oneLanes(b + c), h0v)));
                }
                const Sint16* m = scratch.mixed.data();
                auto at = [&](int q) { return column_[static_cast<size_t>(q)]; };
#if defined(KR_HAS_WIDE)
                if (wide_) k = wideMixedRow(put, m, column_.data(), weight_.data(), row, n);
#endif
                for (; k + 2 <= n; k += 2)
                    storeTwo(row + k, put(mixedPair(m, at(k), at(k + 1), weight_[static_cast<size_t>(k)],
                                                    weight_[static_cast<size_t>(k) + 1]),
                                          twoLanes(row + k)));
                if (k < n)
                    storeOne(row + k, put(mixedPair(m, at(k), at(k + 1), weight_[static_cast<size_t>(k)],
                                                    weight_[static_cast<size_t>(k) + 1]),
                                          oneLanes(row + k)));
                continue;
            }
            const auto [t0, t1] = rows();
            const auto* r0 = reinterpret_cast<const Uint8*>(t0);
            const auto* r1 = reinterpret_cast<const Uint8*>(t1);
            for (; k + 2 <= n; k += 2)
                storeTwo(row + k,
                         put(stretchedPair(r0, r1, column_[static_cast<size_t>(k)], column_[static_cast<size_t>(k) + 1],
                                           weight_[static_cast<size_t>(k)], weight_[static_cast<size_t>(k) + 1], h0v, h1v),
                             twoLanes(row + k)));
            if (k < n)
                storeOne(row + k,
                         put(stretchedPair(r0, r1, column_[static_cast<size_t>(k)], column_[static_cast<size_t>(k) + 1],
                                           weight_[static_cast<size_t>(k)], weight_[static_cast<size_t>(k) + 1], h0v, h1v),
                             oneLanes(row + k)));
        }
    };

    const int64_t framePixels = static_cast<int64_t>(target->w) * target->h;
    const int64_t shown = static_cast<int64_t>(n) * (y1 - y0);
    if (framePixels < bandFramesFrom_ || shown < bandBlitsFrom_ || y1 - y0 < 2 * kBandRowsAtLeast) {
        drawRows(y0, y1, scratch_[0]);
        return true;
    }
    if (!workers_) {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        workers_ = std::make_unique<BandWorkers>(std::clamp(cores - 1, 0, kBandThreadsAtMost));
        scratch_.resize(static_cast<size_t>(workers_->bands()));
    }
    const int bands = std::min(workers_->bands(), (y1 - y0) / kBandRowsAtLeast);
    auto band = [&](int b) {
        if (b >= bands) return;
        const int ya = y0 + (y1 - y0) * b / bands, yb = y0 + (y1 - y0) * (b + 1) / bands;
        drawRows(ya, yb, scratch_[static_cast<size_t>(b)]);
    };
    workers_->run(band);
    return true;
#endif
}

} // namespace plat
