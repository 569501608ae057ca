// The building's own saved-game chunk "SDAB", its checks and its load, with the quest record and
// the orders that follow it in the file.

#include "world/Building.h"

#include "engine/core/RecordLayout.h"
#include "world/ObjectManager.h"
#include "world/SavedSpriteAction.h"
#include "world/Unit.h"

#include <cstring>

namespace {

constexpr int kChunkHeadSize = 8;
constexpr int16_t kMostCrew = 8;

bool ReadExactly(FILE* file, uint8_t* out, size_t size) { return std::fread(out, 1, size, file) == size; }

// A target player is a side or none.
struct PlayerOrNone {
    static constexpr bool Accepts(uint8_t player) { return player == kNoTargetPlayer || player <= kNeutralOwner; }
};

template <auto Member, int Offset>
using Flag = Checked<Field<Member, Offset>, Range<0, 1>>;

}  // namespace

// The worker is saved by id and found again by RelinkWorker; the rally cell lives in the stats'
// words; the two sequences are written but a load starts them again. The fields the load checks
// against each other have names.
struct Building::SavedRecord {
    static int32_t WorkerIdOf(const Building& b) { return b.mWorker != nullptr ? b.mWorker->GetId() : -1; }
    static void RestoreWorkerId(Building& b, int32_t id) {
        b.mWorkerId = id;
        b.mWorker = nullptr;
    }
    static int32_t RallyXOf(const Building& b) { return b.GetRallyX(); }
    static int32_t RallyYOf(const Building& b) { return b.GetRallyY(); }
    static void RestoreRallyX(Building& b, int32_t x) { b.SetRallyPoint(static_cast<int16_t>(x), b.GetRallyY()); }
    static void RestoreRallyY(Building& b, int32_t y) { b.SetRallyPoint(b.GetRallyX(), static_cast<int16_t>(y)); }

    using QuestPresent = Flag<&Building::mQuestPresent, 69>;
    using RepairActive = Flag<&Building::mRepairActive, 24>;
    using RepairStart = Field<&Building::mRepairStart, 36>;
    using RepairEnd = Field<&Building::mRepairEnd, 40>;
    using Converting = Flag<&Building::mConverting, 172>;
    using ConversionEnd = Field<&Building::mConversionEnd, 176>;
    using ConversionStart = Field<&Building::mConversionStart, 180>;
    using WorkPending = Flag<&Building::mWorkPending, 188>;
    using WorkStart = Field<&Building::mWorkStart, 200>;
    using WorkEnd = Field<&Building::mWorkEnd, 204>;
    using Worker = Computed<224, &WorkerIdOf, &RestoreWorkerId>;

    using Layout = RecordLayout<
        Building, kBuildingRecordSize, Field<&Building::mId, 0>,
        Checked<Field<&Building::mOwner, 4>, Range<0, kNeutralOwner>>,
        Checked<Field<&Building::mInitialOwner, 6>, Range<-1, kNeutralOwner>>, Reserved<8, 2>,
        Field<&Building::mState, 10>, Field<&Building::mWaitTicks, 12>, Field<&Building::mWaiting, 14>,
        Reserved<15, 1>, Flag<&Building::mHidden, 16>, Reserved<17, 3>, Flag<&Building::mFinishSoundPlayed, 20>,
        Reserved<21, 3>, RepairActive, Reserved<25, 1>, Field<&Building::mRepairValue, 26>,
        Field<&Building::mRepairSeconds, 28>, Field<&Building::mRepairAmount, 30>, Field<&Building::mRepairDone, 32>,
        Reserved<34, 2>, RepairStart, RepairEnd, Field<&Building::mRepairPercent, 44>,
        Field<&Building::mDecayTime, 48>, Flag<&Building::mRegrowing, 52>, Reserved<53, 3>,
        Field<&Building::mRegrowEnd, 56>, Flag<&Building::mExhausted, 60>, Reserved<61, 3>,
        Field<&Building::mRemoveTime, 64>, Flag<&Building::mSpecialSite, 68>, QuestPresent,
        Flag<&Building::mQuestTaken, 70>, Reserved<71, 1>, Field<&Building::mQuestTime, 72>,
        Flag<&Building::mHasTarget, 76>, Reserved<77, 3>, Checked<Field<&Building::mTargetPlayer, 80>, PlayerOrNone>,
        Reserved<81, 3>, Field<&Building::mTargetId, 84>, Flag<&Building::mTargetOrdered, 88>, Reserved<89, 3>,
        Field<&Building::mNextShot, 92>, Field<&Building::mTargetCategory, 96>, Reserved<97, 5>,
        Flag<&Building::mHeld, 102>, Reserved<103, 1>,
        Checked<NestedField<&Building::mSpriteActions, 104, SavedSpriteActionLayout>, KnownSpriteAction>,
        EncodeOnly<Field<&Building::mHitPointSequence, 164>>, EncodeOnly<Field<&Building::mSpareTime, 168>>,
        Converting, Reserved<173, 1>, Field<&Building::mConversionRadius, 174>, ConversionEnd, ConversionStart,
        Checked<Field<&Building::mCrew, 184>, Range<kOwnDefaultStance, kMostCrew>>, Reserved<186, 2>, WorkPending,
        Reserved<189, 1>, Field<&Building::mReserved, 190>, Checked<Field<&Building::mWorkPercent, 192>, Range<0, 100>>,
        Reserved<194, 6>, WorkStart, WorkEnd, Field<&Building::mPaidCosts, 208>, Field<&Building::mGarrison, 216>,
        Worker, Flag<&Building::mSpecialFlag, 228>, Reserved<229, 3>,
        Checked<Computed<232, &RallyXOf, &RestoreRallyX>, Range<-1, INT16_MAX>>,
        Checked<Computed<236, &RallyYOf, &RestoreRallyY>, Range<-1, INT16_MAX>>>;
};

