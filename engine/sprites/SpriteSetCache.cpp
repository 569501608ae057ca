// The picture cache of the sprite set: loading action pictures from "GamePicts.xcr", charging
// them to the budget, ageing and eviction, preloading, and the pixel hit test.

#include "engine/archive/ArchiveManager.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/RleCodec.h"
#include "engine/sprites/RleRowCursor.h"
#include "engine/sprites/SpritePictureLoader.h"
#include "engine/sprites/SpriteSet.h"
#include "platform/win/PlatformClock.h"

#include <new>

namespace {

constexpr const char* kPictureArchive = "GamePicts.xcr";

// Sprite palettes are converted once, at load, into the screen's layout; without a device the
// stored 5-6-5 layout is kept.
bool ScreenIs555() { return gGraphics != nullptr && gGraphics->Is555(); }

// Closes an entry handle on every path out of a load.
class EntryHandle {
public:
    explicit EntryHandle(int32_t handle) : mHandle(handle) {}
    ~EntryHandle() {
        if (mHandle >= 0 && gArchives != nullptr) gArchives->CloseEntry(mHandle);
    }
    // A copy would close the same handle a second time, so the handle has one owner.
    EntryHandle(const EntryHandle&) = delete;
    EntryHandle& operator=(const EntryHandle&) = delete;
    int32_t Get() const { return mHandle; }

private:
    int32_t mHandle;
};

// An open entry of "GamePicts.xcr"; the archive refuses reads past the entry's end.
class ArchivePictureSource final : public SpritePictureSource {
public:
    // Borrows the handle: EntryHandle in EnsurePicture closes it, so several sources may wrap the
    // same entry one after another.
    explicit ArchivePictureSource(int32_t handle) : mHandle(handle) {}
    bool Read(void* buffer, int32_t count) override {
        return count >= 0 && gArchives->ReadEntry(mHandle, buffer, count) == count;
    }
    int32_t Size() const override { return gArchives->GetEntrySize(mHandle); }

private:
    int32_t mHandle;
};

// Lets a loader that knows only PictureBudget call back into SpriteSet::MakeRoom.
template <typename MakeRoomFn>
class CallbackBudget final : public PictureBudget {
public:
    explicit CallbackBudget(MakeRoomFn makeRoom) : mMakeRoom(makeRoom) {}
    bool MakeRoom(int32_t size) override { return mMakeRoom(size); }

private:
    MakeRoomFn mMakeRoom;
};

}  // namespace

// However late the call comes, each cached picture ages by a single step, since the next time is
// counted from now.
void SpriteSet::AgePictures() {
    const uint32_t now = PlatformTimeMs();
    // The clock wraps, so "not yet reached" is a signed difference.
    if (mNextAgeingTime != 0 && static_cast<int32_t>(now - mNextAgeingTime) < 0) return;
    for (int32_t i = 0; i < mCapacity; ++i) {
        SpritePictureSlots& slots = mSlots[i];
        for (int32_t a = 0; a < kSpriteActionCount; ++a) {
            if (slots.cached[a] == 0) continue;
            SpritePicture& picture = *slots.pictures[a];
            // Stops at the maximum: a wrapped, negative counter would lose every comparison in
            // MakeRoom, and the oldest picture would never be evicted.
            if (picture.idleCounter < INT16_MAX) ++picture.idleCounter;
        }
    }
    mNextAgeingTime = now + kSpriteAgeingIntervalMs;
    // Zero stands for "no time set" in the test above, so a sum that wraps to exactly 0 is moved
    // on by a millisecond.
    if (mNextAgeingTime == 0) mNextAgeingTime = 1;
}

// Leaves mBytesInUse alone, so the caller subtracts the picture's size, as MakeRoom does just
// before calling.
void SpriteSet::FreeSlotPicture(int16_t sprite, int16_t action) {
    SpritePictureSlots& slots = mSlots[sprite];
    slots.pictures[action].reset();
    slots.cached[action] = 0;
}

