#include "engine/gfx/BlitRows.h"

#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define SKARNHOLD_BLIT_X86 1
#else
#define SKARNHOLD_BLIT_X86 0
#endif

namespace {

// The compiler's portable vectors of 16-bit pixels; one lane is the per-pixel remainder of a row.
template <int kBytes>
struct Lanes;
template <>
struct Lanes<2> {
    typedef uint16_t Unsigned __attribute__((vector_size(2)));
    typedef int16_t Signed __attribute__((vector_size(2)));
};
template <>
struct Lanes<16> {
    typedef uint16_t Unsigned __attribute__((vector_size(16)));
    typedef int16_t Signed __attribute__((vector_size(16)));
};
template <>
struct Lanes<32> {
    typedef uint16_t Unsigned __attribute__((vector_size(32)));
    typedef int16_t Signed __attribute__((vector_size(32)));
};
template <>
struct Lanes<64> {
    typedef uint16_t Unsigned __attribute__((vector_size(64)));
    typedef int16_t Signed __attribute__((vector_size(64)));
};

// Per component c the blend is floor((d*level + s*(16 - level)) / 16), which equals
// s + floor((d - s)*level / 16): one multiply instead of two. The signed steps of all three
// components are added to the source's bits in place; every component's sum lies in 0-31, so
// the 16-bit sum wraps to exactly the packed result. All arithmetic is unsigned (wrapping);
// only the divisions by 16 shift the signed view.
template <int kBytes, bool k555, bool kMix, bool kKeyed>
[[gnu::always_inline]] inline void BlendLanes(uint16_t* out, const uint16_t* in, uint16_t level, uint16_t key) {
    using Unsigned = typename Lanes<kBytes>::Unsigned;
    using Signed = typename Lanes<kBytes>::Signed;
    constexpr uint16_t kKeep = k555 ? 0x7FFF : 0xFFDF;
    constexpr int kGreenShift = k555 ? 5 : 6;
    constexpr uint16_t kGreen = 31u << kGreenShift;
    constexpr auto kGreenAndAbove = static_cast<uint16_t>(0xFFFFu << kGreenShift);
    Unsigned s;
    Unsigned d;
    std::memcpy(&s, in, kBytes);
    std::memcpy(&d, out, kBytes);
    Unsigned blended;
    if constexpr (kMix) {
        const Unsigned blueStep = (d & 31) - (s & 31);
        const auto blue = reinterpret_cast<Unsigned>(reinterpret_cast<Signed>(blueStep * level) >> 4);
        // The green difference stays in place: (d - s) << shift times level still fits 16 bits.
        const Unsigned greenStep = (d & kGreen) - (s & kGreen);
        const auto green =
            reinterpret_cast<Unsigned>(reinterpret_cast<Signed>(greenStep * level) >> 4) & kGreenAndAbove;
        // Red is the top component: what its step carries past bit 15 is lost in the sum anyway,
        // so its product may wrap; the mask drops the sixteenths below it.
        Unsigned red;
        if constexpr (k555) {
            const Unsigned redStep = (d & 0x7C00) - (s & 0x7C00);
            red = (reinterpret_cast<Unsigned>(reinterpret_cast<Signed>(redStep) >> 4) * level) & 0xFC00;
        } else {
            red = (((d >> 11) - (s >> 11)) * static_cast<uint16_t>(level << 7)) & 0xF800;
        }
        blended = (s & kKeep) + blue + green + red;
    } else {
        blended = d & kKeep;
    }
    if constexpr (kKeyed) {
        const Unsigned keys = Unsigned{} + key;
        const auto transparent = reinterpret_cast<Unsigned>(s == keys);
        blended = (d & transparent) | (blended & ~transparent);
    }
    std::memcpy(out, &blended, kBytes);
}

// What is left of a row after the widest lanes: one step of each narrower width, then pixel by
// pixel, all with the same arithmetic.
template <int kBytes, bool k555, bool kMix, bool kKeyed>
[[gnu::always_inline]] inline void BlendRest(uint16_t* out, const uint16_t* in, int32_t width, int32_t x,
                                             uint16_t level, uint16_t key) {
    if constexpr (kBytes > 16) {
        constexpr int32_t kHalf = kBytes / 4;
        if (width - x >= kHalf) {
            BlendLanes<kBytes / 2, k555, kMix, kKeyed>(out + x, in + x, level, key);
            x += kHalf;
        }
        BlendRest<kBytes / 2, k555, kMix, kKeyed>(out, in, width, x, level, key);
    } else {
        for (; x < width; ++x) BlendLanes<2, k555, kMix, kKeyed>(out + x, in + x, level, key);
    }
}

template <int kBytes, bool k555, bool kMix, bool kKeyed>
[[gnu::always_inline]] inline void BlendRowsBody(uint16_t* out, ptrdiff_t outStride, const uint16_t* in,
                                                 ptrdiff_t inStride, int32_t width, int32_t height, uint32_t level,
                                                 uint16_t key) {
    constexpr int32_t kCount = kBytes / 2;
    const auto weight = static_cast<uint16_t>(level);
    for (int32_t row = 0; row < height; ++row, out += outStride, in += inStride) {
        int32_t x = 0;
        for (; x + kCount <= width; x += kCount) {
            BlendLanes<kBytes, k555, kMix, kKeyed>(out + x, in + x, weight, key);
        }
        BlendRest<kBytes, k555, kMix, kKeyed>(out, in, width, x, weight, key);
    }
}

template <bool k555, bool kMix, bool kKeyed>
void BlendRowsPortable(uint16_t* out, ptrdiff_t outStride, const uint16_t* in, ptrdiff_t inStride, int32_t width,
                       int32_t height, uint32_t level, uint16_t key) {
    BlendRowsBody<16, k555, kMix, kKeyed>(out, outStride, in, inStride, width, height, level, key);
}

#if SKARNHOLD_BLIT_X86
template <bool k555, bool kMix, bool kKeyed>
__attribute__((target("avx2"))) void BlendRowsAvx2(uint16_t* out, ptrdiff_t outStride, const uint16_t* in,
                                                   ptrdiff_t inStride, int32_t width, int32_t height, uint32_t level,
                                                   uint16_t key) {
    BlendRowsBody<32, k555, kMix, kKeyed>(out, outStride, in, inStride, width, height, level, key);
}

template <bool k555, bool kMix, bool kKeyed>
__attribute__((target("avx512bw"))) void BlendRowsAvx512(uint16_t* out, ptrdiff_t outStride, const uint16_t* in,
                                                         ptrdiff_t inStride, int32_t width, int32_t height,
                                                         uint32_t level, uint16_t key) {
    BlendRowsBody<64, k555, kMix, kKeyed>(out, outStride, in, inStride, width, height, level, key);
}
#endif

// Indexed by layout (5-5-5 adds 4), mixing (2) and key (1).
constexpr BlendRowsFunction kPortableRows[8] = {
    BlendRowsPortable<false, false, false>, BlendRowsPortable<false, false, true>, BlendRowsPortable<false, true, false>,
    BlendRowsPortable<false, true, true>,   BlendRowsPortable<true, false, false>, BlendRowsPortable<true, false, true>,
    BlendRowsPortable<true, true, false>,   BlendRowsPortable<true, true, true>};
#if SKARNHOLD_BLIT_X86
constexpr BlendRowsFunction kAvx2Rows[8] = {
    BlendRowsAvx2<false, false, false>, BlendRowsAvx2<false, false, true>, BlendRowsAvx2<false, true, false>,
    BlendRowsAvx2<false, true, true>,   BlendRowsAvx2<true, false, false>, BlendRowsAvx2<true, false, true>,
    BlendRowsAvx2<true, true, false>,   BlendRowsAvx2<true, true, true>};
constexpr BlendRowsFunction kAvx512Rows[8] = {
    BlendRowsAvx512<false, false, false>, BlendRowsAvx512<false, false, true>, BlendRowsAvx512<false, true, false>,
    BlendRowsAvx512<false, true, true>,   BlendRowsAvx512<true, false, false>, BlendRowsAvx512<true, false, true>,
    BlendRowsAvx512<true, true, false>,   BlendRowsAvx512<true, true, true>};
#endif

BlitVectorUnit BestUnit() {
    static const BlitVectorUnit best = [] {
        if (BlitVectorUnitAvailable(BlitVectorUnit::kAvx512)) return BlitVectorUnit::kAvx512;
        if (BlitVectorUnitAvailable(BlitVectorUnit::kAvx2)) return BlitVectorUnit::kAvx2;
        return BlitVectorUnit::kPortable;
    }();
    return best;
}

}  // namespace

bool BlitVectorUnitAvailable(BlitVectorUnit unit) {
    switch (unit) {
        case BlitVectorUnit::kPortable:
            return true;
#if SKARNHOLD_BLIT_X86
        case BlitVectorUnit::kAvx2:
            return __builtin_cpu_supports("avx2");
        case BlitVectorUnit::kAvx512:
            return __builtin_cpu_supports("avx512bw");
#endif
        default:
            return false;
    }
}

BlendRowsFunction PickBlendRowsIn(BlitVectorUnit unit, bool is555, bool mix, bool keyed) {
    if (!BlitVectorUnitAvailable(unit)) return nullptr;
    const int index = (is555 ? 4 : 0) + (mix ? 2 : 0) + (keyed ? 1 : 0);
    switch (unit) {
#if SKARNHOLD_BLIT_X86
        case BlitVectorUnit::kAvx2:
            return kAvx2Rows[index];
        case BlitVectorUnit::kAvx512:
            return kAvx512Rows[index];
#endif
        default:
            return kPortableRows[index];
    }
}

BlendRowsFunction PickBlendRows(bool is555, bool mix, bool keyed) {
    return PickBlendRowsIn(BestUnit(), is555, mix, keyed);
}
