/*
 * Keeps the sprite tables: animation records, codes and picture slots in three arrays that share
 * one index. Categories are consecutive ranges of that index, described only by their bases, so an
 * entry is found at base plus entry number. A world allocates the arrays, reserves room per
 * category and then loads records by code from the archive; the queries afterwards answer from
 * memory alone. Lookups test the index against the capacity, which is 0 while no arrays exist, and
 * missing sprites or actions give null or zero values.
 */
#include "engine/sprites/SpriteSet.h"

#include "engine/archive/ArchiveManager.h"

#include <algorithm>
#include <cstring>
#include <new>

// Does not own the set in any way: a plain pointer, null until something assigns it.
SpriteSet* gSprites = nullptr;

namespace {

constexpr const char* kAnimationArchive = "GameData.xcr";

int16_t ReadI16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Takes an int32_t so that signed fields and the unsigned markerKind can share it; only the low 16
// bits are stored. -2 becomes FE FF, which ReadI16 turns back into -2.
void WriteI16(uint8_t* p, int32_t value) {
    p[0] = static_cast<uint8_t>(value & 0xFF);
    p[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Nine of these make the 234-byte record; action 8 starts at byte 208.
constexpr int32_t kAniActionSize = 26;

}  // namespace

// The position is the action number, so the order must not change: code "ABCD" with action 1 names
// "ABCDW.RLE". The BMP table below must keep the same order.
const char* const kSpriteRunLengthEndings[kSpriteActionCount] = {
    ".RLE", "W.RLE", "F.RLE", "D.RLE", "A.RLE", "Z.RLE", "C.RLE", "S.RLE", "I.RLE"};
const char* const kSpriteBmpEndings[kSpriteActionCount] = {
    ".BMP", "W.BMP", "F.BMP", "D.BMP", "A.BMP", "Z.BMP", "C.BMP", "S.BMP", "I.BMP"};

void MakeSpriteEntryName(uint32_t code, const char* ending, char (&name)[kSpriteEntryNameSize]) {
    // A zero byte in the code ends the name there, as a C string of the code would.
    for (int i = 0; i < 4; ++i) name[i] = static_cast<char>((code >> (8 * i)) & 0xFF);
    // Fills at most positions 4 to 14. strncpy adds no terminator when the ending is too long,
    // hence the explicit zero in the last position.
    std::strncpy(name + 4, ending, kSpriteEntryNameSize - 5);
    name[kSpriteEntryNameSize - 1] = '\0';
}

// Fields are assembled byte by byte, so the result does not depend on the machine's byte order.
// The offsets must stay the same as in WriteAniRecord. When it returns false, record is untouched.
bool ReadAniRecord(const uint8_t* data, size_t size, AniRecord& record) {
    if (data == nullptr || size < static_cast<size_t>(kAniRecordSize)) return false;
    for (int32_t a = 0; a < kSpriteActionCount; ++a) {
        const uint8_t* p = data + a * kAniActionSize;
        AniAction& action = record.actions[a];
        action.present = p[0];
        action.frameCount = p[1];
        action.drawModeA = p[2];
        action.drawModeB = p[3];
        action.hotSpotX = ReadI16(p + 4);
        action.hotSpotY = ReadI16(p + 6);
        action.frameWidth = ReadI16(p + 8);
        action.frameHeight = ReadI16(p + 10);
        action.effectOffsetX = ReadI16(p + 12);
        action.effectOffsetY = ReadI16(p + 14);
        action.markerOffsetX = ReadI16(p + 16);
        action.markerOffsetY = ReadI16(p + 18);
        action.markerKind = ReadU16(p + 20);
        action.extraValue = ReadI16(p + 22);
        action.frameTimeMs = ReadI16(p + 24);
    }
    return true;
}

void WriteAniRecord(const AniRecord& record, uint8_t (&out)[kAniRecordSize]) {
    for (int32_t a = 0; a < kSpriteActionCount; ++a) {
        uint8_t* p = out + a * kAniActionSize;
        const AniAction& action = record.actions[a];
        p[0] = action.present;
        p[1] = action.frameCount;
        p[2] = action.drawModeA;
        p[3] = action.drawModeB;
        WriteI16(p + 4, action.hotSpotX);
        WriteI16(p + 6, action.hotSpotY);
        WriteI16(p + 8, action.frameWidth);
        WriteI16(p + 10, action.frameHeight);
        WriteI16(p + 12, action.effectOffsetX);
        WriteI16(p + 14, action.effectOffsetY);
        WriteI16(p + 16, action.markerOffsetX);
        WriteI16(p + 18, action.markerOffsetY);
        WriteI16(p + 20, action.markerKind);
        WriteI16(p + 22, action.extraValue);
        WriteI16(p + 24, action.frameTimeMs);
    }
}

// The interface pictures lie below the first frameHeight rows of the sheet: 1 and 2 side by side,
// 3 and 4 stacked under them, 5 to the right of 3. With a frameHeight of 60, frame 3 starts at y
// 110 and frame 4 at y 200. When it returns false, box is unchanged.
bool GetInterfaceFrameBox(const AniAction& action, int16_t frame, SpriteSheetBox& box) {
    const int32_t h = action.frameHeight;
    switch (frame) {
    case 1: box = {0, h, 32, 50}; return true;
    case 2: box = {33, h, 32, 50}; return true;
    case 3: box = {0, h + 50, 90, 90}; return true;
    case 4: box = {0, h + 140, 90, 90}; return true;
    case 5:
        // extraValue 0 or less gives 22 by 19, 1 gives 22 by 47, and 2 or more gives 50 by 47.
        box = {90, h + 50, action.extraValue <= 1 ? 22 : 50, action.extraValue <= 0 ? 19 : 47};
        return true;
    default: return false;
    }
}

// A constructor cannot report failure, so the result is dropped; a failed allocation shows as a
// capacity of 0.
SpriteSet::SpriteSet(int16_t capacity, int32_t budget) : mBudget(budget) { (void)Allocate(capacity); }

SpriteSet::~SpriteSet() { FreeAll(); }

void SpriteSet::FreeAll() { Release(); }

bool SpriteSet::Allocate(int16_t capacity) {
    Release();
    // Zero is a valid request for an empty set and succeeds; a negative capacity fails. Either way
    // the old contents are already gone.
    if (capacity <= 0) return capacity == 0;
    // The trailing () matters: AniRecord has no initialisers of its own, and zeroed records are
    // what make unloaded actions count as not present.
    mRecords.reset(new (std::nothrow) AniRecord[capacity]());
    mCodes.reset(new (std::nothrow) uint32_t[capacity]());
    mSlots.reset(new (std::nothrow) SpritePictureSlots[capacity]());
    if (!mRecords || !mCodes || !mSlots) {
        Release();
        return false;
    }
    // Set last, since index checks rely on a nonzero capacity meaning that all three arrays exist.
    mCapacity = capacity;
    return true;
}

// Record and picture pointers handed out earlier dangle after this. The budget, current palette,
// clip flag and next ageing time are kept.
void SpriteSet::Release() {
    mSlots.reset();
    mRecords.reset();
    mCodes.reset();
    std::fill(std::begin(mCategoryBases), std::end(mCategoryBases), int16_t{0});
    mCapacity = 0;
    mCount = 0;
    // The pictures went with their slots; a later Allocate starts with an empty cache.
    mBytesInUse = 0;
}

// From empty, reserving 10 in category 0 and then 5 in category 2 gives bases 0, 10, 10, 15, 15,
// 15, 15 and a count of 15. Only bases move, not records, so reserve the earlier categories before
// loading entries into later ones.
void SpriteSet::ReserveCategory(int16_t category, int16_t n) {
    if (category < 0 || category >= kSpriteCategoryCount || n < 0) return;
    auto grow = [n](int16_t value) {
        // Adds as int and stops at 32767, because a wrapped base would turn negative. The capacity
        // is not consulted, so mCount can exceed it.
        return static_cast<int16_t>(std::min<int32_t>(value + n, INT16_MAX));
    };
    for (int16_t c = static_cast<int16_t>(category + 1); c < kSpriteCategoryCount; ++c) {
        mCategoryBases[c] = grow(mCategoryBases[c]);
    }
    mCount = grow(mCount);
}

void SpriteSet::LoadAni(int16_t category, int16_t entry, uint32_t code) {
    if (category < 0 || category >= kSpriteCategoryCount) return;
    // Added as int32_t, so a large base plus entry cannot wrap into a valid index.
    const int32_t index = mCategoryBases[category] + entry;
    if (index < 0 || index >= mCapacity) return;
    // Stored before the archive is tried, so the sprite can be found by code even when its record
    // cannot be opened; the record then keeps what it held.
    mCodes[index] = code;
    if (gArchives == nullptr) return;

    char name[kSpriteEntryNameSize];
    MakeSpriteEntryName(code, ".ANI", name);
    const int32_t handle = gArchives->OpenEntry(kAnimationArchive, name);
    if (handle < 0) return;
    uint8_t bytes[kAniRecordSize];
    const int32_t read = gArchives->ReadEntry(handle, bytes, kAniRecordSize);
    // Closed before the result is judged, so the handle is released for short records too.
    gArchives->CloseEntry(handle);
    // A short record is damaged: the sprite gets no actions rather than half a record.
    if (read != kAniRecordSize || !ReadAniRecord(bytes, sizeof bytes, mRecords[index])) {
        mRecords[index] = AniRecord{};
    }
}

int16_t SpriteSet::FindCode(uint32_t code) const {
    // Both limits are needed: the count can exceed the capacity, and entries loaded beyond the
    // count stay hidden until reserved. The scan is linear, and searching for code 0 finds the
    // first reserved slot without a code.
    const int32_t limit = std::min<int32_t>(mCount, mCapacity);
    for (int32_t i = 0; i < limit; ++i) {
        if (mCodes[i] == code) return static_cast<int16_t>(i);
    }
    return kSpriteNoIndex;
}

// 0 stands both for an index out of range and for a slot that has no code yet.
uint32_t SpriteSet::GetCode(int16_t index) const {
    if (index < 0 || index >= mCount || index >= mCapacity) return 0;
    return mCodes[index];
}

const AniRecord* SpriteSet::GetRecord(int16_t index) const {
    if (index < 0 || index >= mCapacity) return nullptr;
    return &mRecords[index];
}

AniRecord* SpriteSet::GetMutableRecord(int16_t index) {
    if (index < 0 || index >= mCapacity) return nullptr;
    return &mRecords[index];
}

// The queries below go through here, which is why an action marked not present answers like one
// that does not exist.
const AniAction* SpriteSet::GetAction(int16_t sprite, int16_t action) const {
    if (!IsValidSlot(sprite, action)) return nullptr;
    const AniAction& record = mRecords[sprite].actions[action];
    return record.present != 0 ? &record : nullptr;
}

void SpriteSet::GetFrameBox(int16_t sprite, int16_t action, SpriteFrameBox& box) const {
    const AniAction* a = GetAction(sprite, action);
    if (a == nullptr) {
        box = {};
        return;
    }
    // With hot spot (20, 40) and a 48 by 64 frame, the box runs from (-20, -40) to (28, 24).
    box.left = -a->hotSpotX;
    box.top = -a->hotSpotY;
    box.right = a->frameWidth - a->hotSpotX;
    box.bottom = a->frameHeight - a->hotSpotY;
}

int32_t SpriteSet::GetFrameCount(int16_t sprite, int16_t action) const {
    const AniAction* a = GetAction(sprite, action);
    return a != nullptr ? a->frameCount : 0;
}

uint16_t SpriteSet::GetMarkerKind(int16_t sprite, int16_t action) const {
    const AniAction* a = GetAction(sprite, action);
    return a != nullptr ? a->markerKind : 0;
}

void SpriteSet::GetMarkerOffset(int16_t sprite, int16_t action, SpritePoint& point) const {
    const AniAction* a = GetAction(sprite, action);
    point = a != nullptr ? SpritePoint{a->markerOffsetX, a->markerOffsetY} : SpritePoint{};
}

// Only the category is checked; n may lead past the category's range or the capacity, which is
// left to the function that receives the index.
int16_t SpriteSet::GetCategoryIndex(int16_t category, int16_t n) const {
    if (category < 0 || category >= kSpriteCategoryCount) return 0;
    return static_cast<int16_t>(mCategoryBases[category] + n);
}

int16_t SpriteSet::GetIndexInCategory(int16_t index) const {
    // Searches from the last category down, so the first base not above the index is the nearest
    // one. With bases 0, 10, 10, 15, 15, 15, 15, index 12 gives 2. Base 0 is never moved by
    // ReserveCategory, so only negative indexes reach the final return.
    for (int16_t c = kSpriteCategoryCount - 1; c >= 0; --c) {
        if (index >= mCategoryBases[c]) return static_cast<int16_t>(index - mCategoryBases[c]);
    }
    return 0;
}

int16_t SpriteSet::GetCategoryBase(int16_t category) const {
    if (category < 0 || category >= kSpriteCategoryCount) return 0;
    return mCategoryBases[category];
}

// Guards the array accesses of GetAction and GetPicture; with a capacity of 0 every sprite fails,
// so the null arrays are never indexed.
bool SpriteSet::IsValidSlot(int16_t sprite, int16_t action) const {
    return sprite >= 0 && sprite < mCapacity && action >= 0 && action < kSpriteActionCount;
}

// The slot keeps ownership, so the pointer is good only until that picture is freed or the set is
// released. Nothing is loaded here.
SpritePicture* SpriteSet::GetPicture(int16_t sprite, int16_t action) const {
    if (!IsValidSlot(sprite, action) || mSlots[sprite].cached[action] == 0) return nullptr;
    return mSlots[sprite].pictures[action].get();
}

bool SpriteSet::IsCached(int16_t sprite, int16_t action) const { return GetPicture(sprite, action) != nullptr; }
