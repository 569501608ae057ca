#pragma once
// The sprite of a building, construction site, resource site or ruin. Its pictures cycle at the
// speed its sprite set stores, it can blend from one picture to another when the building changes
// its look, it carries up to three fires while damaged, and when destroyed it shows its ruin and
// an explosion and may collapse into rubble and leave the map.
//
// BuildingSprite.cpp: construction, type changes, placement, animation, death, fires, cross-fades.
// BuildingSpriteDraw.cpp: drawing, the status marks, the bounds and the hit test.
// BuildingSpriteSave.cpp: the scenario record "BLDH", the chunks "SDSB", "SDIE" and "SBFR".

#include "map/MapSprite.h"
#include "map/SpriteChunks.h"
#include "map/UnitSprite.h"
#include "rules/BuildingStats.h"

#include <cstdint>
#include <cstdio>

class Building;
class TimedAnimationSprite;
struct BuildingType;

inline constexpr int kBuildingFireSlots = 3;
// Actions of the building pictures.
inline constexpr int32_t kBuildingActionStandard = 0;
inline constexpr int32_t kBuildingActionRuin = 3;
inline constexpr int32_t kBuildingActionQuest = 5;
// The launch anchor a negative index stands for.
inline constexpr int32_t kDefaultLaunchAnchor = 4;
// A cross-fade runs only while the building lies within this many tiles of the view.
inline constexpr int32_t kCrossFadeViewMargin = 10;
// The cross-fade's second picture is drawn with this mode at level + 15.
inline constexpr int32_t kCrossFadeDrawMode = 11;
inline constexpr int32_t kCrossFadeLevelBase = 15;
// Frame time of an action whose record stores 0.
inline constexpr int32_t kDefaultBuildingFrameMs = 100;

// --- saving (BuildingSpriteSave.cpp) ---
inline constexpr uint32_t kSavedBuildingSpriteSize = 204;
inline constexpr uint32_t kBuildingScenarioRecordSize = 132;
inline constexpr uint32_t kFireEffectBodySize = 12;

// What the saved-game reader needs of an "SDSB" body to build the sprite and its building.
struct SavedBuildingSprite {
    uint32_t code = 0;
    int32_t player = 0;
    int32_t pixelX = 0;
    int32_t pixelY = 0;
    BuildingStats stats{};
    int32_t serial = 0;
};
SavedBuildingSprite DecodeSavedBuildingSprite(const uint8_t (&body)[kSavedBuildingSpriteSize]);
// A player 0-6, an action 0-8, a facing 0-7, a frame count of at least 1, a position that fits the
// sprite's fields and cross-fade actions of -1 to 8; the reader checks the code and the map.
[[nodiscard]] bool IsValidSavedBuildingSprite(const uint8_t (&body)[kSavedBuildingSpriteSize]);

// One "SBFR" chunk: the fire in a slot of the building.
struct SavedFireEffect {
    int32_t slot = 0;
    uint32_t code = 0;
    int32_t serial = 0;
};
// Decodes a 12-byte body; false when the slot lies outside 0-2 or the code is no fire effect.
[[nodiscard]] bool DecodeSavedFireEffect(const uint8_t (&body)[kFireEffectBodySize], SavedFireEffect& out);

// Everything of a saved building sprite before the building's own "SDAB".
struct SavedBuildingSpriteChunks {
    uint8_t body[kSavedBuildingSpriteSize] = {};
    SavedBuildingSprite sprite;
    int32_t childCount = 0;
    SavedChildEffect children[kBuildingFireSlots * 4] = {};
    int32_t fireCount = 0;
    SavedFireEffect fires[kBuildingFireSlots] = {};
    // The head that followed the last of them (the building's "SDAB" in a sound file).
    uint8_t nextHead[8] = {};
};
enum class SavedBuildingSpriteResult : int32_t {
    kRead = 0,
    kDamaged,   // short, foreign, out of range or a fire slot twice: nothing may be built from it
};
// The file stands after an "SDSB" head whose length field is headLength. Reads and checks the
// body, the "SDIE" chunks and the "SBFR" chunks that follow, and the next head, without building
// anything.
[[nodiscard]] SavedBuildingSpriteResult ReadSavedBuildingSpriteChunks(FILE* file, uint32_t headLength,
                                                                      SavedBuildingSpriteChunks& out);
// --- end of saving ---

