#include "rules/GameDataLoader.h"

#include "engine/archive/ArchiveManager.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/ShellState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "platform/fs/PlatformFileSystem.h"
#include "rules/GameDataTables.h"
#include "rules/SpritePreload.h"
#include "scenario/GameWorldState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr int16_t kUnitSpriteEntries = kStandardUnitTypeCount + kHeroTypeCount;
constexpr int32_t kLoadingImage = 102;
constexpr int kBuildingRangeScale = 4;
// Only the map actions 0-7 follow a resized footprint; action 8 holds the interface pictures.
constexpr int kMapActionCount = 8;

// The loading screen that shows these marks is not built yet; the calls keep their places in the
// load order so that it only has to fill this in.
void ReportLoadingProgress(int32_t) {}

void EnsureInterfaceImage(int32_t image) {
    if (gGraphics) (void)gGraphics->EnsureImage(image);
}

// Outside a game session there is no sprite set: the types still load, with no sprites.
void ReserveSpriteCategory(int16_t category, int16_t count) {
    if (gSprites) gSprites->ReserveCategory(category, count);
}

void RegisterSpriteAnimation(int16_t category, int entry, uint32_t code) {
    if (gSprites) gSprites->LoadAni(category, static_cast<int16_t>(entry), code);
}

int16_t ClampToInt16(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// Points come from the data files; a shift saturates rather than wrapping to the far side.
int16_t Shifted(int16_t value, int16_t by) { return ClampToInt16(int32_t{value} + by); }

// Moves the hot spot, effect and marker points of the present map actions of a unit slot's
// animation record, the unit sprites being entries 0-93 of category 0 in slot order.
void ShiftUnitAnimationPoints(int slot, int16_t dx, int16_t dy) {
    if (!gSprites) return;
    AniRecord* record = gSprites->GetMutableRecord(
        gSprites->GetCategoryIndex(kSpriteCategoryUnits, static_cast<int16_t>(slot)));
    if (!record) return;
    for (int a = 0; a < kMapActionCount; ++a) {
        AniAction& action = record->actions[a];
        if (action.present == 0) continue;
        action.hotSpotX = Shifted(action.hotSpotX, dx);
        action.hotSpotY = Shifted(action.hotSpotY, dy);
        action.effectOffsetX = Shifted(action.effectOffsetX, dx);
        action.effectOffsetY = Shifted(action.effectOffsetY, dy);
        action.markerOffsetX = Shifted(action.markerOffsetX, dx);
        action.markerOffsetY = Shifted(action.markerOffsetY, dy);
    }
}

void LoadGameSounds(uint8_t editorSet, uint8_t reload) {
    if (gLoadGameSoundsHook) (void)gLoadGameSoundsHook(editorSet, reload);
}

// Reads "<code>.<extension>" whole into buffer. The entry is closed on every path, since an
// open handle would stay taken for the rest of the run.
bool ReadTypeRecord(const char* code, const char* extension, uint8_t* buffer, int32_t size) {
    if (!gArchives || !code) return false;
    char entryName[32];
    std::snprintf(entryName, sizeof entryName, "%s.%s", code, extension);
    const int32_t handle = gArchives->OpenEntry(kGameDataArchive, entryName);
    if (handle < 0) return false;
    const bool ok = gArchives->VerifyEntry(handle) && gArchives->ReadEntry(handle, buffer, size) == size;
    gArchives->CloseEntry(handle);
    return ok;
}

void ShiftAnchors(UnitType& type, int16_t dx, int16_t dy) {
    for (FacingPoint& point : type.anchorPoints) {
        point.x = Shifted(point.x, dx);
        point.y = Shifted(point.y, dy);
    }
}

// Keeps the name a record already has when the line holds none.
void ApplyNamesLine(const char* line, char* name) {
    const size_t length = std::strlen(line);
    if (length <= static_cast<size_t>(kNamesLinePrefix)) return;
    std::string_view text(line + kNamesLinePrefix, std::min<size_t>(length - kNamesLinePrefix, kNameLength));
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '>') text.remove_suffix(1);
    if (text.empty()) return;
    std::memset(name, 0, kTypeNameSize);
    std::memcpy(name, text.data(), text.size());
}

