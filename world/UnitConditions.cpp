// The states a blow or spell leaves on a unit: poison and disease (decided on the host, copied to
// the other machines by kConditionsMessage), the spell conditions, the timed boost of kTimedBoostMessage and
// petrification by kPetrifyListMessage.

#include "world/Unit.h"

#include "audio/world/SceneSound.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "map/MapSprite.h"
#include "map/SpawnEffect.h"
#include "map/TimedAnimationSprite.h"
#include "net/ConditionsMessage.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "world/ObjectManager.h"

#include <array>

namespace {

constexpr uint8_t kSpecialPoison = 5;
constexpr uint8_t kSpecialDisease = 6;
// The first hit-point tick after poisoning or infection waits longer for a resistant unit:
// resistance 4 gives 500 + 4 * 128 = 1012 ms.
constexpr int32_t kConditionBaseMs = 500;
constexpr int32_t kConditionPerResistanceMs = 128;
// The aura bit that stuns: a unit that takes it stops where it stands.
constexpr uint16_t kStunnedAura = 2;

struct BoostLevel {
    int16_t hitPointCost;
    int32_t durationMs;
};
// Indexed by boost level. StartTimedBoost lets a lower level replace a higher one, so the order of
// the rows is also their precedence.
constexpr std::array<BoostLevel, 3> kBoostLevels = {{{2, 15000}, {5, 60000}, {1, 180000}}};
constexpr int32_t kBoostTickMs = 1000;
constexpr uint32_t kBoostEffect = MakeFourCharCode("EF04");
constexpr uint32_t kStoneEffect = MakeFourCharCode("EZ42");
constexpr uint32_t kStoneSoundSpacingMs = 1000;

// Offsets within the conditions part of kConditionsMessage.
enum ConditionsByte : int {
    // GetConditions writes with these offsets and ApplyConditions reads with them, so a change
    // here alters the message for every machine at once. Byte 7 has no name: it lies between the
    // countdown and the flags word and is sent as 0.
    kDiseaseTicksByte = 0,
    kDiseasePenaltyByte = 1,
    kDiseasedByte = 2,
    kDiseaseImmuneByte = 3,
    kPoisonedByte = 4,
    kPoisonImmuneByte = 5,
    kAuraCountdownByte = 6,
    kAuraFlagsWord = 8,
};

// Shared by all units, so several petrified together make one sound. 0 means none has played yet.
uint32_t gLastStoneSoundMs = 0;
GAME_STATE(gLastStoneSoundMs);

// The spell conditions: the ability class the race answers for each aura bit, and how many aura
// passes (about a second each) the bit lasts by that answer. 0: the answer never holds that bit.
struct ConditionRow {
    uint16_t bit;
    int32_t abilityClass;
    // Used when the ability answer holds neither 16 nor 32, or holds 32 in a row that has no
    // passes for it.
    uint8_t passes;
    uint8_t passesWith16;
    uint8_t passesWith32;
};
// With bit 4, for example, an answer holding 16 gives 90 passes, one holding 32 gives 60 and any
// other that is not immune gives 30.
constexpr std::array<ConditionRow, 4> kConditionRows = {{
    {1, 1, 45, 135, 0},
    {2, 2, 15, 45, 0},
    {4, 3, 30, 90, 60},
    {8, 4, 30, 90, 60},
}};

}  // namespace

// Changes this machine's copy only. The host follows it with SendConditions, as DealDamage does,
// to reach the others.
void Unit::SetPoisoned(bool on) {
    // A repeated call must not push mHitPointTime further away, or steady poisoning would keep
    // postponing the tick.
    if ((mConditions.poisoned != 0) == on) return;
    mConditions.poisoned = on ? 1 : 0;
    if (on) mHitPointTime = gGameTimeMs + kConditionBaseMs + kConditionPerResistanceMs * GetResistance(kCurrentValue);
}

