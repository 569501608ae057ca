#pragma once
// Game message 517, a unit's mana: 8 bytes {i16 unit id; i32 player; i16 mana}, to every player.
// The machines that do not run the player set the unit's mana; the one that does already has it.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

class Unit;

inline constexpr uint16_t kUnitManaMessage = 517;
inline constexpr int kUnitManaRecordSize = 8;

struct UnitManaRecord {
    static constexpr uint16_t kType = kUnitManaMessage;
    static constexpr bool kUrgent = false;

    int16_t unitId = -1;
    int32_t player = 0;
    int16_t mana = 0;

    using R = UnitManaRecord;
    using Layout = RecordLayout<R, kUnitManaRecordSize, Field<&R::unitId, 0>, Field<&R::player, 2>,
                                Field<&R::mana, 6>>;
    // An id of 0 or more, an owner 0-6 and no negative mana.
    [[nodiscard]] bool IsValid() const;
};

// Sends the unit's current mana to every player; nothing for a null unit.
void SendUnitManaUpdate(const Unit* unit);

// Handler of 517: a unit without mana, or mana above its maximum, changes nothing.
void ApplyUnitMana(GameMessage* message);
