#pragma once
// The sprite set: every animated thing the game draws, named by a four-character code, with one
// animation record of nine actions read from "GameData.xcr" and a cache of action pictures read
// from "GamePicts.xcr" whose pixel data stays under a byte budget. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>

inline constexpr int16_t kSpriteCategoryCount = 7;
inline constexpr int16_t kSpriteActionCount = 9;
inline constexpr int16_t kSpriteSetCapacity = 512;   // what the world builder creates
inline constexpr int32_t kSpritePaletteCount = 8;
inline constexpr int32_t kSpritePaletteColours = 256;
inline constexpr int16_t kSpriteNoIndex = -1;        // FindCode's "none" (0xFFFF)
inline constexpr uint32_t kSpriteAgeingIntervalMs = 11000;

// Categories, in index order.
inline constexpr int16_t kSpriteCategoryUnits = 0;
inline constexpr int16_t kSpriteCategoryBuildings = 1;
inline constexpr int16_t kSpriteCategoryFeatures = 2;
inline constexpr int16_t kSpriteCategoryMissiles = 3;
inline constexpr int16_t kSpriteCategoryEffects = 4;
inline constexpr int16_t kSpriteCategoryItems = 5;
inline constexpr int16_t kSpriteCategoryEditorMarkers = 6;

// Action 8 holds the interface pictures (portrait and icons).
inline constexpr int16_t kSpriteInterfaceAction = 8;

// Team colours replace these palette entries when a draw asks for a team.
inline constexpr int32_t kSpriteTeamColourFirst = 224;
inline constexpr int32_t kSpriteTeamColourCount = 15;

// SpritePicture::format.
inline constexpr uint8_t kSpriteFormatIndexed = 0;        // 8-bit BMP
inline constexpr uint8_t kSpriteFormatRunLength = 1;      // "RL"
inline constexpr uint8_t kSpriteFormatRunLengthShadow = 2; // "RS"

// Names an entry by its code's bytes, first byte first, as the archives store them.
constexpr uint32_t MakeSpriteCode(const char* text) {
    uint32_t code = 0;
    for (int i = 0; i < 4 && text[i] != '\0'; ++i) {
        code |= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    }
    return code;
}

// Entry names: the code's four bytes, first byte first, then the ending (".ANI", "W.RLE", ...).
inline constexpr int32_t kSpriteEntryNameSize = 16;
void MakeSpriteEntryName(uint32_t code, const char* ending, char (&name)[kSpriteEntryNameSize]);
// Endings of each action's picture, tried in this order.
extern const char* const kSpriteRunLengthEndings[kSpriteActionCount];
extern const char* const kSpriteBmpEndings[kSpriteActionCount];

#pragma pack(push, 1)
// One action of an animation record (26 bytes stored, little-endian).
struct AniAction {
    uint8_t present;       // 0: the action does not exist and every query answers 0
    uint8_t frameCount;
    uint8_t drawModeA;     // default mode for pixel values 247-254
    uint8_t drawModeB;     // default mode for pixel values 239-246
    int16_t hotSpotX;      // from the frame's left edge to the sprite's position
    int16_t hotSpotY;
    int16_t frameWidth;
    int16_t frameHeight;
    int16_t effectOffsetX; // action 0: where hit particles show, left of the position
    int16_t effectOffsetY; // action 0 and current action: upwards; also extends a unit's redraw box
    int16_t markerOffsetX;
    int16_t markerOffsetY;
    uint16_t markerKind;
    int16_t extraValue;    // action 0: hit particle colour kind; action 8: frame 5's size selector
    int16_t frameTimeMs;   // building animation frame time, 0 means 100
};
static_assert(sizeof(AniAction) == 26, "AniAction is a stored record");

// The whole content of a ".ANI" entry: actions 0 to 8.
struct AniRecord {
    AniAction actions[kSpriteActionCount];
};
static_assert(sizeof(AniRecord) == 234, "AniRecord is a stored record");
#pragma pack(pop)

inline constexpr int32_t kAniRecordSize = 234;

// Explicit little-endian conversion of a stored record; ReadAniRecord needs all 234 bytes.
[[nodiscard]] bool ReadAniRecord(const uint8_t* data, size_t size, AniRecord& record);
void WriteAniRecord(const AniRecord& record, uint8_t (&out)[kAniRecordSize]);

// One cached action picture.
struct SpritePicture {
    int32_t width = 0;    // sheet size in pixels
    int32_t height = 0;
    // Run-length data block (offset table then row streams), or width x height indices top-down.
    std::unique_ptr<uint8_t[]> pixels;
    int32_t dataSize = 0; // bytes in pixels; every read of a row stream stays below it
    int16_t idleCounter = 0;
    uint8_t format = kSpriteFormatIndexed;
    uint16_t palettes[kSpritePaletteCount][kSpritePaletteColours] = {};   // in the screen's format
};

// Frame box relative to the sprite's position (exclusive right and bottom).
struct SpriteFrameBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct SpritePoint {
    int16_t x = 0;
    int16_t y = 0;
};

// Box of a frame within its action's sheet.
struct SpriteSheetBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Every sprite index owns one of these: a picture per action, present exactly when cached.
struct SpritePictureSlots {
    std::unique_ptr<SpritePicture> pictures[kSpriteActionCount];
    uint8_t cached[kSpriteActionCount] = {};
    int32_t sizes[kSpriteActionCount] = {};   // bytes charged to the budget
};

// The interface-picture box of action 8 frames 1 to 5 (drawn at the position, no hot spot);
// false for frames that use the ordinary layout.
[[nodiscard]] bool GetInterfaceFrameBox(const AniAction& action, int16_t frame, SpriteSheetBox& box);

