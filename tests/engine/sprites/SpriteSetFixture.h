#pragma once
// A sprite set over purpose-made archives: a test adds ".ANI" records to "GameData.xcr" and
// pictures to "GamePicts.xcr", opens both, and the set reads them through gArchives. The platform
// clock is a fake one, so ageing moves only when the test moves it.

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/sprites/RleCodec.h"
#include "engine/sprites/SpriteSet.h"
#include "platform/win/PlatformClock.h"
#include "tests/support/ScopedGameState.h"
#include "tests/support/TestBitmap.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace sprite_fixture {

// A record whose listed actions are present with one frame size and hot spot.
inline AniRecord MakeRecord(const std::vector<int>& actions, int16_t width = 8, int16_t height = 4,
                            int16_t hotX = 2, int16_t hotY = 3) {
    AniRecord record{};
    for (int a : actions) {
        AniAction& action = record.actions[a];
        action.present = 1;
        action.frameCount = 2;
        action.frameWidth = width;
        action.frameHeight = height;
        action.hotSpotX = hotX;
        action.hotSpotY = hotY;
    }
    return record;
}

inline std::vector<uint8_t> AniBytes(const AniRecord& record) {
    uint8_t bytes[kAniRecordSize];
    WriteAniRecord(record, bytes);
    return std::vector<uint8_t>(bytes, bytes + kAniRecordSize);
}

// A run-length picture file of a sheet filled with one index.
inline SpriteSheetImage SolidSheet(int32_t width, int32_t height, uint8_t value, bool shadows = false) {
    SpriteSheetImage sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.shadows = shadows;
    sheet.pixels.assign(static_cast<size_t>(width) * height, value);
    return sheet;
}

inline std::vector<uint8_t> RleFile(const SpriteSheetImage& sheet) { return RleCodec::EncodeFile(sheet); }

// The data block size the set charges for a run-length file.
inline int32_t ChargedSize(const std::vector<uint8_t>& rleFile) {
    return static_cast<int32_t>(rleFile.size()) - kRleHeaderSize;
}

// An 8-bit bottom-up Windows bitmap: pixels top-down, palette as (red, green, blue) per index.
inline std::vector<uint8_t> BmpFile(int32_t width, int32_t height, const std::vector<uint8_t>& pixels,
                                    const std::vector<std::array<uint8_t, 3>>& palette) {
    return EightBitBmp(
        width, height, [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; },
        [&](int i) { return static_cast<size_t>(i) < palette.size() ? palette[i] : std::array<uint8_t, 3>{}; });
}

inline std::string Name(const char* code, const char* ending) { return std::string(code) + ending; }

class SpriteSetFixture : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ASSERT_TRUE(mArchives.Init());
        gArchives = &mArchives;
        SetPlatformClock(&mClock);
    }

    void TearDown() override {
        SetPlatformClock(nullptr);
        gArchives = nullptr;
    }

    void AddRecord(const char* code, const AniRecord& record) { AddData(Name(code, ".ANI"), AniBytes(record)); }
    void AddData(const std::string& name, std::vector<uint8_t> bytes) {
        mData.AddEntry(name, name, std::move(bytes), 0, true, false);
    }
    void AddPicture(const std::string& name, std::vector<uint8_t> bytes) {
        mPicts.AddEntry(name, name, std::move(bytes), 0, true, false);
    }

    void OpenArchives() {
        ASSERT_TRUE(mData.WriteTo("GameData.xcr"));
        ASSERT_TRUE(mPicts.WriteTo("GamePicts.xcr"));
        ASSERT_GE(mArchives.OpenArchive("GameData.xcr", false, false), 0);
        ASSERT_GE(mArchives.OpenArchive("GamePicts.xcr", false, false), 0);
    }

    // Category 0 of the given size, each entry loaded with its code.
    void LoadUnits(SpriteSet& set, const std::vector<const char*>& codes) {
        set.ReserveCategory(kSpriteCategoryUnits, static_cast<int16_t>(codes.size()));
        for (size_t i = 0; i < codes.size(); ++i) {
            set.LoadAni(kSpriteCategoryUnits, static_cast<int16_t>(i), MakeSpriteCode(codes[i]));
        }
    }

    TempFolder mFolder;
    ScopedFileRoots mRoots{mFolder.Path()};
    ArchiveManager mArchives;
    FakeClock mClock{1000000};
    ArchiveBuilder mData;
    ArchiveBuilder mPicts;
};

}  // namespace sprite_fixture
