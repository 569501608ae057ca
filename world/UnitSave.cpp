// The unit's own saved-game chunk "SDAA" and its load, with the timed effects and the orders
// that follow it in the file.

#include "world/Unit.h"

#include "engine/core/LittleEndian.h"
#include "heroes/data/HeroRecord.h"
#include "world/ObjectManager.h"
#include "world/Spell.h"

#include <cstring>

namespace {

constexpr uint32_t kSavedChunkSize = Unit::kSavedRecordSize + 8;
constexpr int kSpriteActionsAt = 196;
constexpr int kMergePartnersAt = 268;
constexpr int kPassengersAt = 284;
constexpr int kCarriedCountAt = 302;
constexpr int kCastPendingAt = 52;
constexpr int kCastSpellAt = 54;
constexpr int kRetinueMemberAt = 101;
constexpr int kRetinueIndexAt = 102;
constexpr int kBoostActiveAt = 105;
constexpr int kBoostLevelAt = 106;
constexpr uint8_t kHighestBoostLevel = 2;

}  // namespace

void Unit::EncodeSavedRecord(uint8_t (&r)[kSavedRecordSize]) const {
    std::memset(r, 0, sizeof r);
    StoreI32(r + 0, mId);
    r[4] = mSelected;
    StoreI16(r + 6, mState);
    StoreI16(r + 8, mWaitTicks);
    r[10] = mWaiting;
    r[11] = mHidden;
    StoreI16(r + 14, mStance);
    StoreI16(r + 32, mTargeting.hitObjectHitPoints);
    StoreI32(r + 36, mHitPointTime);
    r[40] = mConversion.converting;
    StoreI16(r + 42, mConversion.radius);
    StoreI32(r + 44, mConversion.end);
    StoreI32(r + 48, mConversion.start);
    r[52] = mCast.pending;
    r[53] = mCast.started;
    StoreI16(r + 54, mCast.spell);
    StoreI16(r + 56, mCast.value);
    std::memcpy(r + 60, mCast.target, kCastTargetSize);
    StoreI32(r + 76, mManaTime);
    r[80] = mConditions.inCommandRadius;
    r[84] = mConditions.auraCountdown;
    r[85] = mConditions.auraCountdown2;
    r[86] = mConditions.diseaseTicks;
    r[87] = mConditions.diseasePenalty;
    r[88] = mConditions.diseased;
    r[89] = mConditions.diseaseImmune;
    r[90] = mConditions.poisoned;
    r[91] = mConditions.poisonImmune;
    StoreU32(r + 96, mAbilityMask);
    r[100] = mVisited;
    r[101] = mRetinueMember;
    StoreI16(r + 102, mRetinueIndex);
    r[104] = mConverter;
    r[105] = mBoost.active;
    r[106] = mBoost.level;
    StoreI16(r + 108, mBoost.hitPointCost);
    StoreI16(r + 110, mBoost.savedStance);
    StoreI32(r + 112, mBoost.nextTick);
    StoreI32(r + 116, mBoost.interval);
    StoreI32(r + 120, mBoost.end);
    r[124] = mTargeting.lastTargetPlayer;
    StoreI32(r + 128, mTargeting.lastTargetId);
    r[132] = mTargeting.lastTargetKind;
    r[133] = mTargeting.returning;
    StoreI16(r + 134, mTargeting.searchRadius);
    r[136] = mBonus.active;
    r[137] = static_cast<uint8_t>(mBonus.speedBonus);
    r[138] = static_cast<uint8_t>(mBonus.defenceBonus);
    r[139] = static_cast<uint8_t>(mBonus.resistanceBonus);
    StoreI32(r + 140, mBonus.end);
    StoreI32(r + 144, mSpecial.expiryTime);
    r[148] = mSpecial.noBoarding;
    r[149] = mSpecial.invisible;
    StoreI32(r + 152, mSpecial.invisibleEnd);
    r[156] = mSpecial.empowered;
    r[157] = mSpecial.canEmpower;
    r[158] = mSpecial.wantsEmpower;
    StoreI32(r + 160, mSpecial.empowerEnd);
    r[168] = mSpecial.extraRangedAttack;
    StoreI16(r + 170, mTargeting.targetCategory);
    StoreI16(r + 172, mMana);
    StoreI16(r + 174, mMaxMana);
    StoreI16(r + 176, mWorth);
    r[178] = mRemoteStepActive;
    r[179] = mOwnPicture;
    r[180] = mAboard;
    r[181] = mGarrisoned;
    StoreI32(r + 184, mSpecial.specialAbility);
    StoreI32(r + 188, mSpecial.lastCatchTime);
    r[192] = mSpares.spareFlag;
    r[193] = mTargeting.fighting;
    StoreI16(r + 194, mSpares.spare);
    for (int i = 0; i < 2; ++i) EncodeSpriteAction(mSpriteActions[i], r + kSpriteActionsAt + i * kSavedSpriteActionSize);
    StoreI32(r + 256, mHitPointSequence);
    StoreI32(r + 260, mSpares.spareTime);
    StoreI32(r + 264, mConditionsTime);
    for (int i = 0; i < kMergePartnerCount; ++i) StoreI32(r + kMergePartnersAt + 4 * i, mMergePartners[i]);
    for (int i = 0; i < kTransportCapacity; ++i) StoreI16(r + kPassengersAt + 2 * i, mPassengers[i]);
    r[300] = mSpecialFlag;
    StoreI16(r + kCarriedCountAt, mCarriedCount);
    StoreI32(r + 304, mTargeting.pendingTargetId);
    StoreI16(r + 308, mTargeting.pendingTargetPlayer);
}