class BuildingSprite : public MapSprite {
public:
    BuildingSprite(uint32_t code, int32_t action, int32_t facing, int32_t frame, int32_t serial);
    // Removes the fires; the base frees the voice and leaves the scene.
    ~BuildingSprite() override;

    // --- slots ---
    void SetPosition(int32_t x, int32_t y, GameObject* owner) override;
    bool Animate(int32_t now) override;
    bool PlayRandomIdle() override { return false; }
    void StartDeath() override;
    void StopAnimation() override;
    // Launch anchor index of the type (negative: the default anchor).
    int32_t AnchorX(int32_t index) const override;
    int32_t AnchorY(int32_t index) const override;

    // --- look ---
    // Rebinds the sprite to another building code (a finished site, a changed building) and counts
    // the code for its owner.
    void SetBuildingType(uint32_t newCode);
    void ShowStandard() { ShowAction(kBuildingActionStandard); }
    void ShowQuestPictures() { ShowAction(kBuildingActionQuest); }
    // step is a signed byte (255 is -1). Nothing starts with the animation option off or far from
    // the view.
    void StartCrossFade(int32_t fromAction, int32_t fromFrame, int32_t toAction, int32_t toFrame, int32_t level,
                        int32_t step, uint8_t flag);

    // --- fires ---
    void AddEffectSprite(int32_t index);
    void RemoveEffectSprite(int32_t index);
    void RemoveAllEffectSprites();
    TimedAnimationSprite* EffectSprite(int32_t index) const {
        return index >= 0 && index < kBuildingFireSlots ? effectSprites[index] : nullptr;
    }
    // The fire code of a slot: (code value + slot) mod 3 picks "EF01", "EF02" or "EF03".
    static uint32_t FireCodeFor(uint32_t buildingCode, int32_t slot);

    // --- drawing (BuildingSpriteDraw.cpp) ---
    void Draw(const ViewRect* clip) override;
    void UpdateBounds() override;
    bool HitTest(int32_t x, int32_t y) override;
    // Health level 0-16 of the bar and the frame: 16 - min(hp x 100 / max(max hp, 1) / 6, 16).
    static int32_t HealthLevel(int32_t hitPoints, int32_t maxHitPoints);
    // The marks Draw would put down now (selection frame, then the health bar unless held);
    // false when none are due.
    bool PlanStatusMarks(UnitStatusMarks& out) const;

    // --- saving (BuildingSpriteSave.cpp) ---
    void WriteRecord(FILE* file) override;
    // "SDSB", an "SDIE" per looping child, an "SBFR" per fire up to the first empty slot, then the
    // building's own chunks.
    bool Save(FILE* file) override;
    void EncodeSavedState(uint8_t (&body)[kSavedBuildingSpriteSize]) const;
    // Copies back what a restored sprite keeps from a checked "SDSB" body.
    void RestoreSavedState(const uint8_t (&body)[kSavedBuildingSpriteSize]);
    // A fire read from an "SBFR" chunk; false (nothing made) for a slot outside 0-2 or taken.
    bool RestoreFireEffect(const SavedFireEffect& fire);

    // --- queries ---
    Building* OwnerBuilding() const;
    const BuildingType* TypeRecord() const;
    bool IsCrossFading() const { return crossFadeOn != 0; }

    // --- fields, in stored order ---
    uint8_t animating = 0;
    int16_t frameCount = 1;
    int32_t nextFrameTime = 0;
    uint32_t collapseCode = 0;
    TimedAnimationSprite* effectSprites[kBuildingFireSlots] = {};
    uint8_t collapsing = 0;
    int16_t centreTileX = 0;
    int16_t centreTileY = 0;
    int16_t crossFadeLevel = 0;
    uint8_t crossFadeOn = 0;
    int16_t crossFadeStep = 0;
    int32_t fadeFromFrame = 0;
    int32_t fadeToFrame = 0;
    int32_t fadeFromAction = 0;
    int32_t fadeToAction = 0;
    uint8_t fadeFlag = 0;

private:
    // The frame cycle of the current action.
    void StartCycle();
    void ShowAction(int32_t newAction);
    // The vision fields from the type's animation class.
    void ApplyVision();
    // The tile's distance outside the view rectangle in tiles (0 inside).
    int32_t TilesOutsideView() const;
    // The fire placed at the building plus effect anchor slot, filed one row below it.
    TimedAnimationSprite* MakeFire(int32_t slot, uint32_t fireCode, int32_t fireSerial);
    // Whether the building or the view centre can be seen (the sounds of fire and collapse).
    bool SeenOrViewCentreSeen() const;
};
