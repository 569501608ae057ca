/*
 * Turns game events at map cells into voices with a volume and a pan measured from the view
 * centre. InstallSceneSounds puts these functions behind the map code's hooks. Volume comes from
 * the scene's table, which BuildSceneVolumeTable has to fill again before a changed effects volume
 * shows in it; pan comes from a step around the centre that indexes the scene's pan table. Bank
 * sounds go through PlayOnce, while sounds named by file go to PlaySoundOnce. Counters in the
 * scene's sound state space out announcements and death sounds.
 */
#include "audio/world/SceneSound.h"

#include "audio/AudioRandom.h"
#include "audio/SoundBank.h"
#include "audio/SoundSystem.h"
#include "audio/world/UnitVoiceFolders.h"
#include "audio/world/UnitVoices.h"
#include "engine/core/DisplayWidth.h"
#include "engine/core/Options.h"
#include "engine/core/ShellState.h"
#include "heroes/data/HeroRecord.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/SceneSoundHooks.h"
#include "map/UnitSoundEvents.h"
#include "net/PlayerState.h"
#include "rules/GameDataTables.h"
#include "scenario/GameWorldState.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A shortened 1/127, a hair below it, so that full volume gives 124 at the nearest step; the
// levels of every positional sound were set against these tables.
constexpr float kVolumeScale = 0.007874f;

int32_t ViewCentreColumn() { return gMap ? gMap->ViewCenterX() : 0; }

// The distance of a column from the view centre as a pan step around half-width h. With the
// centre exactly at h the step is the plain distance, which sends sounds left of the centre to
// the right; the tables have always been tuned that way.
int32_t PanStep(int32_t column, int32_t h) {
    const int32_t c = ViewCentreColumn();
    // With the centre at column 100 and h 25, column 110 gives step 35 and column 60 gives -15,
    // which the clamp raises to 0.
    const int32_t step = c == h ? std::abs(c - column) : column - c + h;
    return std::clamp(step, 0, kScenePanSteps - 1);
}

static_assert(kBankUnitTypeSlots == kUnitTypeSlots && kBankBuildingTypeSlots == kBuildingTypeSlots &&
                  kBankFeatureTypeSlots == kFeatureTypeSlots,
              "the sound bank's slot ranges are laid out for the type tables");

// An index outside its table gives code 0, so the caller needs no range check of its own.
uint32_t TypeTableCode(BankTypeTable table, int16_t type) {
    if (type < 0) return 0;
    switch (table) {
        case BankTypeTable::kUnits: return type < kUnitTypeSlots ? gUnitTypes[type].code : 0;
        case BankTypeTable::kBuildings: return type < kBuildingTypeSlots ? gBuildingTypes[type].code : 0;
        case BankTypeTable::kFeatures: return type < kFeatureTypeSlots ? gFeatureTypes[type].code : 0;
    }
    return 0;
}

int16_t LoadedUnitTypeCount() { return static_cast<int16_t>(gUnitTypeCount); }

// False leaves both outputs unwritten. True means there is a hero, though either code can still be
// 0 when the type index is out of range or the hero has no sprite.
bool LocalHeroCodes(uint32_t* spriteCode, uint32_t* typeCode) {
    if (gLocalPlayer < 0 || gLocalPlayer >= kSideCount) return false;
    const Unit* hero = gPlayerHeroes[gLocalPlayer];
    if (hero == nullptr) return false;
    const int16_t type = hero->Stats().typeIndex;
    *typeCode = type >= 0 && type < kUnitTypeSlots ? gUnitTypes[type].code : 0;
    *spriteCode = hero->GetSprite() ? hero->GetSprite()->GetCode() : 0;
    return true;
}

// Allocates a voice for a bank or fixed sound and plays it once, releasing itself at the end.
bool PlayOnce(int32_t soundId, int32_t priority, float pan, int32_t volume, bool withPan) {
    // A negative id stands for no sound, so callers can pass a bank lookup's result straight in.
    // Volume and pan are set before PlayVoice, so the sound doesn't start at the wrong level.
    if (soundId < 0 || gSoundSystem == nullptr) return false;
    const int32_t voice = gSoundSystem->AllocateVoice(soundId, priority);
    if (voice < 0) return false;
    (void)gSoundSystem->SetVoiceVolume(voice, volume);
    if (withPan) (void)gSoundSystem->SetVoicePan(voice, pan);
    return gSoundSystem->PlayVoice(voice, 1, 1) == 0;
}

}  // namespace

