// The unit's own saved-game chunk "SDAA" and its load, with the timed effects and the orders
// that follow it in the file.

#include "world/Unit.h"

#include "engine/core/LittleEndian.h"
#include "engine/core/RecordLayout.h"
#include "heroes/data/HeroRecord.h"
#include "world/ObjectManager.h"
#include "world/SavedSpriteAction.h"
#include "world/Spell.h"

#include <cstring>

namespace {

// Writes a unit as one tagged chunk and restores it from the record inside that chunk. A single
// compile-time layout ties members to byte offsets, and encoding, checking and decoding all run
// from it, so a field's place is stated once. Save puts the chunk first, then the timed effects,
// then the orders, and stops at the first part that fails. IsValidSavedRecord judges the raw bytes
// without a unit, while Load reports no failure, so the check belongs before the load.
constexpr uint32_t kSavedChunkSize = Unit::kSavedRecordSize + 8;
constexpr uint8_t kHighestBoostLevel = 2;

}  // namespace

// The selection and the last target are written but a load keeps the unit's own, and the message
// sequences start again; the fields the load checks against each other have names.
struct Unit::SavedRecord {
    // The offset counts from the start of the whole record, not of the nested struct, here and in
    // the aliases below.
    template <auto Member, int Offset>
    using Targeting = Field<MemberPath<&Unit::mTargeting, Member>, Offset>;
    template <auto Member, int Offset>
    using Conversion = Field<MemberPath<&Unit::mConversion, Member>, Offset>;
    template <auto Member, int Offset>
    using Cast = Field<MemberPath<&Unit::mCast, Member>, Offset>;
    template <auto Member, int Offset>
    using Conditions = Field<MemberPath<&Unit::mConditions, Member>, Offset>;
    template <auto Member, int Offset>
    using Boost = Field<MemberPath<&Unit::mBoost, Member>, Offset>;
    template <auto Member, int Offset>
    using Bonus = Field<MemberPath<&Unit::mBonus, Member>, Offset>;
    template <auto Member, int Offset>
    using Special = Field<MemberPath<&Unit::mSpecial, Member>, Offset>;
    template <auto Member, int Offset>
    using Spares = Field<MemberPath<&Unit::mSpares, Member>, Offset>;

    using RetinueMember = Field<&Unit::mRetinueMember, 101>;
    using RetinueIndex = Field<&Unit::mRetinueIndex, 102>;
    using CastPending = Cast<&UnitCast::pending, 52>;
    using CastSpell = Cast<&UnitCast::spell, 54>;
    using BoostActive = Boost<&UnitBoost::active, 105>;
    using BoostLevel = Boost<&UnitBoost::level, 106>;

    using Layout = RecordLayout<
        Unit, kSavedRecordSize, Field<&Unit::mId, 0>, EncodeOnly<Field<&Unit::mSelected, 4>>, Reserved<5, 1>,
        Field<&Unit::mState, 6>, Field<&Unit::mWaitTicks, 8>, Field<&Unit::mWaiting, 10>, Field<&Unit::mHidden, 11>,
        Reserved<12, 2>, Field<&Unit::mStance, 14>, Reserved<16, 16>,
        Targeting<&UnitTargeting::hitObjectHitPoints, 32>, Reserved<34, 2>, Field<&Unit::mHitPointTime, 36>,
        Conversion<&UnitConversion::converting, 40>, Reserved<41, 1>, Conversion<&UnitConversion::radius, 42>,
        Conversion<&UnitConversion::end, 44>, Conversion<&UnitConversion::start, 48>,
        CastPending, Cast<&UnitCast::started, 53>, CastSpell, Cast<&UnitCast::value, 56>, Reserved<58, 2>,
        Cast<&UnitCast::target, 60>, Field<&Unit::mManaTime, 76>,
        Conditions<&UnitConditions::inCommandRadius, 80>, Reserved<81, 3>,
        Conditions<&UnitConditions::auraCountdown, 84>, Conditions<&UnitConditions::auraCountdown2, 85>,
        Conditions<&UnitConditions::diseaseTicks, 86>, Conditions<&UnitConditions::diseasePenalty, 87>,
        Conditions<&UnitConditions::diseased, 88>, Conditions<&UnitConditions::diseaseImmune, 89>,
        Conditions<&UnitConditions::poisoned, 90>, Conditions<&UnitConditions::poisonImmune, 91>, Reserved<92, 4>,
        Field<&Unit::mAbilityMask, 96>, Field<&Unit::mVisited, 100>, RetinueMember, RetinueIndex,
        Field<&Unit::mConverter, 104>, BoostActive, BoostLevel, Reserved<107, 1>,
        Boost<&UnitBoost::hitPointCost, 108>, Boost<&UnitBoost::savedStance, 110>,
        Boost<&UnitBoost::nextTick, 112>, Boost<&UnitBoost::interval, 116>, Boost<&UnitBoost::end, 120>,
        EncodeOnly<Targeting<&UnitTargeting::lastTargetPlayer, 124>>, Reserved<125, 3>,
        EncodeOnly<Targeting<&UnitTargeting::lastTargetId, 128>>,
        EncodeOnly<Targeting<&UnitTargeting::lastTargetKind, 132>>,
        EncodeOnly<Targeting<&UnitTargeting::returning, 133>>,
        EncodeOnly<Targeting<&UnitTargeting::searchRadius, 134>>,
        Bonus<&UnitBonus::active, 136>, Bonus<&UnitBonus::speedBonus, 137>, Bonus<&UnitBonus::defenceBonus, 138>,
        Bonus<&UnitBonus::resistanceBonus, 139>, Bonus<&UnitBonus::end, 140>,
        Special<&UnitSpecialStates::expiryTime, 144>, Special<&UnitSpecialStates::noBoarding, 148>,
        Special<&UnitSpecialStates::invisible, 149>, Reserved<150, 2>,
        Special<&UnitSpecialStates::invisibleEnd, 152>, Special<&UnitSpecialStates::empowered, 156>,
        Special<&UnitSpecialStates::canEmpower, 157>, Special<&UnitSpecialStates::wantsEmpower, 158>,
        Reserved<159, 1>, Special<&UnitSpecialStates::empowerEnd, 160>, Reserved<164, 4>,
        Special<&UnitSpecialStates::extraRangedAttack, 168>, Reserved<169, 1>,
        Targeting<&UnitTargeting::targetCategory, 170>, Field<&Unit::mMana, 172>, Field<&Unit::mMaxMana, 174>,
        Field<&Unit::mWorth, 176>, Field<&Unit::mRemoteStepActive, 178>, Field<&Unit::mOwnPicture, 179>,
        Field<&Unit::mAboard, 180>, Field<&Unit::mGarrisoned, 181>, Reserved<182, 2>,
        Special<&UnitSpecialStates::specialAbility, 184>, Special<&UnitSpecialStates::lastCatchTime, 188>,
        Spares<&UnitSpares::spareFlag, 192>, Targeting<&UnitTargeting::fighting, 193>,
        Spares<&UnitSpares::spare, 194>,
        Checked<NestedField<&Unit::mSpriteActions, 196, SavedSpriteActionLayout>, KnownSpriteAction>,
        EncodeOnly<Field<&Unit::mHitPointSequence, 256>>, EncodeOnly<Spares<&UnitSpares::spareTime, 260>>,
        EncodeOnly<Field<&Unit::mConditionsTime, 264>>, Field<&Unit::mMergePartners, 268>,
        Field<&Unit::mPassengers, 284>, Field<&Unit::mSpecialFlag, 300>, Reserved<301, 1>,
        // The carried count runs over the passenger places; more would read past them.
        Checked<Field<&Unit::mCarriedCount, 302>, Range<0, kTransportCapacity>>,
        Targeting<&UnitTargeting::pendingTargetId, 304>, Targeting<&UnitTargeting::pendingTargetPlayer, 308>,
        Reserved<310, 2>>;
};