// Evicts the longest idle picture, one per pass, until size more bytes fit. With a budget of 1000,
// 900 in use and 300 wanted, dropping a picture of 250 leaves 650 + 300 = 950, which fits. A load
// may free other cached pictures this way, so don't keep a picture pointer across EnsurePicture.
bool SpriteSet::MakeRoom(int32_t size) {
    while (static_cast<int64_t>(mBytesInUse) + size > mBudget) {
        int32_t bestSprite = -1;
        int32_t bestAction = -1;
        int32_t bestIdle = -1;
        for (int32_t i = 0; i < mCapacity; ++i) {
            const SpritePictureSlots& slots = mSlots[i];
            for (int32_t a = 0; a < kSpriteActionCount; ++a) {
                if (slots.cached[a] == 0) continue;
                const int32_t idle = slots.pictures[a]->idleCounter;
                if (idle > bestIdle) {
                    bestIdle = idle;
                    bestSprite = i;
                    bestAction = a;
                }
            }
        }
        if (bestSprite < 0) return false;
        mBytesInUse -= mSlots[bestSprite].sizes[bestAction];
        FreeSlotPicture(static_cast<int16_t>(bestSprite), static_cast<int16_t>(bestAction));
    }
    return true;
}

// On a hit this only resets the idle counter, which keeps pictures in use from being evicted. On a
// miss the slot is filled only after a complete load, so the next call after a failure tries
// again.
bool SpriteSet::EnsurePicture(int16_t sprite, int16_t action) {
    if (!IsValidSlot(sprite, action)) return false;
    SpritePictureSlots& slots = mSlots[sprite];
    if (slots.cached[action] != 0) {
        slots.pictures[action]->idleCounter = 0;
        return true;
    }
    if (gArchives == nullptr) return false;

    char name[kSpriteEntryNameSize];
    MakeSpriteEntryName(mCodes[sprite], kSpriteRunLengthEndings[action], name);
    // The run-length name goes first, the bitmap name is the fallback; the entry's first two bytes
    // decide the format.
    int32_t handle = gArchives->OpenEntry(kPictureArchive, name);
    if (handle < 0) {
        MakeSpriteEntryName(mCodes[sprite], kSpriteBmpEndings[action], name);
        handle = gArchives->OpenEntry(kPictureArchive, name);
        if (handle < 0) return false;
    }
    EntryHandle entry(handle);

    std::unique_ptr<SpritePicture> picture(new (std::nothrow) SpritePicture());
    if (!picture) return false;
    const int32_t charged = LoadPicture(entry.Get(), *picture);
    if (charged <= 0) return false;
    picture->idleCounter = 0;
    // Until here the picture was outside the slots, so the MakeRoom calls of its own load could
    // not evict it.
    slots.pictures[action] = std::move(picture);
    slots.cached[action] = 1;
    // Has to equal what the load added to mBytesInUse, because MakeRoom subtracts this number on
    // eviction.
    slots.sizes[action] = charged;
    return true;
}

int32_t SpriteSet::LoadPicture(int32_t entryHandle, SpritePicture& picture) {
    ArchivePictureSource source(entryHandle);
    uint8_t magic[2];
    if (!source.Read(magic, 2)) return 0;
    if (magic[0] == 'R' && magic[1] == 'L') return LoadRunLengthPicture(entryHandle, picture, kSpriteFormatRunLength);
    if (magic[0] == 'R' && magic[1] == 'S') {
        return LoadRunLengthPicture(entryHandle, picture, kSpriteFormatRunLengthShadow);
    }
    if (magic[0] == 'B' && magic[1] == 'M') return LoadIndexedPicture(entryHandle, picture);
    return 0;
}

int32_t SpriteSet::LoadRunLengthPicture(int32_t entryHandle, SpritePicture& picture, uint8_t format) {
    ArchivePictureSource source(entryHandle);
    CallbackBudget budget([this](int32_t size) { return MakeRoom(size); });
    const int32_t charged = SpritePictureLoader::LoadRunLength(source, picture, format, ScreenIs555(), budget);
    // MakeRoom only frees space; the bytes are counted here, after the load has returned what it
    // charged.
    mBytesInUse += charged;
    return charged;
}

