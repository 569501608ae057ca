#pragma once
// The processor facts the front end scales its default options by.

#include "platform/cpu/ProcessorInfo.h"

#include <cstdint>
#include <optional>

inline constexpr int32_t kDefaultProcessorFamily = 5;
inline constexpr int32_t kDefaultProcessorSpeedMhz = 233;

// What the processor-information library answered; an entry point it lacks leaves its fact empty.
struct ProcessorAnswers {
    std::optional<uint32_t> features;
    std::optional<uint32_t> cpuId;
    std::optional<CpuSpeedRecord> speed;
};

// Writes the defaults, then every fact the answers hold: MMX from feature bit 23, the family
// from the low 16 bits of the id, the speed in MHz from the speed record.
void ApplyProcessorAnswers(const ProcessorAnswers& answers, int32_t* family, int32_t* speed, uint8_t* mmx);

// Fills family, speed (MHz) and MMX (0 or 1) from the library, or with the defaults 5, 233 and
// 0; the outputs are always written. True when the library was used.
bool DetectProcessor(int32_t* family, int32_t* speed, uint8_t* mmx);