// The array reference fixes the buffer's length at compile time, so a shorter buffer does not
// compile.
void Unit::EncodeSavedRecord(uint8_t (&r)[kSavedRecordSize]) const { SavedRecord::Layout::Encode(*this, r); }

// A false result can leave a partly written file behind, since nothing already written is taken
// back.
bool Unit::Save(FILE* file) {
    if (file == nullptr) return false;
    uint8_t chunk[kSavedChunkSize];
    // Four bytes leave out the literal's terminating zero, so the size follows directly at offset
    // 4.
    std::memcpy(chunk, "SDAA", 4);
    // The stored size counts the eight header bytes too. The layout's last entry ends at byte 312,
    // so a record of that length is announced as 320.
    StoreU32(chunk + 4, kSavedChunkSize);
    // The record needs an array of its own, because EncodeSavedRecord takes a reference to an
    // array of exactly this size and a pointer into the chunk cannot bind to it.
    uint8_t record[kSavedRecordSize];
    EncodeSavedRecord(record);
    std::memcpy(chunk + 8, record, sizeof record);
    // With an element size of 1 the result counts bytes, so a short write shows up as a
    // difference.
    if (std::fwrite(chunk, 1, sizeof chunk, file) != sizeof chunk) return false;
    // The order of these two parts is part of the file format: a reader has to take the effects
    // before the orders.
    if (!mTimedEffects.Save(file)) return false;
    return mOrders.Save(file);
}

// Works on bytes alone, so a bad record can be refused before a unit is changed. The tests after
// the layout's own each relate two fields, which a check on a single field cannot express.
bool Unit::IsValidSavedRecord(const uint8_t (&r)[kSavedRecordSize]) {
    using S = SavedRecord;
    if (!FieldsValid<S::Layout>(r)) return false;
    // A pending cast goes off at the next cast frame with this id; a running boost keeps its level.
    const int16_t spell = FieldValue<S::CastSpell>(r);
    // The spell id counts only while a cast is pending, so a leftover id such as -1 does not
    // reject a unit that is not casting.
    if (FieldValue<S::CastPending>(r) != 0 && (spell < 0 || spell >= kSpellIdCount)) return false;
    // With a boost running, level 2 passes and 3 fails; without one the level byte is ignored.
    if (FieldValue<S::BoostActive>(r) != 0 && FieldValue<S::BoostLevel>(r) > kHighestBoostLevel) return false;
    const int16_t retinueIndex = FieldValue<S::RetinueIndex>(r);
    // Outside the retinue the index may hold anything. For a member -1 is accepted besides the
    // entries from 0 to kRetinueEntryCount - 1.
    return FieldValue<S::RetinueMember>(r) == 0 || (retinueIndex >= -1 && retinueIndex < kRetinueEntryCount);
}

void Unit::Load(const uint8_t (&r)[kSavedRecordSize]) {
    SavedRecord::Layout::Decode(r, *this);
    // These three members are encode-only or reset by hand: Decode leaves them alone, so without
    // these lines they would keep the values from before the load.
    mHitPointSequence = 0;
    mSpares.spareTime = 0;
    mConditionsTime = 0;
    // mWaiting comes from the record, so this test has to follow the decode.
    if (mWaiting != 0) {
        // The record holds only the unit's waiting mark, not its place among the manager's waiting
        // units, so the unit is entered again here.
        if (gObjects != nullptr) gObjects->AddWaitingUnit(this);
        // The layout has no entry for mAction, so the wait action is rebuilt from the mark, even
        // when there is no object manager.
        mAction.kind = kActionWait;
    }
}