// Disease uses the same mHitPointTime as poison. That works because CanBePoisoned and
// CanBeDiseased each refuse a unit that has either condition.
void Unit::SetDiseased(bool on) {
    if ((mConditions.diseased != 0) == on) return;
    mConditions.diseased = on ? 1 : 0;
    if (on) {
        mConditions.diseaseTicks = 0;
        mHitPointTime = gGameTimeMs + kConditionBaseMs + kConditionPerResistanceMs * GetResistance(kCurrentValue);
    } else {
        mConditions.diseasePenalty = 0;
    }
}

// A unit whose own blows poison cannot be poisoned itself, and a diseased unit cannot be poisoned
// on top. CanBeDiseased mirrors both rules.
bool Unit::CanBePoisoned() const {
    return mStats.specialAttackKind != kSpecialPoison && mConditions.diseased == 0 && mConditions.poisoned == 0 &&
           mConditions.poisonImmune == 0;
}

bool Unit::CanBeDiseased() const {
    return mStats.specialAttackKind != kSpecialDisease && mConditions.diseased == 0 &&
           mConditions.diseaseImmune == 0 && mConditions.poisoned == 0;
}

void Unit::GetConditions(uint8_t record[kConditionsPartSize]) const {
    record[kDiseaseTicksByte] = mConditions.diseaseTicks;
    record[kDiseasePenaltyByte] = mConditions.diseasePenalty;
    record[kDiseasedByte] = mConditions.diseased;
    record[kDiseaseImmuneByte] = mConditions.diseaseImmune;
    record[kPoisonedByte] = mConditions.poisoned;
    record[kPoisonImmuneByte] = mConditions.poisonImmune;
    record[kAuraCountdownByte] = mConditions.auraCountdown;
    // Fills the unnamed byte so that no uninitialised value is sent.
    record[kAuraCountdownByte + 1] = 0;
    StoreU16(record + kAuraFlagsWord, AuraFlags());
}

// Sends the whole state and not a change, so a receiver that missed an earlier record is put right
// by the next one.
void Unit::SendConditions() {
    ConditionsRecord record;
    record.id = static_cast<int16_t>(mId & 0xFFFF);
    record.owner = mOwner;
    GetConditions(record.conditions);
    record.time = static_cast<int32_t>(PlatformTimeMs());
    SendToAll(record);
}

void Unit::ApplyConditions(const uint8_t record[kConditionsPartSize], int32_t time) {
    // Records are taken only in rising time order: after one stamped 5000, those stamped 4990 or
    // 5000 are dropped and 5001 is applied. A stored time of 0 means none has been applied yet, so
    // the first is accepted whatever its stamp.
    if (mConditionsTime != 0 && mConditionsTime >= time) return;
    mConditionsTime = time;
    // Must be read before the flags are overwritten below, as the stop depends on the change from
    // not stunned to stunned.
    const bool wasStunned = (AuraFlags() & kStunnedAura) != 0;
    mConditions.diseaseTicks = record[kDiseaseTicksByte];
    mConditions.diseasePenalty = record[kDiseasePenaltyByte];
    mConditions.diseased = record[kDiseasedByte];
    mConditions.diseaseImmune = record[kDiseaseImmuneByte];
    mConditions.poisoned = record[kPoisonedByte];
    mConditions.poisonImmune = record[kPoisonImmuneByte];
    mConditions.auraCountdown = record[kAuraCountdownByte];
    mStats.conditionFlags = static_cast<int16_t>(LoadU16(record + kAuraFlagsWord));
    // Acting only on the change keeps later records from clearing the orders again while the stun
    // lasts. Only the machine that controls the owner touches the order queue here.
    if (!wasStunned && (AuraFlags() & kStunnedAura) != 0 && IsPlayerLocallyControlled(mOwner)) StopStunned();
    if (mSprite != nullptr) mSprite->Invalidate();
}

void Unit::StopStunned() {
    StopLoopSound();
    // FinishOrder works on a node still in the queue, so it has to come before Clear.
    if (OrderNode* head = mOrders.Head()) (void)FinishOrder(head);
    mOrders.Clear();
    mState = kObjectStateIdle;
    mTargeting.lastTargetPlayer = kNoTargetPlayer;
    mTargeting.lastTargetId = -1;
    mTargeting.lastTargetKind = 0;
}

