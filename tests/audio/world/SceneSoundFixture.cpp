/*
 * Builds and takes down the small game world in which scene sounds are tested. SetUp clears the
 * global tables, writes a few type records, starts the sound layer and its bank, and then makes
 * the terrain archive, map and scene. Tests add sprites, step the scene, and judge the outcome by
 * the sound ids of the busy voices or by the level of the mixed samples. Each sprite is paired
 * with a game object, and two vectors own them until TearDown. The global map and scene pointers
 * only borrow what the fixture owns.
 */
#include "tests/audio/world/SceneSoundFixture.h"

#include "audio/GameSoundSets.h"
#include "engine/archive/ArchiveManager.h"
#include "audio/SoundBank.h"
#include "engine/core/DisplayWidth.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/Options.h"
#include "engine/core/ShellState.h"
#include "heroes/data/HeroRecord.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "map/SceneSoundHooks.h"
#include "map/UnitSoundEvents.h"
#include "map/WorldEffects.h"
#include "net/PlayerNames.h"
#include "net/PlayerState.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "scenario/GameRunState.h"
#include "scenario/GameWorldState.h"
#include "scenario/ScriptedSequence.h"
#include "tests/map/MapTestSupport.h"
#include "world/PlayerHeroes.h"

#include <cstdlib>
#include <cstring>