int32_t SpriteSet::LoadIndexedPicture(int32_t entryHandle, SpritePicture& picture) {
    ArchivePictureSource source(entryHandle);
    CallbackBudget budget([this](int32_t size) { return MakeRoom(size); });
    const int32_t charged = SpritePictureLoader::LoadIndexed(source, picture, ScreenIs555(), budget);
    mBytesInUse += charged;
    return charged;
}

bool SpriteSet::PreloadActions(uint32_t code, uint32_t actionMask) {
    const int16_t sprite = FindCode(code);
    // False means "the budget is full" to the preload passes; an unknown code loads nothing
    // but must not end a pass.
    if (sprite < 0) return true;
    for (int16_t a = 0; a < kSpriteActionCount; ++a) {
        if ((actionMask & (1u << a)) == 0 || mRecords[sprite].actions[a].present == 0) continue;
        (void)EnsurePicture(sprite, a);
        // Room for one more picture of this size is the measure of a full budget: with 1000
        // allowed, 800 in use and a picture of 250 just loaded, the pass ends.
        if (static_cast<int64_t>(mBytesInUse) + mSlots[sprite].sizes[a] > mBudget) return false;
    }
    return true;
}

// x and y count from the frame's own top left corner. The test goes through EnsurePicture, so it
// may load the picture and it counts as a use.
bool SpriteSet::HitTestFrame(int16_t sprite, int16_t action, int16_t facing, int16_t frame, int32_t x, int32_t y,
                             bool countSpecial) {
    if (!EnsurePicture(sprite, action)) return false;
    const AniAction& record = mRecords[sprite].actions[action];
    if (record.present == 0) return false;

    // Frames run across the sheet and facings run down: frame 3 of facing 2 at 40 by 50 starts at
    // (120, 100).
    SpriteSheetBox box{frame * record.frameWidth, facing * record.frameHeight, record.frameWidth,
                       record.frameHeight};
    if (action == kSpriteInterfaceAction && frame >= 1 && frame <= 5) {
        (void)GetInterfaceFrameBox(record, frame, box);
        // Frames 1 to 4 are tested against the record's frame size; frame 5 has its own size.
        if (frame <= 4) {
            box.width = record.frameWidth;
            box.height = record.frameHeight;
        }
    }
    if (x < 0 || y < 0 || x >= box.width || y >= box.height) return false;

    const SpritePicture& picture = *mSlots[sprite].pictures[action];
    const int64_t sheetX = static_cast<int64_t>(box.x) + x;
    const int64_t sheetY = static_cast<int64_t>(box.y) + y;
    if (sheetX < 0 || sheetY < 0 || sheetX >= picture.width || sheetY >= picture.height) return false;
    const int32_t sx = static_cast<int32_t>(sheetX);
    const int32_t sy = static_cast<int32_t>(sheetY);

    if (picture.format == kSpriteFormatIndexed) {
        return picture.pixels[static_cast<int64_t>(sy) * picture.width + sx] != kSheetTransparent;
    }
    // Run-length rows are stored in vertical strips. The shift gives the strip and the mask below
    // gives the column within it, which needs a power-of-two width; with a shift of 8, x 300 is
    // strip 1, column 44.
    RleRowCursor cursor;
    if (!cursor.Start(picture.pixels.get(), picture.dataSize, picture.format, picture.height, sx >> kRleStripShift,
                      sy)) {
        return false;
    }
    const int32_t column = sx & (kRleStripWidth - 1);
    int32_t position = 0;
    for (;;) {
        const RleRun run = cursor.Next();
        if (run.kind == RleRunKind::kEnd) return false;
        // The run covering the column decides. With runs of 10, 5 and 20, column 12 is passed by
        // the first, which ends at 10, and falls in the second, which ends at 15.
        if (position + run.length > column) {
            switch (run.kind) {
            case RleRunKind::kTransparent: return false;
            case RleRunKind::kShadow: return countSpecial;
            // Values from 247 up are treated like shadow: they hit only if the caller counts
            // special pixels.
            default: return run.value >= 247 ? countSpecial : true;
            }
        }
        position += run.length;
    }
}
