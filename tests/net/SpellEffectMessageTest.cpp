// Message 503: the damaged records the handler drops, the split between
// the host's part and the broadcast, the host's target search by radius and filters, and the
// host's work per action (heal values, the missile roll, summons against the army limit, raised
// dead, illusions, teleport cells, damage, banishing, mutation, transformation through 500, the
// weather held back while dawn or dusk runs). Also the creation messages it uses, 500 and 505.

#include "map/WorldEffects.h"
#include "net/BuildingBySpellMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/MorphMessage.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "net/RemoveUnitMessage.h"
#include "net/SpellEffectMessage.h"
#include "rules/Alliances.h"
#include "scenario/GameWorldState.h"
#include "tests/net/UnitMessageWorld.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads a signed 16-bit value with the low byte first, at any offset, so 0xFF 0xFF gives -1.
int16_t I16(const uint8_t* b, int at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t U32(const uint8_t* b, int at) {
    // Each byte is widened to unsigned before its shift; shifting a promoted int by 24 could run
    // into the sign bit.
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// A record every check accepts, for the damaged cases to spoil one field at a time.
SpellCastRecord PlainRecord() {
    SpellCastRecord r;
    // The caster, unit 5 of player 0, is also the only target, so every used slot holds a valid
    // player.
    r.casterId = 5;
    r.casterPlayer = 0;
    r.targetCount = 1;
    r.targetPlayers[0] = 0;
    r.targetIds[0] = 5;
    return r;
}

// Checks IsWellFormed alone, without a world or a session. Most numeric cases lie just past a
// limit, such as 25 targets for 24 slots, while the overflow case is a duration so long that
// adding it to a start time would wrap.
TEST(SpellCastRecordTest, DamagedRecordsAreNotWellFormed) {
    const struct {
        const char* what;
        std::function<void(SpellCastRecord&)> spoil;
    } cases[] = {
        {"25 targets in 24 slots", [](SpellCastRecord& r) { r.targetCount = 25; }},
        {"255 targets", [](SpellCastRecord& r) { r.targetCount = 255; }},
        {"3 timed effects in 2 slots", [](SpellCastRecord& r) { r.timedEffectCount = 3; }},
        {"side filter 3", [](SpellCastRecord& r) { r.sideFilter = 3; }},
        {"object filter 3", [](SpellCastRecord& r) { r.objectFilter = 3; }},
        {"hit-point filter 5", [](SpellCastRecord& r) { r.hitPointFilter = 5; }},
        {"include caster 2", [](SpellCastRecord& r) { r.includeCaster = 2; }},
        {"host first 2", [](SpellCastRecord& r) { r.hostFirst = 2; }},
        {"caster player 7", [](SpellCastRecord& r) { r.casterPlayer = 7; }},
        {"a target's player 9", [](SpellCastRecord& r) { r.targetPlayers[0] = 9; }},
        {"action 8 (unused)", [](SpellCastRecord& r) { r.action = 8; }},
        {"action 27 (unused)", [](SpellCastRecord& r) { r.action = 27; }},
        {"action 29", [](SpellCastRecord& r) { r.action = 29; }},
        {"action -1", [](SpellCastRecord& r) { r.action = -1; }},
        {"negative duration", [](SpellCastRecord& r) { r.duration = -1; }},
        {"duration over an hour", [](SpellCastRecord& r) { r.duration = kSpellEffectMaxDurationMs + 1; }},
        {"duration that overflows the end time", [](SpellCastRecord& r) { r.duration = 2147483646; }},
        {"sprite mode -2", [](SpellCastRecord& r) { r.spriteMode = -2; }},
    };
    // The unspoiled record has to pass first, otherwise every case below would be refused for some
    // reason of its own.
    EXPECT_TRUE(PlainRecord().IsWellFormed());
    for (const auto& c : cases) {
        SpellCastRecord r = PlainRecord();
        c.spoil(r);
        EXPECT_FALSE(r.IsWellFormed()) << c.what;
    }
    // A player beyond the used targets is never read.
    SpellCastRecord unused = PlainRecord();
    // With targetCount at 1, slot 1 is unused, so its invalid player 200 must not cause a refusal.
    unused.targetPlayers[1] = 200;
    EXPECT_TRUE(unused.IsWellFormed());
}

// The message world with a session whose traffic the test sees, player 0 local, 1 its ally, 2
// an enemy.
class SpellEffectWorld : public nettest::UnitMessageWorld {
protected:
    // A copy of one outgoing message. In these tests target 1 means the host and target 0 means
    // everyone, which is how a request is told from a broadcast.
    struct Sent {
        uint16_t type;
        int32_t target;
        std::vector<uint8_t> payload;
    };

    // The base world is made first. This machine is then the host, so a request sent to the host
    // is also handled here, and the tap records both the request and what the host sends in
    // answer.
    void SetUp() override {
        UnitMessageWorld::SetUp();
        gNetSession = &mSession;
        mSession.SetHost(true);
        mSession.SetOutgoingTap(&SpellEffectWorld::Record, this);
        std::memset(gAlliances, 0, sizeof gAlliances);
        for (int p = 0; p < kSideCount; ++p) gAlliances[p][p] = 1;
        gAlliances[0][1] = gAlliances[1][0] = 1;
        // One unit of this type uses one place in the army, so the free places equal the number of
        // summons that fit.
        gUnitTypes[pathtest::kWalker1].populationCost = 1;
        gUnitTypes[pathtest::kWalker2].hitPoints = 12;
        // There is no room for anyone until a test gives player 0 a computer setting and recounts.
        for (int p = 0; p < kSideCount; ++p) {
            gArmyCount[p] = 0;
            gArmyLimit[p] = 0;
        }
        // The host part stamps this time into the record, where several tests look for it as
        // hostTime.
        mClock.Set(5000);
    }
    // The tap holds a pointer to this fixture and is removed before the fixture goes.
    // gWorldEffects is cleared because a test may have pointed it at a local object; the base
    // world is torn down last.
    void TearDown() override {
        mSession.SetOutgoingTap(nullptr, nullptr);
        gNetSession = nullptr;
        gWorldEffects = nullptr;
        std::memset(gAlliances, 0, sizeof gAlliances);
        std::memset(gComputerPlayer, 0, sizeof gComputerPlayer);
        gSides[0].computerPlayerSetting = 0;
        UnitMessageWorld::TearDown();
    }

    // Called by the session for each outgoing message, with the fixture as context. The payload is
    // copied so the tests can decode it later: the full record for 503, the first 64 bytes for
    // other types.
    static void Record(void* context, const GameMessage& message) {
        auto* self = static_cast<SpellEffectWorld*>(context);
        const int length = message.header.type == kSpellEffectMessage ? kSpellEffectRecordSize : 64;
        std::vector<uint8_t> payload(message.payload, message.payload + length);
        self->mSent.push_back({message.header.type, message.header.target, std::move(payload)});
    }

    std::vector<Sent> SentOf(uint16_t type) const {
        std::vector<Sent> out;
        for (const Sent& s : mSent) {
            if (s.type == type) out.push_back(s);
        }
        return out;
    }

    // The record the host broadcast, or a default one with the test failed when none went out.
    SpellCastRecord Broadcast() {
        for (const Sent& s : mSent) {
            // The request to the host has the same type, so the target has to be checked as well.
            if (s.type == kSpellEffectMessage && s.target == 0) return SpellCastRecord::Decode(s.payload.data());
        }
        // This marks the test as failed without ending it, which is why a default record is still
        // returned.
        ADD_FAILURE() << "no broadcast 503";
        return SpellCastRecord{};
    }

    // Runs the handler as if the record had just arrived. Nothing passes through the session, so
    // the tap sees only what the handler itself sends.
    static void Deliver(const SpellCastRecord& record) {
        GameMessage message = {};
        message.header.type = kSpellEffectMessage;
        record.Encode(message.payload);
        ExecuteGameMessage(&message);
    }

    // What the routine of a caster would send: host first, the caster's id and player.
    static SpellCastRecord From(const Unit& caster, int16_t action) {
        SpellCastRecord r;
        r.casterId = static_cast<int16_t>(caster.GetId());
        r.casterPlayer = static_cast<uint8_t>(caster.GetOwner());
        r.action = action;
        return r;
    }

    static void AddTarget(SpellCastRecord& r, const Unit& unit) {
        // Appends to four parallel arrays at the same index. There is no limit check, so a caller
        // must stay within the 24 slots.
        const int i = r.targetCount++;
        r.targetPlayers[i] = static_cast<uint8_t>(unit.GetOwner());
        r.targetIds[i] = static_cast<int16_t>(unit.GetId());
        r.cellX[i] = unit.GetSprite()->GetTileColumn();
        r.cellY[i] = unit.GetSprite()->GetTileRow();
    }

    std::vector<Unit*> UnitsOf(int16_t player) const {
        std::vector<Unit*> out;
        for (GameObject* o = mObjects.FirstObjectOf(player); o != nullptr; o = o->GetNextOfPlayer()) {
            // Dead units can still be in the player's list, so they are skipped by state;
            // buildings are skipped by kind.
            if (o->GetKind() != kObjectKindUnit || o->GetState() == kObjectStateDead) continue;
            out.push_back(static_cast<Unit*>(o));
        }
        return out;
    }

    // Sets the state directly instead of going through damage. The cell becomes free, but the
    // object stays in the world and can still be found by its id.
    static void Kill(Unit& unit) {
        unit.Stats().hitPoints = 0;
        unit.SetState(kObjectStateDead);
        unit.ClearFootprint();
    }

    NetSession mSession{kSkarnholdApplicationGuid};
    std::vector<Sent> mSent;
};

TEST_F(SpellEffectWorld, TheHostCompletesTheRecordAndBroadcastsItWithTheFlagCleared) {
    Unit* caster = Spawn(0, 5, 5);
    Unit* wounded = Spawn(0, 6, 5);
    wounded->Stats().hitPoints = 4;
    SpellCastRecord r = From(*caster, kSpellActionHeal);
    // No target is named; the radius makes the host look for them itself.
    r.radius = 3;
    r.actionValues[0] = 5;
    SendToHost(r);

    const std::vector<Sent> sent = SentOf(kSpellEffectMessage);
    // Both entries are indexed below, so the test has to stop here if one is missing.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].target, 1);  // to the host
    // Byte 3 of the encoded record is the host-first flag.
    EXPECT_EQ(sent[0].payload[3], 1);
    EXPECT_EQ(sent[1].target, 0);  // to everyone
    EXPECT_EQ(sent[1].payload[3], 0);
    const SpellCastRecord done = Broadcast();
    ASSERT_EQ(done.targetCount, 1);
    EXPECT_EQ(done.targetIds[0], wounded->GetId());
    // The value changes its meaning on the host: it arrives as the amount to heal, 5, and leaves
    // as the new hit points, 4 + 5 = 9. Other machines set that result and need no sum of their
    // own.
    EXPECT_EQ(done.actionValues[0], 9);
    EXPECT_EQ(done.hostTime, 5000);
    // The broadcast is applied here too: the target took its new hit points.
    EXPECT_EQ(wounded->GetHitPoints(), 9);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(SpellEffectWorld, AnotherMachineLeavesARecordWithTheFlagToTheHost) {
    Unit* caster = Spawn(0, 5, 5);
    caster->Stats().hitPoints = 4;
    mSession.SetHost(false);
    SpellCastRecord r = From(*caster, kSpellActionHeal);
    r.TargetCaster(*caster);
    r.actionValues[0] = 5;
    SendToHost(r);
    // Only the request itself was sent, and the caster keeps its 4 hit points, so a machine that
    // is not the host neither completes nor applies the record.
    EXPECT_EQ(SentOf(kSpellEffectMessage).size(), 1u);
    EXPECT_EQ(caster->GetHitPoints(), 4);

    // The host's completed record reaches this machine: it is applied here, never sent on.
    r.hostFirst = 0;
    // Taken as an amount, 11 would give 15, capped at 12. Ending at exactly 11 shows that the
    // value is set, not added.
    r.actionValues[0] = 11;
    r.hostTime = 6000;
    Deliver(r);
    EXPECT_EQ(SentOf(kSpellEffectMessage).size(), 1u);
    EXPECT_EQ(caster->GetHitPoints(), 11);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

// Here the damaged records go through the handler, which has to drop each one whole before any
// target is touched.
TEST_F(SpellEffectWorld, DamagedRecordsAreDroppedAndCounted) {
    Unit* caster = Spawn(0, 5, 5);
    caster->Stats().hitPoints = 4;
    for (int count : {25, 200}) {
        SpellCastRecord r = From(*caster, kSpellActionHeal);
        r.targetCount = static_cast<uint8_t>(count);
        r.actionValues[0] = 5;
        Deliver(r);
    }
    SpellCastRecord effects = From(*caster, kSpellActionTimed);
    effects.timedEffectCount = 3;
    Deliver(effects);
    SpellCastRecord unknown = From(*caster, 9);
    Deliver(unknown);
    // Two bad target counts, one bad effect count and one unused action.
    EXPECT_EQ(DroppedMessageCount(), 4);
    EXPECT_EQ(SentOf(kSpellEffectMessage).size(), 0u);
    EXPECT_EQ(caster->GetHitPoints(), 4);
}

// Targets come in row order, and from left to right within a row. The distance is measured in a
// straight line: the unit at 4, 3 has 16 + 9 = 25 and is just within radius 5, while 4, 4 has 32
// and is not.
TEST_F(SpellEffectWorld, AreaTargetsPassTheRadiusFiltersAndMasksInRowOrder) {
    Unit* caster = Spawn(0, 5, 4);
    Unit* own = Spawn(0, 6, 4);        // distance 1
    Unit* ally = Spawn(1, 5, 7);       // 3
    Unit* enemy = Spawn(2, 8, 4);      // 3
    Unit* edge = Spawn(2, 9, 7);       // 4, 3: exactly 5
    Unit* beyond = Spawn(2, 9, 8);     // 4, 4: beyond 5
    Unit* inside = Spawn(0, 4, 4);     // hidden in a building
    Unit* wounded = Spawn(0, 5, 2);    // 2
    Unit* dead = Spawn(0, 3, 5);       // 2, 1
    const struct {
        Unit* unit;
        int16_t x, y;
    } placed[] = {{caster, 5, 4}, {own, 6, 4},    {ally, 5, 7},    {enemy, 8, 4}, {edge, 9, 7},
                  {beyond, 9, 8}, {inside, 4, 4}, {wounded, 5, 2}, {dead, 3, 5}};
    // The expected lists depend on these exact cells, so a unit that Spawn placed elsewhere fails
    // here and not later as a puzzling wrong list.
    for (const auto& p : placed) {
        ASSERT_NE(p.unit, nullptr);
        ASSERT_EQ(p.unit->GetSprite()->GetTileColumn(), p.x);
        ASSERT_EQ(p.unit->GetSprite()->GetTileRow(), p.y);
    }
    // From here on the unit is inside a container, and no search below may return it, whatever the
    // filters.
    inside->EnterContainer();
    wounded->Stats().hitPoints = 3;
    Kill(*dead);
    enemy->SetAbilityMask(uint32_t{1} << 5);

    // In search order these are W in row 2, then C, O and E in row 4 at columns 5, 6 and 8, D in
    // row 5, and A and G in row 7. C appears only when the caster is included.
    const int32_t C = caster->GetId(), O = own->GetId(), A = ally->GetId(), E = enemy->GetId(), G = edge->GetId(),
                  W = wounded->GetId(), D = dead->GetId();
    const struct {
        const char* what;
        uint8_t radius, side, objects, withCaster, hitPoints;
        // An excluded bit drops a unit that has it. One required bit is enough: the enemy has only
        // bit 5, yet passes a mask of bits 5 and 9.
        uint32_t excluded, required;
        std::vector<int32_t> ids;
    } cases[] = {
        {"everything within 5", 5, 0, 0, 0, 0, 0, 0, {W, O, E, D, A, G}},
        {"with the caster", 5, 0, 0, 1, 0, 0, 0, {W, C, O, E, D, A, G}},
        {"units only", 5, 0, 1, 0, 0, 0, 0, {W, O, E, D, A, G}},
        {"buildings only", 5, 0, 2, 0, 0, 0, 0, {}},
        {"own side and allies", 5, 1, 0, 0, 0, 0, 0, {W, O, D, A}},
        {"the others", 5, 2, 0, 0, 0, 0, 0, {E, G}},
        {"the dead", 5, 0, 0, 0, 1, 0, 0, {D}},
        {"the wounded", 5, 0, 0, 0, 2, 0, 0, {W}},
        {"at full hit points", 5, 0, 0, 1, 3, 0, 0, {C, O, E, A, G}},
        {"the living", 5, 0, 0, 0, 4, 0, 0, {W, O, E, A, G}},
        {"excluded flag", 5, 0, 0, 0, 0, uint32_t{1} << 5, 0, {W, O, D, A, G}},
        {"required flag", 5, 0, 0, 0, 0, 0, (uint32_t{1} << 5) | (uint32_t{1} << 9), {E}},
        {"radius 1", 1, 0, 0, 0, 0, 0, 0, {O}},
        {"radius 2", 2, 0, 0, 0, 0, 0, 0, {W, O}},
    };
    for (const auto& c : cases) {
        SpellCastRecord r = From(*caster, kSpellActionTimed);
        // The small radii test the edge too: radius 2 takes W at distance 2, but not D, whose 4 +
        // 1 = 5 is over 4.
        r.radius = c.radius;
        r.sideFilter = c.side;
        r.objectFilter = c.objects;
        r.includeCaster = c.withCaster;
        r.hitPointFilter = c.hitPoints;
        r.excludedFlags = c.excluded;
        r.requiredFlags = c.required;
        // Whatever the routine sent is replaced.
        r.targetCount = 1;
        // This unit lies outside every radius used, so it would show in the result if the sent
        // list were kept.
        r.targetIds[0] = static_cast<int16_t>(beyond->GetId());
        r.targetPlayers[0] = 2;
        // Called directly, the host part works on this record in place, so its result can be read
        // without a broadcast.
        ASSERT_TRUE(RunSpellEffectHostPart(r)) << c.what;
        EXPECT_EQ(r.hostFirst, 0) << c.what;
        std::vector<int32_t> ids;
        for (int i = 0; i < r.targetCount; ++i) {
            ids.push_back(r.targetIds[i]);
            const GameObject* target = mObjects.FindById(r.targetIds[i]);
            ASSERT_NE(target, nullptr);
            // The player and cell must belong to the same unit as the id, because the arrays are
            // filled side by side.
            EXPECT_EQ(r.targetPlayers[i], target->GetOwner()) << c.what;
            EXPECT_EQ(r.cellX[i], target->GetSprite()->GetTileColumn()) << c.what;
            EXPECT_EQ(r.cellY[i], target->GetSprite()->GetTileRow()) << c.what;
        }
        // Comparing the vectors checks the order as well as the members.
        EXPECT_EQ(ids, c.ids) << c.what;
    }
}

TEST_F(SpellEffectWorld, AnAreaTakesAtMost24TargetsTheFirstRowsFirst) {
    Unit* caster = Spawn(0, 1, 7);
    // Three rows of 18 above the caster.
    for (int y = 1; y <= 3; ++y) {
        for (int x = 1; x <= 18; ++x) {
            Unit* unit = Spawn(2, x, y);
            ASSERT_NE(unit, nullptr);
            ASSERT_EQ(unit->GetSprite()->GetTileRow(), y);
        }
    }
    SpellCastRecord r = From(*caster, kSpellActionTimed);
    // Wide enough for all 54 units: the farthest is 17 columns and 6 rows away, 289 + 36 = 325
    // against 900. Only the number of slots limits the result.
    r.radius = 30;
    ASSERT_TRUE(RunSpellEffectHostPart(r));
    ASSERT_EQ(r.targetCount, kSpellEffectTargets);
    // Row 1 whole, then the first six of row 2, each row from the left.
    for (int i = 0; i < kSpellEffectTargets; ++i) {
        EXPECT_EQ(r.cellY[i], i < 18 ? 1 : 2) << i;
        // Index 17 is column 18 of row 1, index 18 starts row 2 at column 1, and index 23 ends at
        // column 6.
        EXPECT_EQ(r.cellX[i], i < 18 ? i + 1 : i - 17) << i;
    }
}

TEST_F(SpellEffectWorld, HealValuesAreTheNewHitPointsCappedAtTheMaximum) {
    Unit* caster = Spawn(0, 5, 5);
    Unit* a = Spawn(0, 6, 5);
    Unit* b = Spawn(0, 7, 5);
    Unit* dead = Spawn(0, 8, 5);
    a->Stats().hitPoints = 2;
    b->Stats().hitPoints = 10;
    Kill(*dead);
    // Both actions start from the same 2 and 10 hit points and must give the same results, so the
    // host part writes only the record; the units change when the broadcast is applied.
    for (int16_t action : {kSpellActionHeal, kSpellActionHealAndCure}) {
        SpellCastRecord r = From(*caster, action);
        AddTarget(r, *a);
        AddTarget(r, *b);
        AddTarget(r, *dead);
        // The amount sits in the slot that the first target's result will take, so it has to be
        // read before any result is written.
        r.actionValues[0] = 4;
        ASSERT_TRUE(RunSpellEffectHostPart(r));
        EXPECT_EQ(r.actionValues[0], 6);
        EXPECT_EQ(r.actionValues[1], 12);  // 14 capped at the maximum
        EXPECT_EQ(r.actionValues[2], 0);   // the dead are not healed
        EXPECT_EQ(r.hostTime, 5000);
    }
}

TEST_F(SpellEffectWorld, MissilesRollOneToAHundredIntoD) {
    Unit* caster = Spawn(0, 5, 5);
    // A fixed seed gives the same rolls in every run, so the spread check below cannot fail by
    // chance.
    SeedRandom(7);
    std::set<int16_t> rolls;
    for (int i = 0; i < 200; ++i) {
        SpellCastRecord r = From(*caster, kSpellActionMissiles);
        r.actionValues[0] = 8;
        r.actionValues[1] = 2;
        r.actionValues[2] = 6;
        ASSERT_TRUE(RunSpellEffectHostPart(r));
        // The three values the caster sent must pass through unchanged; only the fourth is filled
        // in by the host.
        EXPECT_EQ(r.actionValues[0], 8);
        EXPECT_EQ(r.actionValues[1], 2);
        EXPECT_EQ(r.actionValues[2], 6);
        ASSERT_GE(r.actionValues[3], 1);
        ASSERT_LE(r.actionValues[3], 100);
        rolls.insert(r.actionValues[3]);
    }
    // 200 even rolls over 100 values would give about 87 different ones, so 50 leaves a wide
    // margin while still catching a constant or narrow roll.
    EXPECT_GT(rolls.size(), 50u);
}

TEST_F(SpellEffectWorld, WeatherIsHeldBackWhileDawnOrDuskRuns) {
    WorldEffects effects;
    gWorldEffects = &effects;
    Unit* caster = Spawn(0, 5, 5);
    SpellCastRecord r = From(*caster, kSpellActionWeather);
    r.actionValues[0] = 1;
    // The same kind of record passes while no transition runs, so the refusal below comes from the
    // dusk alone.
    EXPECT_TRUE(RunSpellEffectHostPart(r));
    effects.StartDusk(3);
    ASSERT_TRUE(effects.IsDayNightTransitionRunning());
    SpellCastRecord held = From(*caster, kSpellActionWeather);
    // A false result means that nothing may be broadcast; the send below checks this through the
    // handler.
    EXPECT_FALSE(RunSpellEffectHostPart(held));
    // Cleared so that the count below covers only this one send.
    mSent.clear();
    SendToHost(held);
    EXPECT_TRUE(SentOf(kSpellEffectMessage).size() == 1u) << "only the request, no broadcast";
}

// Asks for two more units than the army has room for and expects exactly the room to be filled,
// with one spawn message for each unit made.
TEST_F(SpellEffectWorld, SummonsStopAtTheArmyLimit) {
    // A computer player's setting gives the side room for a few units.
    gComputerPlayer[0] = 1;
    gSides[0].computerPlayerSetting = 2;
    Unit* caster = Spawn(0, 5, 5);
    // The caster must not use up room itself, so its cost is removed before the recount.
    caster->Stats().populationCost = 0;
    (void)mObjects.RecountPlayer(0);
    const int32_t room = gArmyLimit[0] - gArmyCount[0];
    ASSERT_GT(room, 0);
    // The request has to stay below the 24 cell slots, so that the army limit is what stops it.
    ASSERT_LT(room + 2, kSpellEffectTargets);
    const size_t before = UnitsOf(0).size();

    SpellCastRecord r = From(*caster, kSpellActionSummon);
    r.code = WalkerCode();
    // With a room of 5 this is 0x107: the low byte asks for 7 units, while the whole value would
    // ask for 263.
    r.actionValues[0] = static_cast<int16_t>(0x100 | (room + 2));  // only the low 8 bits count
    for (int i = 0; i < kSpellEffectTargets; ++i) {
        // Columns 2 to 7 of row 8, each listed four times, so several summons may ask for the same
        // cell.
        r.cellX[i] = static_cast<int16_t>(2 + i % 6);
        r.cellY[i] = 8;
    }
    r.duration = 30000;
    ASSERT_TRUE(RunSpellEffectHostPart(r));
    const std::vector<Unit*> units = UnitsOf(0);
    EXPECT_EQ(units.size(), before + static_cast<size_t>(room));
    EXPECT_EQ(gArmyCount[0], gArmyLimit[0]);
    // New units come after the older ones in the player's list, so those from index before onward
    // are the summoned ones.
    for (size_t i = before; i < units.size(); ++i) {
        EXPECT_EQ(units[i]->GetCode(), WalkerCode());
        // The duration counts from the game time at the summoning.
        EXPECT_EQ(units[i]->Special().expiryTime, gGameTimeMs + 30000);
        EXPECT_FALSE(units[i]->IsIllusion());
    }
    EXPECT_EQ(SentOf(kUnitSpawnMessage).size(), static_cast<size_t>(room));
}

TEST_F(SpellEffectWorld, IllusionsAndRaisedDeadComeThroughSpawns) {
    gComputerPlayer[0] = 1;
    gSides[0].computerPlayerSetting = 5;
    Unit* caster = Spawn(0, 5, 5);
    (void)mObjects.RecountPlayer(0);
    // Makes sure the army has room, so a missing spawn below cannot be blamed on the limit.
    ASSERT_GE(gArmyLimit[0] - gArmyCount[0], 4);

    SpellCastRecord illusions = From(*caster, kSpellActionIllusions);
    illusions.code = WalkerCode();
    illusions.actionValues[0] = 2;
    // Both copies ask for the same cell, and both must still be made.
    illusions.cellX[0] = illusions.cellX[1] = 8;
    illusions.cellY[0] = illusions.cellY[1] = 2;
    const size_t before = UnitsOf(0).size();
    ASSERT_TRUE(RunSpellEffectHostPart(illusions));
    EXPECT_EQ(UnitsOf(0).size(), before + 2);
    const std::vector<Sent> made = SentOf(kUnitSpawnMessage);
    ASSERT_EQ(made.size(), 2u);
    for (const Sent& sent : made) {
        const UnitSpawnRecord spawn = UnitSpawnRecord::Decode(sent.payload.data());
        // The name is what marks a unit as an illusion, so it has to travel in the spawn message
        // for other machines to treat the unit as one.
        EXPECT_STREQ(spawn.name, kIllusionName);
        EXPECT_EQ(spawn.player, 0);
    }

    // The dead of any side rise for the caster, but not an illusion nor a unit with a lifetime.
    Unit* fallen = Spawn(2, 12, 7);
    Unit* summoned = Spawn(2, 13, 7);
    Unit* illusion = Spawn(2, 14, 7);
    std::strcpy(illusion->Stats().name, kIllusionName);
    ASSERT_TRUE(illusion->IsIllusion());
    // A nonzero expiry time makes this a unit with a lifetime, which is not raised again.
    summoned->Special().expiryTime = 99999;
    SpellCastRecord raise = From(*caster, kSpellActionRaiseDead);
    AddTarget(raise, *fallen);
    AddTarget(raise, *summoned);
    AddTarget(raise, *illusion);
    Kill(*fallen);
    Kill(*summoned);
    Kill(*illusion);
    // Drops the two illusion spawns from the log, so that only raised units are counted.
    mSent.clear();
    ASSERT_TRUE(RunSpellEffectHostPart(raise));
    const std::vector<Sent> spawns = SentOf(kUnitSpawnMessage);
    ASSERT_EQ(spawns.size(), 1u);
    const UnitSpawnRecord spawn = UnitSpawnRecord::Decode(spawns[0].payload.data());
    // The fallen unit belonged to player 2; the raised one keeps its type but goes to the caster's
    // player.
    EXPECT_EQ(spawn.player, 0);
    EXPECT_EQ(spawn.code, fallen->GetCode());
    EXPECT_NE(mObjects.FindById(spawn.id, 0), nullptr);
}

TEST_F(SpellEffectWorld, TeleportCellsAreTheFreeCellsNearestTheAskedOnes) {
    Unit* caster = Spawn(0, 5, 5);
    Unit* blocker = Spawn(2, 15, 2);
    SpellCastRecord r = From(*caster, kSpellActionTeleport);
    r.TargetCaster(*caster);
    // For a teleport the target's cell is the destination, so the caster's own place is
    // overwritten with the cell asked for.
    r.cellX[0] = 15;
    r.cellY[0] = 2;
    ASSERT_TRUE(RunSpellEffectHostPart(r));
    EXPECT_FALSE(r.cellX[0] == 15 && r.cellY[0] == 2) << "the blocker's cell is taken";
    // One step at most in each direction, so the cell found is a direct neighbour of the one asked
    // for.
    EXPECT_LE(std::abs(r.cellX[0] - 15), 1);
    EXPECT_LE(std::abs(r.cellY[0] - 2), 1);
    ASSERT_NE(blocker, nullptr);
}

TEST_F(SpellEffectWorld, DamageAndBanishingStrikeTheLivingAsTheCaster) {
    Unit* caster = Spawn(0, 5, 5);
    Unit* a = Spawn(2, 6, 5);
    Unit* b = Spawn(2, 7, 5);
    SpellCastRecord hit = From(*caster, kSpellActionDamage);
    AddTarget(hit, *a);
    hit.actionValues[0] = 5;
    hit.actionValues[1] = 2;  // as is
    ASSERT_TRUE(RunSpellEffectHostPart(hit));
    // The hit lands inside the host part itself, unlike healing, which waits for the broadcast.
    EXPECT_LT(a->GetHitPoints(), 12);

    SpellCastRecord banish = From(*caster, kSpellActionBanish);
    AddTarget(banish, *b);
    // The value is the highest level that can be banished: one below the unit's level spares it,
    // and its exact level, set further down, kills it.
    banish.actionValues[0] = static_cast<int16_t>(b->GetLevel() - 1);
    ASSERT_TRUE(RunSpellEffectHostPart(banish));
    EXPECT_GT(b->GetHitPoints(), 0) << "a level above A stays";
    banish.actionValues[0] = b->GetLevel();
    ASSERT_TRUE(RunSpellEffectHostPart(banish));
    EXPECT_EQ(b->GetHitPoints(), 0);
}

TEST_F(SpellEffectWorld, MutationRemovesThoseThatFailTheirRollAndLeavesLivestock) {
    // A type for the sheep that the mutated become.
    gUnitTypes[8] = gUnitTypes[pathtest::kWalker1];
    gUnitTypes[8].code = SpellSpriteCode("ACSH");
    // The count has to cover index 8, or the sheep type would not be part of the table.
    gUnitTypeCount = 9;
    Unit* caster = Spawn(0, 5, 5);
    Unit* victim = Spawn(2, 8, 5);
    Unit* hero = Spawn(2, 9, 5);
    hero->Stats().heroFlag = 1;

    // (resistance - A + 10) * 5 against 1-100: A = -20 always resists, A = 40 never does.
    SpellCastRecord resist = From(*caster, kSpellActionMutate);
    AddTarget(resist, *victim);
    // With a resistance of 0 this gives (0 + 20 + 10) * 5 = 150, above any roll up to 100.
    resist.actionValues[0] = -20;
    ASSERT_TRUE(RunSpellEffectHostPart(resist));
    // The value sent is replaced by one result per target: 0 for a unit that stays, 1 for one that
    // mutated.
    EXPECT_EQ(resist.actionValues[0], 0);
    EXPECT_NE(victim->GetState(), kObjectStateDead);

    SpellCastRecord fail = From(*caster, kSpellActionMutate);
    // The hero comes first, so the results also show that a spared target keeps its slot and does
    // not shift the next one.
    AddTarget(fail, *hero);
    AddTarget(fail, *victim);
    // With a resistance of 0 this gives (0 - 40 + 10) * 5 = -150, below any roll.
    fail.actionValues[0] = 40;
    ASSERT_TRUE(RunSpellEffectHostPart(fail));
    EXPECT_EQ(fail.actionValues[0], 0) << "heroes never mutate";
    EXPECT_EQ(fail.actionValues[1], 1);
    EXPECT_EQ(victim->GetState(), kObjectStateDead);
    EXPECT_EQ(SentOf(kRemoveUnitMessage).size(), 1u);
    // The victim is removed and a new unit appears under the neutral owner; the hero leaves none.
    const std::vector<Unit*> neutral = UnitsOf(kNeutralOwner);
    ASSERT_EQ(neutral.size(), 1u);
    EXPECT_EQ(neutral[0]->GetCode(), SpellSpriteCode("ACSH"));
}

TEST_F(SpellEffectWorld, TransformMorphsEligibleUnitsThroughMessage500) {
    // Entry 2 of the transform table is the walker's code.
    ASSERT_EQ(WalkerCode(), SpellSpriteCode("AHIX"));
    Unit* caster = Spawn(0, 5, 5);
    UnitSpawnRecord big = WithId(2, 9, 7);
    // The target needs a type other than the walker, so that the change of code can be seen.
    big.code = gUnitTypes[pathtest::kWalker2].code;
    Apply(big);
    Unit* target = static_cast<Unit*>(mObjects.FindById(big.id, 2));
    ASSERT_NE(target, nullptr);
    Unit* hero = Spawn(2, 12, 2);
    hero->Stats().heroFlag = 1;

    SpellCastRecord bad = From(*caster, kSpellActionTransform);
    AddTarget(bad, *target);
    // No entry of the transform table has this number, so the whole effect is refused and no morph
    // goes out.
    bad.actionValues[0] = 20;
    EXPECT_FALSE(RunSpellEffectHostPart(bad));
    EXPECT_EQ(SentOf(kMorphMessage).size(), 0u);

    SpellCastRecord r = From(*caster, kSpellActionTransform);
    // The hero is listed first and must be passed over without stopping the morph of the next
    // target.
    AddTarget(r, *hero);
    AddTarget(r, *target);
    r.actionValues[0] = 2;
    ASSERT_TRUE(RunSpellEffectHostPart(r));
    const std::vector<Sent> morphs = SentOf(kMorphMessage);
    ASSERT_EQ(morphs.size(), 1u);  // the request went straight out with the host's id
    const MorphRecord morph = MorphRecord::Decode(morphs[0].payload.data());
    EXPECT_EQ(morph.oldId, target->GetId());
    // Each player owns a block of kIdsPerPlayer ids, so dividing gives the owner. The new unit
    // stays with player 2 and does not go to the caster.
    EXPECT_EQ(morph.newId / kIdsPerPlayer, 2);
    // A morph does not alter the old unit: that one dies, and a new unit with its own id takes its
    // place.
    EXPECT_EQ(target->GetState(), kObjectStateDead);
    const GameObject* made = mObjects.FindById(morph.newId, 2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<const Unit*>(made)->GetCode(), WalkerCode());
    EXPECT_EQ(made->GetSprite()->GetTileRow(), 7);
}

// The interface keeps selection groups by id: a morph of a local unit tells it the new id.
TEST_F(SpellEffectWorld, ALocalMorphHandsTheUnitsGroupPlaceToItsNewId) {
    // Notes each pair of old and new id that the handler passes to the interface.
    struct GroupLog : InterfaceHooks {
        void ReplaceSelectionGroupUnit(int32_t oldId, int32_t newId) override { replaced.emplace_back(oldId, newId); }
        std::vector<std::pair<int32_t, int32_t>> replaced;
    } log;
    SetInterfaceHooks(&log);
    Unit* theirs = Spawn(2, 9, 5);
    Unit* mine = Spawn(0, 6, 5);
    const auto morph = [](const Unit& unit, int32_t newId) {
        MorphRecord r;
        r.oldId = static_cast<int16_t>(unit.GetId());
        r.player = unit.GetOwner();
        r.code = WalkerCode();
        r.tileX = unit.GetSprite()->GetTileColumn();
        r.tileY = unit.GetSprite()->GetTileRow();
        r.newId = static_cast<int16_t>(newId);
        GameMessage m = {};
        m.header.type = kMorphMessage;
        r.Encode(m.payload);
        ExecuteGameMessage(&m);
    };
    // This id lies in player 2's block, as an id for that player's unit must.
    morph(*theirs, 2 * kIdsPerPlayer + 500);
    EXPECT_TRUE(log.replaced.empty()) << "another player's unit is in no group here";
    // Read before the morph, because the old unit is replaced by it.
    const int32_t myOldId = mine->GetId();
    morph(*mine, 500);
    ASSERT_NE(mObjects.FindById(500, 0), nullptr);
    EXPECT_EQ(log.replaced, (std::vector<std::pair<int32_t, int32_t>>{{myOldId, 500}}));
    // The first morph did take place, so the empty log above was not caused by a dropped message.
    EXPECT_NE(mObjects.FindById(2 * kIdsPerPlayer + 500, 2), nullptr);
    // The log is a local object, so the global hook must not point at it once the test ends.
    SetInterfaceHooks(nullptr);
}

TEST(MorphRecordTest, EveryFieldSitsAtItsOffsetAndBadOnesAreRefused) {
    MorphRecord r;
    r.oldId = 0x0A0B;
    r.newId = 4001;
    r.player = 2;
    r.sound = true;
    r.code = 0x41424344;
    // Above 127, so a column read as a signed byte would come back negative.
    r.tileX = 200;
    r.tileY = 7;
    r.costs[0] = 1;
    r.costs[3] = 0x0304;
    uint8_t b[kMorphRecordSize];
    r.Encode(b);
    EXPECT_EQ(I16(b, 0), 0x0A0B);
    EXPECT_EQ(I16(b, 2), 4001);
    // Byte 4 holds two fields: the player, 2, in the low bits and the sound flag as 0x10, together
    // 0x12.
    EXPECT_EQ(b[4], 0x12);
    EXPECT_EQ(U32(b, 5), 0x41424344u);
    EXPECT_EQ(b[9], 200);
    EXPECT_EQ(b[10], 7);
    EXPECT_EQ(I16(b, 11), 1);
    // The costs start at 11 with two bytes each, so the fourth is at 11 + 6 = 17.
    EXPECT_EQ(I16(b, 17), 0x0304);
    const MorphRecord back = MorphRecord::Decode(b);
    EXPECT_EQ(back.player, 2);
    EXPECT_TRUE(back.sound);
    EXPECT_EQ(back.costs[3], 0x0304);
    b[4] = 0x22;  // a flag bit the record does not use
    // The unused bit stays in the player number. 0x22 is 34, far above any player, so the
    // handler's player check refuses the record without a separate test of the flags.
    EXPECT_EQ(MorphRecord::Decode(b).player, 0x22);
}

TEST_F(SpellEffectWorld, CreationMessagesWithBadFieldsAreDroppedAndCounted) {
    Unit* unit = Spawn(2, 6, 5);
    const auto sendMorph = [](const MorphRecord& r) {
        GameMessage m = {};
        m.header.type = kMorphMessage;
        r.Encode(m.payload);
        ExecuteGameMessage(&m);
    };
    const auto sendBuilding = [](const BuildingBySpellRecord& r) {
        GameMessage m = {};
        m.header.type = kBuildingBySpellMessage;
        r.Encode(m.payload);
        ExecuteGameMessage(&m);
    };
    // A morph with good fields for the living unit; each case copies it and spoils what its name
    // says.
    MorphRecord good;
    good.oldId = static_cast<int16_t>(unit->GetId());
    good.player = 2;
    good.code = WalkerCode();
    good.tileX = 6;
    good.tileY = 5;
    const struct {
        const char* what;
        std::function<void(MorphRecord&)> spoil;
    } morphs[] = {
        {"player 7", [](MorphRecord& r) { r.player = 7; }},
        {"unknown code", [](MorphRecord& r) { r.code = 0x5A5A5A5A; }},
        {"negative cost", [](MorphRecord& r) { r.costs[2] = -1; }},
        {"new id of another player", [](MorphRecord& r) { r.newId = 10; }},
        {"old unit unknown", [](MorphRecord& r) { r.newId = 4500, r.oldId = 4999; }},
    };
    int expected = 0;
    for (const auto& c : morphs) {
        MorphRecord r = good;
        c.spoil(r);
        sendMorph(r);
        // The counter runs on through the whole test, so every bad message must raise it by
        // exactly one.
        EXPECT_EQ(DroppedMessageCount(), ++expected) << c.what;
    }
    GameMessage flagged = {};
    flagged.header.type = kMorphMessage;
    good.Encode(flagged.payload);
    // The bit is set in the encoded bytes, because the record has no field that would produce it.
    flagged.payload[4] |= 0x20;  // a flag bit the record does not use
    ExecuteGameMessage(&flagged);
    EXPECT_EQ(DroppedMessageCount(), ++expected);
    // After all the refused morphs the unit is still alive: each check has to come before the old
    // unit is removed.
    EXPECT_NE(unit->GetState(), kObjectStateDead);

    BuildingBySpellRecord building;
    // A valid player, so the first refusal comes from the code alone.
    building.player = 0;
    building.code = 0x5A5A5A5A;  // no building type
    sendBuilding(building);
    EXPECT_EQ(DroppedMessageCount(), ++expected);
    building.player = 9;
    sendBuilding(building);
    EXPECT_EQ(DroppedMessageCount(), ++expected);
    // A refused building request must not be passed on to the other machines either.
    EXPECT_EQ(SentOf(kBuildingBySpellMessage).size(), 0u);
}

}  // namespace
