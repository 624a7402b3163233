/*
 * Blends, tints, copies and fills blocks of 32-bit ARGB pixels in integer arithmetic. BlendPixel
 * defines the mix: scale the source by the modulation, then weigh it against the destination with
 * a factor in 0..256. The SSE2 and AVX2 loops repeat that arithmetic in 16-bit lanes, so
 * BlendBlock can pass one row from eight-wide to four-wide to single-pixel steps without a visible
 * seam. ComposeBlock differs: it keeps track of the destination's own alpha and divides exactly.
 * Pitches count pixels, and the loops check no bounds, so callers must clip first.
 */
#include "Blend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// This only means the AVX2 code is compiled in; HasAvx2 decides at run time whether it is used.
// The functions carry their own target attribute, so the rest of the build needs no AVX2 flag.
#define QUENDRA_AVX2 1
#endif

namespace backend {

namespace {
// Rounds 0..1 to 0..256, so 0.5 gives 128 and 1 gives 256, the value that leaves a channel
// unchanged. Values outside the range are clamped, so a modulation can darken but never brighten.
inline std::uint16_t Mul256(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return static_cast<std::uint16_t>(v * 256.0f + 0.5f);
}
}  // namespace

Modulate Modulate::FromFloats(float r, float g, float b, float a) { return {Mul256(r), Mul256(g), Mul256(b), Mul256(a)}; }

// Half-transparent red 0x80FF0000 over opaque black, unmodulated: sa is 128, a becomes 129 and ia
// 127, red comes out as (255 * 129) >> 8 = 128, and alpha stays 255. Any change here must also be
// made in MixLanes and MixLanes8, or row ends will differ from row middles.
std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d, Modulate m) {
    std::uint32_t sb = ((s & 0xff) * m.b + 128) >> 8, sg = (((s >> 8) & 0xff) * m.g + 128) >> 8,
                  sr = (((s >> 16) & 0xff) * m.r + 128) >> 8, sa = ((s >> 24) * m.a + 128) >> 8;
    // Stretches alpha from 0..255 to 0..256 so that the shift by 8 divides exactly: 255 becomes
    // 256 and leaves nothing of the destination, while 0 stays 0 and leaves all of it.
    std::uint32_t a = sa + (sa >> 7), ia = 256 - a;
    std::uint32_t ob = (sb * a + (d & 0xff) * ia) >> 8;
    std::uint32_t og = (sg * a + ((d >> 8) & 0xff) * ia) >> 8;
    std::uint32_t orr = (sr * a + ((d >> 16) & 0xff) * ia) >> 8;
    // The source counts as 255 here, so an opaque destination stays opaque: 255 * (a + ia) is
    // 65280, and shifted by 8 that is 255 again.
    std::uint32_t oa = (255 * a + (d >> 24) * ia) >> 8;
    return oa << 24 | orr << 16 | og << 8 | ob;
}

#if defined(__SSE2__)
namespace {
// Mixes two pixels held as 16-bit lanes (B G R A B G R A).
inline __m128i MixLanes(__m128i s, __m128i d, __m128i mod, __m128i rgbMask, __m128i alpha255, __m128i k256) {
    // The largest value is 255 * 256 + 128 = 65408, which still fits an unsigned 16-bit lane; the
    // shift must be the logical one, as the top bit may be set.
    s = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, mod), _mm_set1_epi16(128)), 8);
    // The 0xFF shuffles copy lane 3 of each pixel, its alpha, over all four of its lanes.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    a = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
    // Puts 255 in the alpha lane, so alpha goes through the same mix as the colours and matches
    // BlendPixel's oa.
    s = _mm_or_si128(_mm_and_si128(s, rgbMask), alpha255);
    __m128i ia = _mm_sub_epi16(k256, a);
    // Since a + ia is 256, the sum is at most 255 * 256 = 65280 and cannot wrap.
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)), 8);
}
}  // namespace
#endif

#if defined(QUENDRA_AVX2)
namespace {
// The same mixes eight pixels at a time, on processors that have AVX2 (picked once at run time).
// Without modulation (kPlain) the first multiply is left out: (s * 256 + 128) >> 8 is s.
template <bool kPlain>
__attribute__((target("avx2"))) inline __m256i MixLanes8(__m256i s, __m256i d, __m256i mod, __m256i rgbMask,
                                                         __m256i alpha255, __m256i k256, __m256i k128) {
    if constexpr (!kPlain) s = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, mod), k128), 8);
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    a = _mm256_add_epi16(a, _mm256_srli_epi16(a, 7));
    s = _mm256_or_si256(_mm256_and_si256(s, rgbMask), alpha255);
    __m256i ia = _mm256_sub_epi16(k256, a);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, ia)), 8);
}