void InstallSceneSounds() {
    gSceneSoundHooks.updateAmbience = UpdateSceneAmbience;
    gSceneSoundHooks.updateTerrainAmbience = UpdateSceneTerrainAmbience;
    gSceneSoundHooks.buildVolumeTable = BuildSceneVolumeTable;
    gSceneSoundHooks.playAnnouncement = PlaySceneAnnouncement;
    gSceneSoundHooks.playDeathSound = PlaySceneDeathSound;
    gSceneSoundHooks.playMissileSound = PlaySceneMissileSound;
    gSceneSoundHooks.updateSpriteSound = UpdateSpriteSound;
    gSceneSoundHooks.forgetSprite = ForgetSceneSpriteSounds;
    gSceneSoundHooks.stopSounds = StopSceneSounds;
    gUnitSoundEventSink = RecordUnitSoundEvent;
    gLocalHeroCodeQuery = LocalHeroCodes;
    InstallBankTypeCodes();
}

// The bank reaches the type tables through these two pointers. This stands apart from
// InstallSceneSounds so that it can be installed without the scene hooks.
void InstallBankTypeCodes() {
    gBankTypeCodes.codeOf = TypeTableCode;
    gBankTypeCodes.unitTypeCount = LoadedUnitTypeCount;
}

void BuildSceneVolumeTable(Scene& scene) {
    // The options block comes from a file: a volume outside 0-127 is taken at the nearer end.
    const float volume = static_cast<float>(EffectsVolume());
    int16_t* table = scene.SoundState().volumeTable;
    for (int i = 0; i < kSilentVolumeStep; ++i) {
        // At volume 127 step 0 comes to just under 125 and is cut to 124, step 1 to 119 and step
        // 10 to 74. The cast drops the fraction, so the order of the factors and the short scale
        // matter.
        table[i] = static_cast<int16_t>(volume * kVolumeScale * static_cast<float>(125 - 5 * i));
    }
    // The last step is silent whatever the volume option says.
    table[kSilentVolumeStep] = 0;
}

// A sound at the centre column itself normally gets step 30 on a display 1024 wide and step 25 on
// the others.
int32_t PanIndexAt(int32_t column) { return PanStep(column, GetDisplayWidth() == 1024 ? 30 : 25); }

// Steps 13 to 21 become 8 to 16 and steps 30 to 35 become 35 to 40, while 22 to 29 stay as they
// are. Step 20 thus gives 15 and step 33 gives 38. The half-width is 25 at each display width,
// unlike in PanIndexAt.
int32_t PanIndexForColumn(int32_t column) {
    const int32_t step = PanStep(column, 25);
    // Replies are pushed away from the centre so that they are told apart from nearby sounds.
    if (step == 12) return 0;
    if (step == 36) return kScenePanSteps - 1;
    if (step >= 13 && step <= 21) return step - 5;
    if (step >= 30 && step <= 35) return step + 5;
    return step;
}

// The area is a square, not a circle, and a distance of exactly kHearingRange is already outside
// it.
bool IsNearViewCentre(int32_t column, int32_t row) {
    if (gMap == nullptr) return false;
    return std::abs(column - gMap->ViewCenterX()) < kHearingRange && std::abs(row - gMap->ViewCenterY()) < kHearingRange;
}

bool IsInHearingRange(const MapSprite& sprite) {
    if (!IsNearViewCentre(sprite.GetTileColumn(), sprite.GetTileRow())) return false;
    if (sprite.IsVisible() || gFogOfWar == nullptr) return true;
    // For a sprite that isn't visible, the fog is asked about the view centre's tile and not the
    // sprite's. gMap can't be null here, because IsNearViewCentre returns false without a map.
    return gFogOfWar->IsTileVisible(gMap->ViewCenterX(), gMap->ViewCenterY());
}

int32_t EffectsVolume() { return std::clamp<int32_t>(gOptions.soundVolume, 0, kMaxSoundVolume); }

int32_t DistanceVolume(int32_t column, int32_t row) {
    if (gScene == nullptr) return 0;
    return gScene->SoundState().volumeTable[gScene->VolumeIndexAt(column, row)];
}

float PositionPan(int32_t column) {
    return gScene ? gScene->SoundState().panTable[PanIndexAt(column)] : static_cast<float>(kCentrePan);
}

float ColumnPan(int32_t column) {
    return gScene ? gScene->SoundState().panTable[PanIndexForColumn(column)] : static_cast<float>(kCentrePan);
}

// Once this returns true, gSoundSystem, gScene and gMap can be used without further null checks.
bool SceneSoundsLive() {
    return gSoundEnabled != 0 && IsInGame() != 0 && gSoundSystem != nullptr && gScene != nullptr && gMap != nullptr;
}