// Steps 2 to 9 of the load, with the archive open.
bool LoadTypeTables() {
    gFeatureTypeCount = 0;
    gUnitTypeCount = 0;
    gBuildingTypeCount = 0;
    EnsureInterfaceImage(kLoadingImage);
    ReportLoadingProgress(30);

    for (int i = 0; i < kStandardUnitTypeCount; ++i) {
        if (!LoadUnitTypeRecord(static_cast<int16_t>(i), FourCharCodeText(kStandardUnitCodes[i]).c_str())) return false;
    }
    gUnitTypeCount = kStandardUnitTypeCount;
    ReserveSpriteCategory(kSpriteCategoryUnits, kUnitSpriteEntries);
    for (int i = 0; i < kStandardUnitTypeCount; ++i) {
        RegisterSpriteAnimation(kSpriteCategoryUnits, i, kStandardUnitCodes[i]);
    }

    AdjustUnitFootprints();

    for (int i = 0; i < kHeroTypeCount; ++i) {
        const int16_t slot = static_cast<int16_t>(kStandardUnitTypeCount + i);
        if (!LoadUnitTypeRecord(slot, FourCharCodeText(kHeroUnitCodes[i]).c_str())) return false;
    }
    for (int i = 0; i < kHeroTypeCount; ++i) {
        RegisterSpriteAnimation(kSpriteCategoryUnits, kStandardUnitTypeCount + i, kHeroSpriteCodes[i]);
    }
    ReportLoadingProgress(40);

    for (int i = 0; i < kBuildingTypeCount; ++i) {
        if (!LoadBuildingTypeRecord(static_cast<int16_t>(i), FourCharCodeText(kBuildingCodes[i]).c_str())) return false;
    }
    gBuildingTypeCount = kBuildingTypeCount;
    ReserveSpriteCategory(kSpriteCategoryBuildings, kBuildingTypeCount);
    for (int i = 0; i < kBuildingTypeCount; ++i) {
        RegisterSpriteAnimation(kSpriteCategoryBuildings, i, kBuildingCodes[i]);
    }
    ReportLoadingProgress(50);

    for (int i = 0; i < kFeatureTypeCount; ++i) {
        if (!LoadFeatureTypeRecord(static_cast<int16_t>(i), FourCharCodeText(kFeatureCodes[i]).c_str())) return false;
    }
    gFeatureTypeCount = kFeatureTypeCount;
    ReserveSpriteCategory(kSpriteCategoryFeatures, kFeatureTypeCount);
    for (int i = 0; i < kFeatureTypeCount; ++i) {
        RegisterSpriteAnimation(kSpriteCategoryFeatures, i, kFeatureCodes[i]);
    }
    ReportLoadingProgress(60);

    gMissileCodeCount = kMissileCodeCount;
    ReserveSpriteCategory(kSpriteCategoryMissiles, kMissileCodeCount);
    for (int i = 0; i < kMissileCodeCount; ++i) {
        gMissileCodes[i] = kMissileSpriteCodes[i];
        RegisterSpriteAnimation(kSpriteCategoryMissiles, i, kMissileSpriteCodes[i]);
    }

    for (int i = 0; i < kEffectSpriteCount; ++i) {
        RegisterSpriteAnimation(kSpriteCategoryEffects, i, kEffectSpriteCodes[i]);
    }
    ReserveSpriteCategory(kSpriteCategoryEffects, kEffectSpriteCount);
    for (int i = 0; i < kItemSpriteCount; ++i) {
        RegisterSpriteAnimation(kSpriteCategoryItems, i, kItemSpriteCodes[i]);
    }
    gItemKindCount = kItemSpriteCount;
    ReserveSpriteCategory(kSpriteCategoryItems, kItemSpriteCount);
    return true;
}

}  // namespace

LoadGameSoundsHook gLoadGameSoundsHook = nullptr;

