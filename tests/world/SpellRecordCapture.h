#pragma once
// What the effect routine tests share: a fixture that keeps every spell record the routines send
// to the host (read back from the message's bytes at the record's offsets), the row of expected
// record fields, the adaptors that give every routine the shape of a row's cast, and the check of
// one sent record against its row.

#include "engine/core/LittleEndian.h"
#include "engine/sprites/SpriteSet.h"
#include "net/GameMessage.h"
#include "net/NetSession.h"
#include "net/SpellEffectMessage.h"
#include "rules/RuleLookups.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace spelltest {

inline uint32_t Sprite(const char* code) { return code == nullptr ? 0 : MakeSpriteCode(code); }

// What a routine sent, read at the record's offsets.
struct Sent {
    std::vector<uint8_t> bytes;
    uint8_t U8(int offset) const { return bytes[offset]; }
    int16_t I16(int offset) const { return LoadI16(&bytes[offset]); }
    int32_t I32(int offset) const { return LoadI32(&bytes[offset]); }
    uint32_t U32(int offset) const { return LoadU32(&bytes[offset]); }
    int16_t Value(int i) const { return I16(153 + 2 * i); }
    int16_t CellX(int i) const { return I16(201 + 2 * i); }
    int16_t CellY(int i) const { return I16(249 + 2 * i); }
    int32_t EffectWord(int effect, int word) const { return I32(85 + 24 * effect + 4 * word); }
};

// The records the routines send from the fixture's caster, over the world World sets up.
template <typename World>
class SpellRecordCapture : public World {
protected:
    void StartCapture(NetSession& session) { session.SetOutgoingTap(&SpellRecordCapture::Record, this); }
    static void StopCapture(NetSession& session) { session.SetOutgoingTap(nullptr, nullptr); }

    static void Record(void* context, const GameMessage& message) {
        // Only what the routines send: the host's broadcast carries host first 0.
        if (message.header.type != kSpellEffectMessage || message.payload[3] != 1) return;
        Sent sent;
        sent.bytes.assign(message.payload, message.payload + kSpellEffectRecordSize);
        static_cast<SpellRecordCapture*>(context)->mSent.push_back(std::move(sent));
    }

    static int16_t HeroBonus() { return static_cast<int16_t>(StatLevelBonus(kSummoning)); }

    static constexpr int16_t kSummoning = 60;
    Unit* mCaster = nullptr;
    std::vector<Sent> mSent;
};

using Cast = std::function<bool(Unit*, int16_t)>;

// One spell at one level, with every field its row names. Summon experience is the one the unit
// is to start with; cancels says whether the hero's bonus is taken off it.
struct Row {
    const char* name;
    Cast cast;
    int16_t level;
    uint8_t key;
    uint8_t sound;
    uint8_t targetCount = 0;
    uint8_t radius = 0;
    uint8_t side = 0;
    uint8_t objects = 0;
    uint8_t includeCaster = 0;
    uint8_t hitPoints = 0;
    uint32_t excluded = 0;
    uint32_t required = 0;
    uint8_t effects = 0;
    int32_t kind = 0;
    int32_t strength = 0;
    int32_t values[3] = {};
    int32_t kind2 = 0;
    int32_t strength2 = 0;
    const char* attached = nullptr;
    const char* atCaster = nullptr;
    const char* atTarget = nullptr;
    int32_t durationMs = 0;
    int16_t action = 0;
    int16_t spriteMode = -1;
    int16_t a = 0;
    int16_t b = 0;
    int16_t c = 0;
    const char* code = nullptr;
    int16_t count = 0;   // summoned units, all at the cast's cell
    bool cancels = false;
    bool atCell = false;
};

// A routine cast at the cell (x, y), or with one of its dialog's choices there.
inline Cast AtCell(bool (*routine)(Unit*, int16_t, int16_t, int16_t, int32_t), int16_t x, int16_t y) {
    return [routine, x, y](Unit* caster, int16_t level) { return routine(caster, level, x, y, 0); };
}
inline Cast Choice(bool (*routine)(Unit*, int16_t, int16_t, int16_t, int32_t, int16_t), int16_t choice, int16_t x,
                   int16_t y) {
    return [routine, choice, x, y](Unit* caster, int16_t level) { return routine(caster, level, x, y, 0, choice); };
}

constexpr uint8_t kSelf = 1;
constexpr uint8_t kCR = 12;
constexpr uint8_t kFriend = kSpellSideFriendly;
constexpr uint8_t kEnemy = kSpellSideEnemy;
constexpr uint8_t kUnits = kSpellObjectsUnits;
constexpr uint8_t kLiving = kSpellHitPointsLiving;

// The cell a record's first cell entry holds when atCell.
struct Cell {
    int16_t x;
    int16_t y;
};

// The record the caster sent against its row, but for the values and second effect of the first
// range's timed effects. heroBonus is what cancels takes off B.
inline void CheckRecord(const Sent& s, const Row& row, const Unit& caster, int16_t heroBonus, bool atCell,
                        Cell cell) {
    EXPECT_EQ(s.I16(0), caster.GetId());
    EXPECT_EQ(s.U8(2), 0);
    EXPECT_EQ(s.U8(4), row.effects);
    EXPECT_EQ(s.U8(5), row.targetCount);
    EXPECT_EQ(s.U8(6), row.key);
    EXPECT_EQ(s.U8(7), row.sound);
    EXPECT_EQ(s.U8(8), row.radius);
    if (row.radius > 0) {
        EXPECT_EQ(s.U8(9), row.side);
        EXPECT_EQ(s.U8(10), row.objects);
        EXPECT_EQ(s.U8(11), row.includeCaster);
        EXPECT_EQ(s.U8(12), row.hitPoints);
    }
    if (row.targetCount == kSelf) {
        EXPECT_EQ(s.U8(13), 0);
        EXPECT_EQ(s.I16(37), caster.GetId());
    }
    if (row.effects >= 1) {
        EXPECT_EQ(s.EffectWord(0, 0), row.kind);
        EXPECT_EQ(s.EffectWord(0, 1), row.strength);
    }
    EXPECT_EQ(s.U32(133), Sprite(row.attached));
    EXPECT_EQ(s.I32(137), row.durationMs);
    EXPECT_EQ(s.U32(141), Sprite(row.atCaster));
    EXPECT_EQ(s.U32(145), Sprite(row.atTarget));
    EXPECT_EQ(s.I16(149), row.action);
    EXPECT_EQ(s.I16(151), row.spriteMode);
    EXPECT_EQ(s.Value(0), row.a);
    EXPECT_EQ(s.Value(1), row.cancels ? static_cast<int16_t>(row.b - heroBonus) : row.b);
    EXPECT_EQ(s.Value(2), row.c);
    if (atCell) {
        EXPECT_EQ(s.CellX(0), cell.x);
        EXPECT_EQ(s.CellY(0), cell.y);
    }
    EXPECT_EQ(s.U32(297), Sprite(row.code));
    EXPECT_EQ(s.U32(305), row.excluded);
    EXPECT_EQ(s.U32(309), row.required);
}

}  // namespace spelltest