// Returns false only when the unit is immune, that is when the ability answer has bit 1. A bit
// without a row returns true and changes nothing.
bool Unit::ApplyCondition(int16_t bit) {
    const ConditionRow* row = nullptr;
    for (const ConditionRow& candidate : kConditionRows) {
        if (candidate.bit == bit) row = &candidate;
    }
    if (row == nullptr) return true;
    const int32_t r = HasAbility(row->abilityClass);
    if ((r & 1) != 0) return false;
    // The flags add up, but they share one countdown: the condition applied last sets
    // auraCountdown for all of them.
    mStats.conditionFlags = static_cast<int16_t>(AuraFlags() | static_cast<uint16_t>(bit));
    if (mConditions.inCommandRadius != 0) {
        mConditions.inCommandRadius = 0;
        mConditions.auraCountdown2 = 0;
    }
    if (mSprite != nullptr) mSprite->Invalidate();
    uint8_t passes = row->passes;
    // 16 is tested first and so wins when the answer holds both 16 and 32.
    if ((r & 16) != 0) {
        passes = row->passesWith16;
    } else if ((r & 32) != 0 && row->passesWith32 != 0) {
        passes = row->passesWith32;
    }
    mConditions.auraCountdown = passes;
    if (bit == kStunnedAura) StopStunned();
    return true;
}

void Unit::StartTimedBoost(int16_t level) {
    if (GetHitPoints() <= 0 || level < 0 || level >= static_cast<int16_t>(kBoostLevels.size())) return;
    const bool wasActive = mBoost.active != 0;
    // An equal or weaker claim neither restarts nor extends the running boost: with level 1
    // active, level 0 takes over while 1 and 2 are ignored.
    if (wasActive && level >= mBoost.level) return;
    const BoostLevel& row = kBoostLevels[static_cast<size_t>(level)];
    mBoost.level = static_cast<uint8_t>(level);
    mBoost.active = 1;
    mBoost.hitPointCost = row.hitPointCost;
    // Counted from now even when a boost is replaced, so level 0 taking over from level 1 ends 15
    // seconds from this moment, however much of the 60 was left.
    mBoost.end = gGameTimeMs + row.durationMs;
    mBoost.interval = kBoostTickMs;
    mBoost.nextTick = gGameTimeMs + kBoostTickMs;
    mBoost.savedStance = mStance;
    // A replaced boost keeps the effect sprite it already has; going on would attach a second one.
    if (wasActive || mSprite == nullptr) return;
    TimedAnimationSprite* effect = SpawnEffectAtObject(this, kBoostEffect, false, false, 0, false, nullptr, false, false);
    if (effect == nullptr) return;
    mSprite->AttachChild(effect);
    // Remembered so that EnterContainer and LeaveContainer can hide and show it with the unit.
    mBoost.effectSprite = effect;
}

void Unit::Petrify(int16_t attackerPlayer, int32_t attackerId) {
    if (mSprite == nullptr) return;
    (void)SpawnEffectAtObject(this, kStoneEffect, false, true, 0, false, nullptr, false, false);
    if (mOwner == gLocalPlayer || attackerPlayer == gLocalPlayer) {
        const uint32_t now = PlatformTimeMs();
        // The unsigned difference stays right when the millisecond clock wraps round to 0.
        if (gLastStoneSoundMs == 0 || now - gLastStoneSoundMs >= kStoneSoundSpacingMs) {
            gLastStoneSoundMs = now;
            PlaySoundAtCell("Petrify.wav", mSprite->tileX, mSprite->tileY);
        }
    }
    // Found before the unit leaves play: its own removal may clear what it knew of others.
    GameObject* attacker = gObjects != nullptr ? gObjects->FindById(attackerId, attackerPlayer) : nullptr;
    RemoveFromPlay(true);
    Die(attacker);
}
