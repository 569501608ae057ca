#pragma once
// The blended blit's inner loops, in the widest vector unit the processor has (picked once, at
// the first blit). Every unit gives the same pixels; the portable one is SSE2 on x86-64 and plain
// code on targets without a vector unit.

#include <cstddef>
#include <cstdint>

enum class BlitVectorUnit : uint8_t { kPortable, kAvx2, kAvx512 };
inline constexpr BlitVectorUnit kBlitVectorUnits[] = {BlitVectorUnit::kPortable, BlitVectorUnit::kAvx2,
                                                      BlitVectorUnit::kAvx512};

// Blends height rows of width pixels of in over out; each row starts a stride (in pixels) after
// the one before. Levels 1-14 mix in sixteenths with level as the destination's weight;
// otherwise (mix false) the destination comes back in the blend's own packing, which drops 5-6-5
// green's lowest bit and 5-5-5's top bit. Keyed blends leave the destination alone where the
// source holds key.
using BlendRowsFunction = void (*)(uint16_t* out, ptrdiff_t outStride, const uint16_t* in, ptrdiff_t inStride,
                                   int32_t width, int32_t height, uint32_t level, uint16_t key);

// True when this processor (and its system) runs the unit's instructions.
bool BlitVectorUnitAvailable(BlitVectorUnit unit);

// The kernel for a blit in the best unit available.
BlendRowsFunction PickBlendRows(bool is555, bool mix, bool keyed);
// The kernel in a given unit, null where it is not available; for tests of every unit.
BlendRowsFunction PickBlendRowsIn(BlitVectorUnit unit, bool is555, bool mix, bool keyed);