bool LoadUnitTypeRecord(int16_t slot, const char* code) {
    if (slot < 0 || slot >= kUnitTypeSlots) return false;
    uint8_t bytes[kUnitTypeRecordSize];
    if (!ReadTypeRecord(code, "ARM", bytes, kUnitTypeRecordSize)) return false;
    gUnitTypes[slot] = DecodeUnitType(bytes);
    return true;
}

bool LoadBuildingTypeRecord(int16_t slot, const char* code) {
    if (slot < 0 || slot >= kBuildingTypeSlots) return false;
    uint8_t bytes[kBuildingTypeRecordSize];
    if (!ReadTypeRecord(code, "BUI", bytes, kBuildingTypeRecordSize)) return false;
    BuildingType& type = gBuildingTypes[slot];
    type = DecodeBuildingType(bytes);
    // A stored range beyond a quarter of the 16-bit range would wrap; it saturates instead.
    type.attack.range = ClampToInt16(int32_t{type.attack.range} * kBuildingRangeScale);
    return true;
}

bool LoadFeatureTypeRecord(int16_t slot, const char* code) {
    if (slot < 0 || slot >= kFeatureTypeSlots) return false;
    uint8_t bytes[kFeatureTypeRecordSize];
    if (!ReadTypeRecord(code, "FEA", bytes, kFeatureTypeRecordSize)) return false;
    gFeatureTypes[slot] = DecodeFeatureType(bytes);
    return true;
}

void AdjustUnitFootprints() {
    const int count = std::clamp<int>(gUnitTypeCount, 0, kUnitTypeSlots);
    for (int i = 0; i < count; ++i) {
        UnitType& type = gUnitTypes[i];
        if (type.footprintWidth != 2 || type.footprintHeight != 2) continue;
        type.footprintWidth = 1;
        type.footprintHeight = 1;
        ShiftAnchors(type, 16, 12);
        ShiftUnitAnimationPoints(i, 16, 12);
    }
    for (int i = 0; i < count; ++i) {
        UnitType& type = gUnitTypes[i];
        if (type.footprintWidth != 3 || type.footprintHeight != 3) continue;
        type.footprintWidth = 2;
        type.footprintHeight = 2;
        ShiftAnchors(type, -16, -12);
        ShiftUnitAnimationPoints(i, 16, 24);
    }
}

bool LoadTypeNames() {
    const std::string path = std::string(gLanguageFolder) + "Names.txt";
    FILE* file = PlatformFopen(path.c_str(), "r");
    if (!file) return false;
    char line[kNamesLineBuffer];
    auto nextName = [&](char* name) {
        if (std::fgets(line, sizeof line, file)) ApplyNamesLine(line, name);
    };
    const int unitSlots = UnitSlotsWithHeroes();
    for (int i = 0; i < unitSlots; ++i) nextName(gUnitTypes[i].name);
    const int buildingSlots = std::clamp<int>(gBuildingTypeCount, 0, kBuildingTypeSlots);
    for (int i = 0; i < buildingSlots; ++i) nextName(gBuildingTypes[i].name);
    const int featureSlots = std::clamp<int>(gFeatureTypeCount, 0, kFeatureTypeSlots);
    for (int i = 0; i < featureSlots; ++i) nextName(gFeatureTypes[i].name);
    std::fclose(file);
    return true;
}

bool LoadGameData() {
    if (!gArchives) return false;
    const int32_t archive = gArchives->OpenArchive(kGameDataArchive, false, false);
    if (archive < 0) return false;
    const bool loaded = LoadTypeTables();
    // Closed on failure too: a later open of an archive still open fails, and with it every
    // later game or editor start.
    gArchives->CloseArchiveSlot(archive);
    if (!loaded) return false;

    LoadTypeNames();
    ReportLoadingProgress(70);
    LoadGameSounds(gInGame != 1 ? 1 : 0, 0);
    ReportLoadingProgress(80);
    // A full sprite budget only ends the preload early; the rest loads when first drawn.
    (void)PreloadSpritesForRaces();
    ReportLoadingProgress(90);
    return true;
}