void Building::EncodeSavedRecord(uint8_t (&r)[kBuildingRecordSize]) const { SavedRecord::Layout::Encode(*this, r); }

bool Building::Save(FILE* file) {
    if (file == nullptr) return false;
    uint8_t chunk[kBuildingChunkLength];
    std::memcpy(chunk, "SDAB", 4);
    StoreU32(chunk + 4, kBuildingChunkLength);
    uint8_t record[kBuildingRecordSize];
    EncodeSavedRecord(record);
    std::memcpy(chunk + kChunkHeadSize, record, sizeof record);
    if (std::fwrite(chunk, 1, sizeof chunk, file) != sizeof chunk) return false;
    if (mQuestPresent != 0) {
        // A quest flagged without its record (never made by play) is written as zeros.
        static const uint8_t kNoQuest[kBuildingQuestRecordSize] = {};
        const uint8_t* quest = mQuest != nullptr ? mQuest : kNoQuest;
        if (std::fwrite(quest, 1, kBuildingQuestRecordSize, file) != kBuildingQuestRecordSize) return false;
    }
    return mOrders.Save(file);
}

bool Building::IsValidSavedRecord(const uint8_t (&r)[kBuildingRecordSize]) {
    using S = SavedRecord;
    if (!FieldsValid<S::Layout>(r)) return false;
    // Spans that later steps divide by: a running repair, a running conversion and the work of a
    // worker inside must each last a while.
    if (FieldValue<S::RepairActive>(r) != 0 && FieldValue<S::RepairEnd>(r) <= FieldValue<S::RepairStart>(r)) {
        return false;
    }
    if (FieldValue<S::Converting>(r) != 0 && FieldValue<S::ConversionEnd>(r) <= FieldValue<S::ConversionStart>(r)) {
        return false;
    }
    return FieldValue<S::WorkPending>(r) == 0 || FieldValue<S::Worker>(r) < 0 ||
           FieldValue<S::WorkEnd>(r) > FieldValue<S::WorkStart>(r);
}

void Building::Load(const uint8_t (&r)[kBuildingRecordSize]) {
    SavedRecord::Layout::Decode(r, *this);
    // A tower's crew counts the leading ids of its garrison, so the units hidden inside it can
    // leave again and the count never runs past the four places.
    int16_t leading = 0;
    while (leading < kGarrisonCapacity && mGarrison[leading] >= 0) ++leading;
    if (!YieldsResources() && GetGarrisonCapacity(false) > 0) mCrew = leading;
    mHitPointSequence = 0;
    mSpareTime = 0;
}

bool Building::LoadSavedChunks(FILE* file) {
    if (file == nullptr) return false;
    uint8_t head[kChunkHeadSize];
    if (!ReadExactly(file, head, sizeof head) || std::memcmp(head, "SDAB", 4) != 0 ||
        LoadU32(head + 4) != kBuildingChunkLength) {
        return false;
    }
    uint8_t record[kBuildingRecordSize];
    if (!ReadExactly(file, record, sizeof record) || !IsValidSavedRecord(record)) return false;
    uint8_t* quest = nullptr;
    if (FieldValue<SavedRecord::QuestPresent>(record) != 0) {
        quest = new uint8_t[kBuildingQuestRecordSize];
        if (!ReadExactly(file, quest, kBuildingQuestRecordSize)) {
            delete[] quest;
            return false;
        }
    }
    // The orders are checked in a scratch queue first, then read again into the building's.
    const long ordersAt = std::ftell(file);
    OrderQueue scratch;
    if (!ReadExactly(file, head, sizeof head) || std::memcmp(head, "SDOQ", 4) != 0 || !scratch.Load(file)) {
        delete[] quest;
        return false;
    }
    const long end = std::ftell(file);
    if (ordersAt < 0 || std::fseek(file, ordersAt + kChunkHeadSize, SEEK_SET) != 0 || !mOrders.Load(file)) {
        delete[] quest;
        std::fseek(file, end, SEEK_SET);
        return false;
    }
    Load(record);
    delete[] mQuest;
    mQuest = quest;
    return true;
}

void Building::RelinkWorker() {
    mWorker = nullptr;
    if (mWorkerId < 0 || gObjects == nullptr) return;
    mWorker = gObjects->FindUnit(mWorkerId);
}