// Blends the first pixels of a row in steps of eight; returns how many it did.
template <bool kPlain>
__attribute__((target("avx2"))) int BlendRowAvx2(const std::uint32_t* s, std::uint32_t* d, int w, Modulate mod) {
    const __m256i zero = _mm256_setzero_si256();
    // Arguments run from the highest lane down, so a, r, g, b here lines up with the B, G, R, A
    // byte order of the pixels in memory.
    const __m256i modv = _mm256_set_epi16(mod.a, mod.r, mod.g, mod.b, mod.a, mod.r, mod.g, mod.b, mod.a, mod.r, mod.g,
                                          mod.b, mod.a, mod.r, mod.g, mod.b);
    const __m256i rgbMask = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i alpha255 = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i k256 = _mm256_set1_epi16(256), k128 = _mm256_set1_epi16(128);
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const bool identity = mod.Identity(), opaqueMod = mod.a == 256;
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        __m256i alpha = _mm256_and_si256(sv, alphaBytes);
        // A mask of -1 means all 32 bytes compared equal, so all eight pixels are clear and the
        // destination can stay untouched.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;
        // The modulation's alpha has to be 256 as well: an opaque source drawn at half alpha still
        // needs the frame beneath it.
        if (opaqueMod && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBytes)) == -1) {
            if (identity) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), sv);
            } else {
                __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, zero), modv), k128), 8);
                __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, zero), modv), k128), 8);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_or_si256(_mm256_packus_epi16(lo, hi), alphaBytes));
            }
            continue;
        }
        __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        // Unpacking and packing both work within each 128-bit half, so the pixels return to their
        // own places although lo and hi do not hold consecutive runs of four.
        __m256i lo = MixLanes8<kPlain>(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), modv, rgbMask, alpha255, k256, k128);
        __m256i hi = MixLanes8<kPlain>(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), modv, rgbMask, alpha255, k256, k128);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_packus_epi16(lo, hi));
    }
    // A multiple of eight; the up to seven pixels left over are for the caller's narrower loops.
    return x;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
}  // namespace
#endif

// Empty blocks and fully transparent modulations return before any pixel is read. Each stage below
// carries on from the x where the one before stopped.
void BlendBlock(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h, Modulate mod) {
    if (w <= 0 || h <= 0 || mod.Invisible()) return;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i modv = _mm_set_epi16(mod.a, mod.r, mod.g, mod.b, mod.a, mod.r, mod.g, mod.b);
    const __m128i rgbMask = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alpha255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i k128 = _mm_set1_epi16(128);
    const bool identity = mod.Identity();
    const bool opaqueMod = mod.a == 256;
#endif
#if defined(QUENDRA_AVX2)
    // Rows under eight pixels would do no work in the wide loop, so they skip the call.
    const bool avx2 = HasAvx2() && w >= 8;
    const bool plain = mod.Identity();
#endif
    for (int y = 0; y < h; ++y) {
        // Widened before multiplying, so that a large block's offset does not overflow int.
        const std::uint32_t* s = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
        std::uint32_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
        int x = 0;
#if defined(QUENDRA_AVX2)
        if (avx2) x = plain ? BlendRowAvx2<true>(s, d, w, mod) : BlendRowAvx2<false>(s, d, w, mod);
#endif
#if defined(__SSE2__)
        for (; x + 4 <= w; x += 4) {
            __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            __m128i alpha = _mm_and_si128(sv, alphaBytes);
            // Four clear pixels change nothing; four opaque ones unmodulated replace the frame.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;
            if (opaqueMod && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) == 0xffff) {
                // Opaque pixels replace the frame: only the tint is applied, the frame is not read.
                if (identity) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sv);
                } else {
                    __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), modv), k128), 8);
                    __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), modv), k128), 8);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_or_si128(_mm_packus_epi16(lo, hi), alphaBytes));
                }
                continue;
            }
            // Reached when the four pixels are neither all clear nor all opaque. A clear pixel in
            // such a group gets a weight of 0 and keeps the destination exactly, as d * 256 >> 8
            // is d.
            __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            __m128i lo = MixLanes(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), modv, rgbMask, alpha255, k256);
            __m128i hi = MixLanes(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), modv, rgbMask, alpha255, k256);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
        }
