// The building's own saved-game chunk "SDAB", its checks and its load, with the quest record and
// the orders that follow it in the file.

#include "world/Building.h"

#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <cstring>

namespace {

constexpr int kChunkHeadSize = 8;
constexpr int kSpriteActionsAt = 104;
constexpr int kGarrisonAt = 216;
constexpr int kPaidCostsAt = 208;
constexpr int16_t kMostCrew = 8;
// The one-byte flags of the record, each 0 or 1.
constexpr int kFlagOffsets[] = {16, 20, 24, 52, 60, 68, 69, 70, 76, 88, 102, 172, 188, 228};

bool ReadExactly(FILE* file, uint8_t* out, size_t size) { return std::fread(out, 1, size, file) == size; }

}  // namespace

void Building::EncodeSavedRecord(uint8_t (&r)[kBuildingRecordSize]) const {
    std::memset(r, 0, sizeof r);
    StoreI32(r + 0, mId);
    StoreI16(r + 4, mOwner);
    StoreI16(r + 6, mInitialOwner);
    StoreI16(r + 10, mState);
    StoreI16(r + 12, mWaitTicks);
    r[14] = mWaiting;
    r[16] = mHidden;
    r[20] = mFinishSoundPlayed;
    r[24] = mRepairActive;
    StoreI16(r + 26, mRepairValue);
    StoreI16(r + 28, mRepairSeconds);
    StoreI16(r + 30, mRepairAmount);
    StoreI16(r + 32, mRepairDone);
    StoreI32(r + 36, mRepairStart);
    StoreI32(r + 40, mRepairEnd);
    StoreI32(r + 44, mRepairPercent);
    StoreI32(r + 48, mDecayTime);
    r[52] = mRegrowing;
    StoreI32(r + 56, mRegrowEnd);
    r[60] = mExhausted;
    StoreI32(r + 64, mRemoveTime);
    r[68] = mSpecialSite;
    r[69] = mQuestPresent;
    r[70] = mQuestTaken;
    StoreI32(r + 72, mQuestTime);
    r[76] = mHasTarget;
    r[80] = mTargetPlayer;
    StoreI32(r + 84, mTargetId);
    r[88] = mTargetOrdered;
    StoreI32(r + 92, mNextShot);
    r[96] = mTargetCategory;
    r[102] = mHeld;
    for (int i = 0; i < kBuildingSpriteActionCount; ++i) {
        EncodeSpriteAction(mSpriteActions[i], r + kSpriteActionsAt + i * kSavedSpriteActionSize);
    }
    StoreI32(r + 164, mHitPointSequence);
    StoreI32(r + 168, mSpareTime);
    r[172] = mConverting;
    StoreI16(r + 174, mConversionRadius);
    StoreI32(r + 176, mConversionEnd);
    StoreI32(r + 180, mConversionStart);
    StoreI16(r + 184, mCrew);
    r[188] = mWorkPending;
    StoreI16(r + 190, mReserved);
    StoreI16(r + 192, mWorkPercent);
    StoreI32(r + 200, mWorkStart);
    StoreI32(r + 204, mWorkEnd);
    for (int i = 0; i < kBuildingResourceCount; ++i) StoreI16(r + kPaidCostsAt + 2 * i, mPaidCosts[i]);
    for (int i = 0; i < kGarrisonCapacity; ++i) StoreI16(r + kGarrisonAt + 2 * i, mGarrison[i]);
    StoreI32(r + 224, mWorker != nullptr ? mWorker->GetId() : -1);
    r[228] = mSpecialFlag;
    StoreI32(r + 232, GetRallyX());
    StoreI32(r + 236, GetRallyY());
}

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
    for (int at : kFlagOffsets) {
        if (r[at] > 1) return false;
    }
    const int16_t owner = LoadI16(r + 4);
    const int16_t initialOwner = LoadI16(r + 6);
    if (owner < 0 || owner > kNeutralOwner || initialOwner < -1 || initialOwner > kNeutralOwner) return false;
    if (r[80] != kNoTargetPlayer && r[80] > kNeutralOwner) return false;
    const int16_t crew = LoadI16(r + 184);
    if (crew < kOwnDefaultStance || crew > kMostCrew) return false;
    const int16_t percent = LoadI16(r + 192);
    if (percent < 0 || percent > 100) return false;
    for (int i = 0; i < kBuildingSpriteActionCount; ++i) {
        if (!IsKnownSpriteActionKind(r[kSpriteActionsAt + i * kSavedSpriteActionSize])) {
            return false;
        }
    }
    // Spans that later steps divide by: a running repair, a running conversion and the work of a
    // worker inside must each last a while.
    if (r[24] != 0 && LoadI32(r + 40) <= LoadI32(r + 36)) return false;
    if (r[172] != 0 && LoadI32(r + 176) <= LoadI32(r + 180)) return false;
    if (r[188] != 0 && LoadI32(r + 224) >= 0 && LoadI32(r + 204) <= LoadI32(r + 200)) return false;
    const int32_t rallyX = LoadI32(r + 232);
    const int32_t rallyY = LoadI32(r + 236);
    if (rallyX < -1 || rallyX > INT16_MAX || rallyY < -1 || rallyY > INT16_MAX) return false;
    return true;
}