namespace audiotest {

namespace {

// Runs at both ends of a test, so nothing leaks in from an earlier test or out to a later one. The
// display width goes back to 800 rather than zero because pan steps are worked out from it.
void ClearWorldGlobals() {
    std::memset(gUnitTypes, 0, sizeof gUnitTypes);
    std::memset(gBuildingTypes, 0, sizeof gBuildingTypes);
    std::memset(gFeatureTypes, 0, sizeof gFeatureTypes);
    gUnitTypeCount = 0;
    gFeatureTypeCount = 0;
    std::memset(gSides, 0, sizeof gSides);
    std::memset(gPlayerNames, 0, sizeof gPlayerNames);
    for (Unit*& hero : gPlayerHeroes) hero = nullptr;
    gCurrentHero = HeroRecord{};
    gOptions = OptionsBlock{};
    gInGame = 0;
    gGameRunState = kGameRunPaused;
    gNisPlayer = nullptr;
    gTalkingObject = nullptr;
    gDisplayWidth = 800;
    for (int32_t& id : gSoundSetLoopIds) id = 0;
    ResetPlayerState();
}

}  // namespace

// The numbers are lengths in frames. Garrison.wav at 2000 outlasts the 500 frames the panning test
// mixes, and the ambience files at 20000 outlast the few thousand frames their tests mix.
FixtureSounds SceneSoundFixture::Sounds() const {
    FixtureSounds sounds;
    // Each sound has a length of its own so that what played can be told from the mix.
    sounds.effects = {{"Fire.wav", 4000},     {"Build.wav", 110},      {"Falling0.wav", 120}, {"Falling1.wav", 130},
                      {"Loop0.wav", 4000},    {"Loop1.wav", 4000},     {"Death3.wav", 150},   {"Missile2.wav", 160},
                      {"Garrison.wav", 2000}, {"BKTX.wav", 180},       {"Attack12.wav", 190}, {"LS07.wav", 4000}};
    sounds.speech = {{"AHIXSelect1.wav", 210}, {"AHIXSelect2.wav", 220}, {"AHIXSelect3.wav", 230},
                     {"AHIXSelect4.wav", 240}, {"AHIXOrder1.wav", 250},  {"AHIXReady.wav", 260},
                     {"AHIXBuild.wav", 270},   {"AHIXCantBuild.wav", 280}, {"AHIXConversion.wav", 290},
                     {"AHIXDeathblow.wav", 300}, {"AHIXAmbient.wav", 310}, {"AEHXSelect1.wav", 320},
                     {"AEHXSelect2.wav", 330}, {"AEHXSelect3.wav", 340}, {"AEHXSelect4.wav", 350},
                     {"AHHXSpell1.wav", 360},  {"AHHXSpell2.wav", 370},  {"AHHXSpell3.wav", 380},
                     {"AHHXMana.wav", 390}};
    // Fourteen announcements, types 0 to 13, each one frame longer than the last: System2.wav has
    // 402 frames.
    for (int type = 0; type <= 13; ++type) sounds.speech["System" + std::to_string(type) + ".wav"] = 400 + type;
    sounds.loose = {{"SoundFX\\Terrain\\Ambient.wav", 20000}, {"SoundFX\\Terrain\\Night.wav", 20000}};
    return sounds;
}

// The clearing has to come first, since run any later it would wipe the type records written here.
void SceneSoundFixture::SetUp() {
    ClearWorldGlobals();
    gUnitTypes[kFootman].code = MakeFourCharCode("AHIX");
    gUnitTypes[kFootman].voiceVariantCount = 4;
    gUnitTypes[kFootman].soundSet = 0;
    gUnitTypes[kFootman].attackSoundClass = 2;
    gUnitTypes[kScout].code = MakeFourCharCode("AHSX");
    gUnitTypes[kScout].voiceVariantCount = 1;
    gUnitTypes[kScout].soundSet = 0;
    gUnitTypes[kRider].code = MakeFourCharCode("AHRX");
    gUnitTypes[kRider].voiceVariantCount = 2;
    gUnitTypes[kRider].soundSet = 1;
    gUnitTypes[kHeroType].code = MakeFourCharCode("AHHX");
    // The count is 3, so slots 0 to 2 are the standard types and slot 3 is the first hero type.
    gUnitTypeCount = kHeroType;
    gBuildingTypes[0].code = MakeFourCharCode("BKT2");
    gOptions.soundVolume = 127;
    gOptions.unitVoices = 1;
    gOptions.movementSounds = 1;
    gOptions.terrainAmbience = 1;
    gInGame = 1;
    gGameRunState = kGameRunRunning;

    SoundLayerFixture::SetUp();
    gSoundEnabled = 1;
    InstallSceneSounds();
    // The bank registers its sounds with the sound layer, so it is built only after the base SetUp
    // has started that layer.
    ASSERT_TRUE(BuildSoundBank(kGameBankCapacity));
    // The movement loops get the fixed ids 40 and 41, below the 200 at which bank ids start, so
    // the two groups cannot collide.
    ASSERT_GE(mSound->RegisterSound("Loop0.wav", kLoopSoundSet0, kSoundSourceEffects), 0);
    ASSERT_GE(mSound->RegisterSound("Loop1.wav", kLoopSoundSet1, kSoundSourceEffects), 0);
    ASSERT_GE(mSound->RegisterSound("Fire.wav", kSoundIdFire, kSoundSourceEffects), 0);
    ASSERT_GE(mSound->RegisterSound("Build.wav", kSoundIdBuild, kSoundSourceEffects), 0);
    ASSERT_GE(mSound->RegisterSound("Falling0.wav", kSoundIdFalling0, kSoundSourceEffects), 0);
    ASSERT_GE(mSound->RegisterSound("Falling1.wav", kSoundIdFalling1, kSoundSourceEffects), 0);
    // Indexed by a unit type's soundSet: the footman and the scout share loop 40, the rider uses
    // loop 41.
    gSoundSetLoopIds[0] = kLoopSoundSet0;
    gSoundSetLoopIds[1] = kLoopSoundSet1;

    // The terrain codes the ambience tests put at the view centre, three of them not of terrain
    // ('T' or 't' first); the pieces' records carry them in place of their own codes.
    maptest::TerrainArchive terrain;
    terrain.Piece(1).code = MakeFourCharCode("GRS1");
    terrain.Piece(2).code = MakeFourCharCode("tRK1");
    terrain.Piece(3).code = MakeFourCharCode("TGR1");
    ASSERT_TRUE(terrain.WriteTo("Terrain.xcr"));
    ASSERT_GE(gArchives->OpenArchive("Terrain.xcr", false, false), 0);
    // The terrain archive must be open by now, because the map is asked right after its
    // construction whether its terrain is loaded.
    mMap = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 100, 100);
    ASSERT_TRUE(mMap->IsTerrainLoaded());
    // PlaceView takes the top left tile, so half the view is subtracted from the wanted centre.
    // The asserts catch a rounding or clamping that would shift every distance and pan step in the
    // tests.
    mMap->PlaceView(kViewColumn - mMap->ViewWidthInTiles() / 2, kViewRow - mMap->ViewHeightInTiles() / 2);
    ASSERT_EQ(mMap->ViewCenterX(), kViewColumn);
    ASSERT_EQ(mMap->ViewCenterY(), kViewRow);
    // The view centre starts on ground without an ambience, so only the tests that ask for one
    // open its stream.
    ASSERT_TRUE(mMap->PlacePiece(kViewColumn, kViewRow, mMap->FindPieceByCode(MakeFourCharCode("GRS1"))));
    gMap = mMap.get();
    mScene = std::make_unique<Scene>(100);
    gScene = mScene.get();
}

// The global pointers are cleared before the objects behind them go. Sprites go before the game
// objects they point to, and the scene goes before the sound layer it plays through. The hooks are
// globals as well and would otherwise stay set for the next test.
void SceneSoundFixture::TearDown() {
    gScene = nullptr;
    gMap = nullptr;
    mSprites.clear();
    mObjects.clear();
    mScene.reset();
    mMap.reset();
    SoundLayerFixture::TearDown();
    gSceneSoundHooks = SceneSoundHooks{};
    gUnitSoundEventSink = nullptr;
    gLocalHeroCodeQuery = nullptr;
    ClearWorldGlobals();
}