void PlaySoundAtCell(const char* fileName, int16_t column, int16_t row) {
    if (fileName == nullptr || gSoundSystem == nullptr || gScene == nullptr) return;
    // Must come before the fog test, which uses gMap: without a map this check has already
    // returned.
    if (!IsNearViewCentre(column, row)) return;
    if (gFogOfWar != nullptr && !gFogOfWar->IsTileVisible(column, row) &&
        !gFogOfWar->IsTileVisible(gMap->ViewCenterX(), gMap->ViewCenterY())) {
        return;
    }
    // Starts at full volume and centre pan, then takes its real levels from the cell. A negative
    // voice means nothing started, so there is nothing to adjust.
    const int32_t voice = gSoundSystem->PlaySoundOnce(fileName, 0, static_cast<float>(kCentrePan), kMaxSoundVolume,
                                                      kSoundSourceEffects);
    if (voice < 0) return;
    (void)gSoundSystem->SetVoiceVolume(voice, DistanceVolume(column, row));
    (void)gSoundSystem->SetVoicePan(voice, PositionPan(column));
}

// An announcement needs a counter of at least 11, and passing resets it to 0 even when no sound
// follows. Victory and defeat set it to 11 themselves and so get through at once. The volume
// ignores distance, and the 0.0f pan is unused because withPan is false.
bool PlaySceneAnnouncement(Scene& scene, int16_t type) {
    SceneSoundState& state = scene.SoundState();
    if (type == kAnnouncementVictory || type == kAnnouncementDefeat) state.announcementCounter = 11;
    if (state.announcementCounter <= 10) return false;
    state.announcementCounter = 0;
    // These come back often in play; the bank holds each back for 21 ageing steps.
    const uint8_t throttle = (type == 0 || type == 1 || type == 3 || type == 5) ? 1 : 0;
    const int32_t id = GetBankSound(kBankAnnouncement, type, 0, throttle, nullptr);
    return PlayOnce(id, kAnnouncementPriority, 0.0f, EffectsVolume(), false);
}

void PlaySceneDeathSound(Scene& scene, int16_t type, int16_t column, int16_t row) {
    SceneSoundState& state = scene.SoundState();
    // One counter serves the whole scene: after one death sound, others are dropped until it
    // reaches 31, wherever the units die.
    if (state.deathCounter <= 30) return;
    state.deathCounter = 0;
    const int32_t id = GetBankSound(kBankDeath, type, 0, 0, nullptr);
    (void)PlayOnce(id, kDeathSoundPriority, PositionPan(column), DistanceVolume(column, row), true);
}

// Has no counter of its own, so each call asks the bank for a sound.
void PlaySceneMissileSound(Scene&, int16_t type, int16_t column, int16_t row) {
    const int32_t id = GetBankSound(kBankMissile, type, 0, 0, nullptr);
    (void)PlayOnce(id, kMissileSoundPriority, PositionPan(column), DistanceVolume(column, row), true);
}

// Looks for a loose file in the hero's own voice folder first and falls back to the bank when
// there is none. Both ways use the same pan and volume, taken from the hero's tile.
void PlayUnitSpellSound(int16_t kind) {
    if (gSoundSystem == nullptr || gScene == nullptr || gMap == nullptr) return;
    if (kind != kHeroSpellReply && kind != kHeroManaReply) return;
    int16_t variant = 0;
    if (kind == kHeroSpellReply) {
        const int32_t r = gAudioRandom.Roll(1, 100, 0);
        // A roll of 1 to 50 picks variant 1, 51 to 90 variant 2 and 91 to 100 variant 3. A roll of
        // 72 therefore asks for Spell2.wav, and the bank fallback uses the same variant. Mana
        // replies keep variant 0.
        variant = r <= 50 ? 1 : (r <= 90 ? 2 : 3);
    }
    if (gLocalPlayer < 0 || gLocalPlayer >= kSideCount) return;
    const Unit* hero = gPlayerHeroes[gLocalPlayer];
    if (hero == nullptr || hero->GetSprite() == nullptr) return;
    const MapSprite& sprite = *hero->GetSprite();
    const float pan = PositionPan(sprite.GetTileColumn());
    const int32_t volume = DistanceVolume(sprite.GetTileColumn(), sprite.GetTileRow());

    char file[24];
    if (kind == kHeroSpellReply) {
        std::snprintf(file, sizeof file, "Spell%d.wav", variant);
    } else {
        std::snprintf(file, sizeof file, "Mana.wav");
    }
    char path[kVoicePathSize];
    if (FindVoiceFile("UserData", gCurrentHero.name, kHeroNameSize, file, path, sizeof path)) {
        (void)gSoundSystem->PlaySoundOnce(path, 0, pan, volume, kSoundSourceLooseFile);
        return;
    }
    const int16_t bankKind = kind == kHeroSpellReply ? kBankHeroSpell : kBankHeroMana;
    (void)PlayOnce(GetBankSound(bankKind, 0, variant, 0, nullptr), kOneShotPriority, pan, volume, true);
}

// The channel is reset even when it held no voice, so a second call finds a negative index and
// can't release a voice that has since gone to another sound.
void ReleaseChannel(MovementLoopChannel& channel) {
    if (channel.voice >= 0 && gSoundSystem != nullptr) (void)gSoundSystem->ReleaseVoice(channel.voice);
    channel = MovementLoopChannel{};
}
