#include "engine/backend/sdl/SoftwareBlend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine::Sdl {

namespace {

// x * a / 255, rounded, for a byte x and a byte a.
inline std::uint32_t MulDiv255(std::uint32_t x, std::uint32_t a) {
    const std::uint32_t t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

// One pixel: dst = src + dst x (255 - srcA) / 255, exactly rounded, two channels at a time.
inline std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t inv = 255 - (s >> 24);
    std::uint32_t rb = (d & 0x00FF00FFu) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return s + (rb | ag);
}

#if defined(__SSE2__)
// Two pixels of 16-bit lanes: dst x (255 - srcA) / 255, rounded as BlendPixel rounds.
inline __m128i ScaleByInverseAlpha(__m128i d16, __m128i s16) {
    // Each pixel's alpha (lane 3 of its four) over all four of its lanes.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(255), a)), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four pixels at once with SSE2, which every x86-64 has: the vector types' alpha broadcast below
// has no SSE2 shuffle, so the compiler's code for it is mostly scalar there.
inline void Blend4(std::uint32_t* dst, const std::uint32_t* src) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i lo = ScaleByInverseAlpha(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
    const __m128i hi = ScaleByInverseAlpha(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
    // Premultiplied: src + dst x (255 - srcA) / 255 never passes 255 in a byte.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_add_epi8(s, _mm_packus_epi16(lo, hi)));
}
#else
// Four pixels at once in 16-bit lanes (GCC and Clang vector types: SSE2, NEON or wasm SIMD
// where the target has them, plain code elsewhere). The same arithmetic as BlendPixel, per byte.
using U8x16 = std::uint8_t __attribute__((vector_size(16)));
using U16x16 = std::uint16_t __attribute__((vector_size(32)));

inline void Blend4(std::uint32_t* dst, const std::uint32_t* src) {
    U8x16 s8;
    U8x16 d8;
    std::memcpy(&s8, src, sizeof s8);
    std::memcpy(&d8, dst, sizeof d8);
    const U16x16 s = __builtin_convertvector(s8, U16x16);
    const U16x16 d = __builtin_convertvector(d8, U16x16);
    // Bytes are B, G, R, A per pixel in memory: broadcast each pixel's alpha over its four lanes.
    const U16x16 a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const U16x16 t = d * (255 - a) + 128;
    const U16x16 out = s + ((t + (t >> 8)) >> 8);
    const U8x16 o8 = __builtin_convertvector(out, U8x16);
    std::memcpy(dst, &o8, sizeof o8);
}
#endif

void BlendSpan(std::uint32_t* dst, const std::uint32_t* src, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4)
        Blend4(dst + i, src + i);
    for (; i < count; ++i)
        dst[i] = BlendPixel(src[i], dst[i]);
}

} // namespace

BlendImage BlendImage::FromRgba(int width, int height, const std::vector<std::uint8_t>& rgba) {
    BlendImage image;
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    image.first.assign(static_cast<std::size_t>(height), 0);
    image.end.assign(static_cast<std::size_t>(height), 0);
    for (int row = 0; row < height; ++row) {
        int first = width;
        int end = 0;
        for (int col = 0; col < width; ++col) {
            const std::size_t i = static_cast<std::size_t>(row) * width + col;
            const std::uint8_t* p = &rgba[i * 4];
            const std::uint32_t a = p[3];
            image.pixels[i] =
                a << 24 | MulDiv255(p[0], a) << 16 | MulDiv255(p[1], a) << 8 | MulDiv255(p[2], a);
            if (a != 0) {
                first = std::min(first, col);
                end = col + 1;
            }
        }
        image.first[static_cast<std::size_t>(row)] = static_cast<std::uint16_t>(std::min(first, end));
        image.end[static_cast<std::size_t>(row)] = static_cast<std::uint16_t>(end);
    }
    return image;
}

void BlendOnto(const BlendTarget& target, const BlendImage& image, int x, int y) {
    const int top = std::max(y, target.clipY);
    const int bottom = std::min(y + image.height, target.clipY + target.clipH);
    const int left = std::max(x, target.clipX);
    const int right = std::min(x + image.width, target.clipX + target.clipW);
    if (top >= bottom || left >= right || target.pixels == nullptr)
        return;
    for (int row = top; row < bottom; ++row) {
        const std::size_t srcRow = static_cast<std::size_t>(row - y);
        const int from = std::max(left, x + image.first[srcRow]);
        const int to = std::min(right, x + image.end[srcRow]);
        const std::uint32_t* src = image.pixels.data() + srcRow * image.width + (from - x);
        auto* dst = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.pixels) +
                                                     static_cast<std::ptrdiff_t>(row) * target.pitch) +
                    from;
        BlendSpan(dst, src, to - from);
    }
}

} // namespace Engine::Sdl