void Building::Load(const uint8_t (&r)[kBuildingRecordSize]) {
    mId = LoadI32(r + 0);
    mOwner = LoadI16(r + 4);
    mInitialOwner = LoadI16(r + 6);
    mState = LoadI16(r + 10);
    mWaitTicks = LoadI16(r + 12);
    mWaiting = r[14];
    mHidden = r[16];
    mFinishSoundPlayed = r[20];
    mRepairActive = r[24];
    mRepairValue = LoadI16(r + 26);
    mRepairSeconds = LoadI16(r + 28);
    mRepairAmount = LoadI16(r + 30);
    mRepairDone = LoadI16(r + 32);
    mRepairStart = LoadI32(r + 36);
    mRepairEnd = LoadI32(r + 40);
    mRepairPercent = LoadI32(r + 44);
    mDecayTime = LoadI32(r + 48);
    mRegrowing = r[52];
    mRegrowEnd = LoadI32(r + 56);
    mExhausted = r[60];
    mRemoveTime = LoadI32(r + 64);
    mSpecialSite = r[68];
    mQuestPresent = r[69];
    mQuestTaken = r[70];
    mQuestTime = LoadI32(r + 72);
    mHasTarget = r[76];
    mTargetPlayer = r[80];
    mTargetId = LoadI32(r + 84);
    mTargetOrdered = r[88];
    mNextShot = LoadI32(r + 92);
    mTargetCategory = r[96];
    mHeld = r[102];
    for (int i = 0; i < kBuildingSpriteActionCount; ++i) {
        mSpriteActions[i] = DecodeSpriteAction(r + kSpriteActionsAt + i * kSavedSpriteActionSize);
    }
    mConverting = r[172];
    mConversionRadius = LoadI16(r + 174);
    mConversionEnd = LoadI32(r + 176);
    mConversionStart = LoadI32(r + 180);
    mCrew = LoadI16(r + 184);
    mWorkPending = r[188];
    mReserved = LoadI16(r + 190);
    mWorkPercent = LoadI16(r + 192);
    mWorkStart = LoadI32(r + 200);
    mWorkEnd = LoadI32(r + 204);
    for (int i = 0; i < kBuildingResourceCount; ++i) mPaidCosts[i] = LoadI16(r + kPaidCostsAt + 2 * i);
    mWorkerId = LoadI32(r + 224);
    mWorker = nullptr;
    mSpecialFlag = r[228];

    // A tower's crew counts the leading ids of its garrison, so the units hidden inside it can
    // leave again and the count never runs past the four places.
    int16_t leading = 0;
    bool gap = false;
    for (int i = 0; i < kGarrisonCapacity; ++i) {
        mGarrison[i] = LoadI16(r + kGarrisonAt + 2 * i);
        if (mGarrison[i] < 0) gap = true;
        if (!gap) ++leading;
    }
    if (!YieldsResources() && GetGarrisonCapacity(false) > 0) mCrew = leading;

    SetRallyPoint(static_cast<int16_t>(LoadI32(r + 232)), static_cast<int16_t>(LoadI32(r + 236)));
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
    if (record[69] != 0) {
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