bool Unit::Save(FILE* file) {
    if (file == nullptr) return false;
    uint8_t chunk[kSavedChunkSize];
    std::memcpy(chunk, "SDAA", 4);
    StoreU32(chunk + 4, kSavedChunkSize);
    uint8_t record[kSavedRecordSize];
    EncodeSavedRecord(record);
    std::memcpy(chunk + 8, record, sizeof record);
    if (std::fwrite(chunk, 1, sizeof chunk, file) != sizeof chunk) return false;
    if (!mTimedEffects.Save(file)) return false;
    return mOrders.Save(file);
}

bool Unit::IsValidSavedRecord(const uint8_t (&r)[kSavedRecordSize]) {
    // The carried count runs over the passenger places; more would read past them.
    const int16_t carried = LoadI16(r + kCarriedCountAt);
    if (carried < 0 || carried > kTransportCapacity) return false;
    for (int i = 0; i < 2; ++i) {
        if (!IsKnownSpriteActionKind(r[kSpriteActionsAt + i * kSavedSpriteActionSize])) return false;
    }
    // A pending cast goes off at the next cast frame with this id; a running boost keeps its level.
    const int16_t spell = LoadI16(r + kCastSpellAt);
    if (r[kCastPendingAt] != 0 && (spell < 0 || spell >= kSpellIdCount)) return false;
    if (r[kBoostActiveAt] != 0 && r[kBoostLevelAt] > kHighestBoostLevel) return false;
    const int16_t retinueIndex = LoadI16(r + kRetinueIndexAt);
    return r[kRetinueMemberAt] == 0 || (retinueIndex >= -1 && retinueIndex < kRetinueEntryCount);
}

void Unit::Load(const uint8_t (&r)[kSavedRecordSize]) {
    mId = LoadI32(r + 0);
    mState = LoadI16(r + 6);
    mWaitTicks = LoadI16(r + 8);
    mWaiting = r[10];
    mHidden = r[11];
    mStance = LoadI16(r + 14);
    mTargeting.hitObjectHitPoints = LoadI16(r + 32);
    mHitPointTime = LoadI32(r + 36);
    mConversion.converting = r[40];
    mConversion.radius = LoadI16(r + 42);
    mConversion.end = LoadI32(r + 44);
    mConversion.start = LoadI32(r + 48);
    mCast.pending = r[52];
    mCast.started = r[53];
    mCast.spell = LoadI16(r + 54);
    mCast.value = LoadI16(r + 56);
    std::memcpy(mCast.target, r + 60, kCastTargetSize);
    mManaTime = LoadI32(r + 76);
    mConditions.inCommandRadius = r[80];
    mConditions.auraCountdown = r[84];
    mConditions.auraCountdown2 = r[85];
    mConditions.diseaseTicks = r[86];
    mConditions.diseasePenalty = r[87];
    mConditions.diseased = r[88];
    mConditions.diseaseImmune = r[89];
    mConditions.poisoned = r[90];
    mConditions.poisonImmune = r[91];
    mAbilityMask = LoadU32(r + 96);
    mVisited = r[100];
    mRetinueMember = r[101];
    mRetinueIndex = LoadI16(r + 102);
    mConverter = r[104];
    mBoost.active = r[105];
    mBoost.level = r[106];
    mBoost.hitPointCost = LoadI16(r + 108);
    mBoost.savedStance = LoadI16(r + 110);
    mBoost.nextTick = LoadI32(r + 112);
    mBoost.interval = LoadI32(r + 116);
    mBoost.end = LoadI32(r + 120);
    mBonus.active = r[136];
    mBonus.speedBonus = static_cast<int8_t>(r[137]);
    mBonus.defenceBonus = static_cast<int8_t>(r[138]);
    mBonus.resistanceBonus = static_cast<int8_t>(r[139]);
    mBonus.end = LoadI32(r + 140);
    mSpecial.expiryTime = LoadI32(r + 144);
    mSpecial.noBoarding = r[148];
    mSpecial.invisible = r[149];
    mSpecial.invisibleEnd = LoadI32(r + 152);
    mSpecial.empowered = r[156];
    mSpecial.canEmpower = r[157];
    mSpecial.wantsEmpower = r[158];
    mSpecial.empowerEnd = LoadI32(r + 160);
    mSpecial.extraRangedAttack = r[168];
    mTargeting.targetCategory = LoadI16(r + 170);
    mMana = LoadI16(r + 172);
    mMaxMana = LoadI16(r + 174);
    mWorth = LoadI16(r + 176);
    mRemoteStepActive = r[178];
    mOwnPicture = r[179];
    mAboard = r[180];
    mGarrisoned = r[181];
    mSpecial.specialAbility = LoadI32(r + 184);
    mSpecial.lastCatchTime = LoadI32(r + 188);
    mSpares.spareFlag = r[192];
    mTargeting.fighting = r[193];
    mSpares.spare = LoadI16(r + 194);
    for (int i = 0; i < 2; ++i) mSpriteActions[i] = DecodeSpriteAction(r + kSpriteActionsAt + i * kSavedSpriteActionSize);
    mHitPointSequence = 0;
    mSpares.spareTime = 0;
    mConditionsTime = 0;
    for (int i = 0; i < kMergePartnerCount; ++i) mMergePartners[i] = LoadI32(r + kMergePartnersAt + 4 * i);
    for (int i = 0; i < kTransportCapacity; ++i) mPassengers[i] = LoadI16(r + kPassengersAt + 2 * i);
    mSpecialFlag = r[300];
    mCarriedCount = LoadI16(r + kCarriedCountAt);
    mTargeting.pendingTargetId = LoadI32(r + 304);
    mTargeting.pendingTargetPlayer = LoadI16(r + 308);
    if (mWaiting != 0) {
        if (gObjects != nullptr) gObjects->AddWaitingUnit(this);
        mAction.kind = kActionWait;
    }
}
