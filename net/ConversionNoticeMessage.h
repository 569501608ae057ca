#pragma once
// Game message 541, a keep starts converting. To everyone, urgent: a player whose buildings lie in
// the keep's radius hears the alarm.

#include "engine/core/RecordLayout.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kConversionNoticeMessage = 541;
inline constexpr int kConversionNoticeRecordSize = 2;
// The radius the keep converts within: a computer player's keeps reach further.
inline constexpr int16_t kHumanConversionRadius = 28;
inline constexpr int16_t kComputerConversionRadius = 32;
inline constexpr int32_t kConversionSearchLimit = 8;

struct ConversionNoticeRecord {
    static constexpr uint16_t kType = kConversionNoticeMessage;
    static constexpr bool kUrgent = true;

    int16_t keepId = 0;   // the low 16 bits of the id

    using Layout =
        RecordLayout<ConversionNoticeRecord, kConversionNoticeRecordSize, Field<&ConversionNoticeRecord::keepId, 0>>;
};

void SendConversionNotice(int32_t keepId);

// The conversion radius of a keep of the owner.
int16_t ConversionRadiusFor(int16_t owner);

// Handler of 541: when one of the buildings hostile to the keep's owner within its radius
// belongs to the local player and the keep lies outside the view, announcement 0 plays and the
// minimap flashes at the keep. A negative id or one that names no building is dropped and counted.
void ApplyConversionNotice(GameMessage* message);