// The id is the number of objects so far plus one, so units and buildings share one sequence
// starting at 1. Sprite and unit point at each other: PlaceAtTile gives the sprite its owner,
// SetSprite the way back. The returned reference stays valid while more sprites are added, because
// the vector holds pointers and growing it does not move the sprites. The type must be a valid
// slot of gUnitTypes; it is not checked.
MapSprite& SceneSoundFixture::AddUnit(int16_t type, int16_t column, int16_t row, int16_t owner) {
    UnitStats stats{};
    stats.typeIndex = type;
    stats.hitPoints = 10;
    auto unit = std::make_unique<Unit>(static_cast<int32_t>(mObjects.size() + 1), owner, stats);
    auto sprite = std::make_unique<maptest::TestSprite>(gUnitTypes[type].code, kSpriteKindUnit);
    sprite->typeIndex = type;
    sprite->PlaceAtTile(column, row, unit.get());
    sprite->visible = 1;
    unit->SetSprite(sprite.get());
    mObjects.push_back(std::move(unit));
    mSprites.push_back(std::move(sprite));
    return *mSprites.back();
}

// Works as AddUnit does, with the owner fixed at 0 and the code taken from gBuildingTypes.
MapSprite& SceneSoundFixture::AddBuilding(int16_t type, int16_t column, int16_t row) {
    BuildingStats stats{};
    stats.typeIndex = type;
    auto building = std::make_unique<Building>(static_cast<int32_t>(mObjects.size() + 1), 0, stats);
    auto sprite = std::make_unique<maptest::TestSprite>(gBuildingTypes[type].code, kSpriteKindBuilding);
    sprite->typeIndex = type;
    sprite->PlaceAtTile(column, row, building.get());
    sprite->visible = 1;
    building->SetSprite(sprite.get());
    mObjects.push_back(std::move(building));
    mSprites.push_back(std::move(sprite));
    return *mSprites.back();
}

// The cast is unchecked, so pass only sprites made by AddUnit; BuildingOf likewise needs one from
// AddBuilding.
Unit& SceneSoundFixture::UnitOf(const MapSprite& sprite) { return *static_cast<Unit*>(sprite.GetOwner()); }

Building& SceneSoundFixture::BuildingOf(const MapSprite& sprite) {
    return *static_cast<Building*>(sprite.GetOwner());
}

// The waits for announcements and death sounds, and the terrain ambience, move on through this one
// call.
void SceneSoundFixture::Step() { (void)mScene->UpdateAmbience(); }

void SceneSoundFixture::ReleaseAllVoices() {
    for (int32_t v = 0; v < mSound->GetVoiceCount(); ++v) {
        const SoundVoice* voice = mSound->GetVoice(v);
        // Streams are passed over, so a running terrain ambience survives the release.
        if (!voice->inUse || voice->isStream) continue;
        (void)mSound->StopVoice(v);
        (void)mSound->ReleaseVoice(v);
    }
    mSound->Update();
}

std::vector<int32_t> SceneSoundFixture::SoundsInUse() const {
    std::vector<int32_t> ids;
    for (int32_t v = 0; v < mSound->GetVoiceCount(); ++v) {
        const SoundVoice* voice = mSound->GetVoice(v);
        if (!voice->inUse || voice->isStream) continue;
        const SoundRegistryEntry* entry = mSound->GetRegistryEntry(voice->registryIndex);
        // A voice without a registry entry is listed as kNoSoundId instead of being dropped, so
        // the list has one id for each sample voice in use.
        ids.push_back(entry ? entry->id : kNoSoundId);
    }
    return ids;
}

// The last argument, -1, asks for the slot of the type itself rather than that of a named
// character's voice set.
int32_t SceneSoundFixture::BankId(int16_t kind, int16_t type, int16_t variant) {
    const int32_t slot = BankSlotFor(kind, type, variant, -1);
    return slot < 0 ? -1 : slot + kBankIdBase;
}

// The mix alternates left and right samples. Absolute values are summed because the samples swing
// around zero and would cancel out: 100, -20, -50, 10 gives left 150 and right 30. Rendering moves
// playback on, so a second call measures the frames that follow.
void SceneSoundFixture::Levels(uint32_t frames, int64_t* left, int64_t* right) {
    const std::vector<int16_t> mix = Render(frames);
    *left = 0;
    *right = 0;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        *left += std::abs(mix[i]);
        *right += std::abs(mix[i + 1]);
    }
}

}  // namespace audiotest