class SpriteSet {
public:
    SpriteSet(int16_t capacity, int32_t budget);
    ~SpriteSet();
    SpriteSet(const SpriteSet&) = delete;
    SpriteSet& operator=(const SpriteSet&) = delete;

    void FreeAll();
    // Releases everything, then makes zeroed tables for capacity sprites; false when memory fails
    // (the set is then empty with capacity 0).
    bool Allocate(int16_t capacity);
    void Release();

    // Room for n more sprites in the category: later categories' bases move up by n.
    void ReserveCategory(int16_t category, int16_t n);
    // Reads code + ".ANI" from "GameData.xcr" into the record of entry n of the category.
    void LoadAni(int16_t category, int16_t entry, uint32_t code);

    // Lowest index whose code matches, or kSpriteNoIndex.
    int16_t FindCode(uint32_t code) const;
    uint32_t GetCode(int16_t index) const;
    void GetFrameBox(int16_t sprite, int16_t action, SpriteFrameBox& box) const;
    int32_t GetFrameCount(int16_t sprite, int16_t action) const;
    uint16_t GetMarkerKind(int16_t sprite, int16_t action) const;
    void GetMarkerOffset(int16_t sprite, int16_t action, SpritePoint& point) const;
    int16_t GetCategoryIndex(int16_t category, int16_t n) const;
    int16_t GetIndexInCategory(int16_t index) const;

    // Ages the cache at most once every 11 seconds of PlatformTimeMs.
    void AgePictures();
    // Caches the action's picture if need be and marks it as just used.
    [[nodiscard]] bool EnsurePicture(int16_t sprite, int16_t action);
    // Loads the pictures of the actions in the mask (bit a = action a) for the sprite of the code.
    [[nodiscard]] bool PreloadActions(uint32_t code, uint32_t actionMask);
    // Whether pixel (x, y) from the frame's top-left corner is drawn; countSpecial makes shadow
    // and effect pixels count.
    [[nodiscard]] bool HitTestFrame(int16_t sprite, int16_t action, int16_t facing, int16_t frame,
                                    int32_t x, int32_t y, bool countSpecial);
    void SetFullScreenClip(uint8_t flag) { mFullScreenClip = flag; }

    // Draws one frame into the back buffer (team -1 none; negative clip x, modes or palette take
    // the defaults). SpriteSetDraw.cpp; the pixels go through SpriteFrameDecoder.
    void DrawFrame(int32_t sprite, int32_t action, int32_t team, int32_t facing, int32_t frame,
                   int32_t x, int32_t y, int32_t clipX, int32_t clipY, int32_t clipWidth,
                   int32_t clipHeight, int32_t modeA, int32_t modeB, int32_t palette);

    // The record of an index below the capacity, else null (effect positions, frame times);
    // records may be loaded before their category is reserved.
    const AniRecord* GetRecord(int16_t index) const;
    // The same record for the game data loader, which moves the points of resized unit types.
    AniRecord* GetMutableRecord(int16_t index);
    // The action of an index below the capacity when it is present, else null.
    const AniAction* GetAction(int16_t sprite, int16_t action) const;
    // The cached picture of a slot, or null.
    SpritePicture* GetPicture(int16_t sprite, int16_t action) const;
    bool IsCached(int16_t sprite, int16_t action) const;

    int16_t GetCurrentPalette() const { return mCurrentPalette; }
    // Stepped through the day and night palettes by the world effects, under the screen lock.
    void SetCurrentPalette(int16_t palette) { mCurrentPalette = palette; }
    int32_t GetBudget() const { return mBudget; }
    void SetBudget(int32_t budget) { mBudget = budget; }
    int32_t GetBytesInUse() const { return mBytesInUse; }
    uint32_t GetNextAgeingTime() const { return mNextAgeingTime; }
    int16_t GetCategoryBase(int16_t category) const;
    uint8_t GetFullScreenClip() const { return mFullScreenClip; }
    int16_t GetCapacity() const { return mCapacity; }
    int16_t GetCount() const { return mCount; }

private:
    bool IsValidSlot(int16_t sprite, int16_t action) const;
    // Each returns the bytes charged, 0 on failure.
    int32_t LoadPicture(int32_t entryHandle, SpritePicture& picture);
    int32_t LoadRunLengthPicture(int32_t entryHandle, SpritePicture& picture, uint8_t format);
    int32_t LoadIndexedPicture(int32_t entryHandle, SpritePicture& picture);
    // Evicts the longest-idle pictures until size more bytes fit; false when they cannot.
    bool MakeRoom(int32_t size);
    void FreeSlotPicture(int16_t sprite, int16_t action);

    // --- Frame drawing (SpriteSetDraw.cpp) ---
    // DrawFrame needs no private helpers: the pixels are decoded by SpriteFrameDecoder.
    // --- end of frame drawing section ---

    int16_t mCurrentPalette = 0;
    int32_t mBudget = 0;
    int32_t mBytesInUse = 0;
    uint32_t mNextAgeingTime = 0;   // 0 until the first ageing
    int16_t mCategoryBases[kSpriteCategoryCount] = {};
    uint8_t mFullScreenClip = 0;
    int16_t mCapacity = 0;
    int16_t mCount = 0;
    std::unique_ptr<AniRecord[]> mRecords;
    std::unique_ptr<uint32_t[]> mCodes;
    std::unique_ptr<SpritePictureSlots[]> mSlots;
};

// The one sprite set of the current world; null while no world exists.
extern SpriteSet* gSprites;
