#pragma once
// Game message 507, remove a unit, urgent: the object id, then a byte with the player in bits 0-3
// and the flags below above it (broadcast removal, request to the host, removal mode). A request
// is the host's to carry out; every other copy takes the unit out of play on every machine.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kRemoveUnitMessage = 507;
inline constexpr int kRemoveUnitRecordSize = 3;
inline constexpr uint8_t kRemoveUnitPlayerMask = 0x0F;
inline constexpr uint8_t kRemoveUnitBroadcast = 0x10;
inline constexpr uint8_t kRemoveUnitRequest = 0x20;
inline constexpr uint8_t kRemoveUnitCreditKill = 0x40;

struct RemoveUnitRecord {
    static constexpr uint16_t kType = kRemoveUnitMessage;
    static constexpr bool kUrgent = true;

    int16_t id;
    uint8_t flags;

    using Layout = RecordLayout<RemoveUnitRecord, kRemoveUnitRecordSize, Field<&RemoveUnitRecord::id, 0>,
                                Field<&RemoveUnitRecord::flags, 2>>;
    int16_t Player() const { return static_cast<int16_t>(flags & kRemoveUnitPlayerMask); }
    void Encode(uint8_t out[kRemoveUnitRecordSize]) const { Layout::Encode(*this, out); }
    static RemoveUnitRecord Decode(const uint8_t in[kRemoveUnitRecordSize]) { return Layout::Decode(in); }
};

// Sends 507 for the unit to every player; flags are the bits above the player's.
void SendRemoveUnit(int16_t id, int16_t player, uint8_t flags);
// The same to the host alone, for requests (the request bit among the flags).
void SendRemoveUnitToHost(int16_t id, int16_t player, uint8_t flags);

// Handler of 507.
void ApplyRemoveUnit(GameMessage* message);
// The host's part of a request: units and buildings only, never a hero. With the broadcast bit
// the removal goes to everyone; otherwise the object is given 0 hit points, so it dies the normal
// way and its death is broadcast.
void DestroyUnitOnHost(const RemoveUnitRecord& record);