#endif
        // Takes the last pixels of a row, or the whole row without SSE2. Skipping clear pixels
        // only saves time, as BlendPixel would give back the destination.
        for (; x < w; ++x)
            if (s[x] >> 24) d[x] = BlendPixel(s[x], d[x], mod);
    }
}

// Uses the rounding of the blend's first step: 200 with a multiplier of 128 gives (25600 + 128) >>
// 8 = 100. A later unmodulated blend leaves that 100 alone, so nothing is rounded twice.
void TintRow(const std::uint32_t* src, std::uint32_t* dst, int w, Modulate m) {
    for (int x = 0; x < w; ++x) {
        const std::uint32_t s = src[x];
        const std::uint32_t b = ((s & 0xff) * m.b + 128) >> 8, g = (((s >> 8) & 0xff) * m.g + 128) >> 8,
                            r = (((s >> 16) & 0xff) * m.r + 128) >> 8;
        dst[x] = (s & 0xff000000u) | r << 16 | g << 8 | b;
    }
}

// Rows go through memcpy, so source and destination must not overlap.
void CopyBlock(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h) {
    if (w <= 0 || h <= 0) return;
    for (int y = 0; y < h; ++y)
        std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * dstPitch, src + static_cast<std::ptrdiff_t>(y) * srcPitch,
                    static_cast<std::size_t>(w) * 4);
}

// An opaque colour is stored without reading the frame; any other is mixed in with BlendPixel's
// arithmetic.
void FillBlock(std::uint32_t* dst, int dstPitch, int w, int h, std::uint32_t argb) {
    if (w <= 0 || h <= 0 || (argb >> 24) == 0) return;
    if ((argb >> 24) == 255) {
        for (int y = 0; y < h; ++y) {
            std::uint32_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
            int x = 0;
#if defined(__SSE2__)
            // The compiler leaves this loop scalar; four pixels a store is what the memory takes.
            const __m128i c = _mm_set1_epi32(static_cast<int>(argb));
            for (; x + 8 <= w; x += 8) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), c);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 4), c);
            }
#endif
            for (; x < w; ++x) d[x] = argb;
        }
        return;
    }
    Modulate id;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The same stretched weight as in BlendPixel. Opaque colours have already returned, so a is at
    // most 255 and some of the frame always shows through.
    std::uint32_t sa = argb >> 24, a = sa + (sa >> 7);
    // The colour's share is the same for every pixel: premultiply it once.
    const __m128i pre = _mm_mullo_epi16(
        _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>((argb & 0x00ffffffu) | 0xff000000u)), zero),
        _mm_set1_epi16(static_cast<short>(a)));
    const __m128i ia = _mm_set1_epi16(static_cast<short>(256 - a));
#endif
    for (int y = 0; y < h; ++y) {
        std::uint32_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= w; x += 4) {
            __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            // The alpha lane of pre holds 255 * a, so an opaque frame keeps alpha 255 here too.
            __m128i lo = _mm_srli_epi16(_mm_add_epi16(pre, _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), ia)), 8);
            __m128i hi = _mm_srli_epi16(_mm_add_epi16(pre, _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), ia)), 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < w; ++x) d[x] = BlendPixel(argb, d[x], id);
    }
}

void ComposeBlock(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* s = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
        std::uint32_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
        for (int x = 0; x < w; ++x) {
            std::uint32_t sa = s[x] >> 24;
            if (sa == 0) continue;
            std::uint32_t da = d[x] >> 24;
            // Over an empty pixel the source is taken as it is, so the colour stored under zero
            // alpha cannot bleed into the result.
            if (sa == 255 || da == 0) {
                d[x] = s[x];
                continue;
            }
            // Work in premultiplied terms scaled by 255, then divide back out.
            std::uint32_t keep = da * (255 - sa);
            // The resulting alpha times 255. With both alphas at 128, keep is 128 * 127 = 16256
            // and oa255 is 32640 + 16256 = 48896, which rounds to an alpha of 192. It is never
            // zero here, because sa is at least 1.
            std::uint32_t oa255 = sa * 255 + keep;
            std::uint32_t out = (oa255 + 127) / 255 << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                // An average whose weights, sa * 255 and keep, add up to oa255. In the example
                // above, a channel of 255 over 0 gives 170. The sum stays below 2^24, well within
                // 32 bits.
                std::uint32_t c = (((s[x] >> shift) & 0xff) * sa * 255 + ((d[x] >> shift) & 0xff) * keep + oa255 / 2) / oa255;
                out |= std::min<std::uint32_t>(c, 255) << shift;
            }
            d[x] = out;
        }
    }
}

}  // namespace backend
