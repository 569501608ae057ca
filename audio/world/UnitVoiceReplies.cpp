/*
 * Plays the one-shot voices of units: replies, ready calls, conversion, ambience, deathblows and
 * attacks. The players for pending events clear their flag first, then check that sound is live
 * and the sprite has a unit, and finally send a bank sound through PlayVoiceOnce. Replies,
 * conversions and deathblows try a custom hero's own file before the bank. Counters in the scene's
 * sound state space out replies, deathblows and ready calls across all sprites, not per unit.
 */
#include "audio/AudioRandom.h"
#include "audio/SoundBank.h"
#include "audio/SoundSystem.h"
#include "audio/world/SceneSound.h"
#include "audio/world/UnitVoiceFolders.h"
#include "audio/world/UnitVoices.h"
#include "engine/core/Options.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "rules/GameDataTables.h"
#include "world/Unit.h"

#include <cstdio>
#include <cstring>

namespace {

// Null for a type outside the table, so callers have to test the result before reading a field.
const UnitType* TypeOf(const Unit& unit) {
    const int16_t type = unit.Stats().typeIndex;
    return type >= 0 && type < kUnitTypeSlots ? &gUnitTypes[type] : nullptr;
}

// A named unit's own name as a terminated string, for the bank's voice sets; null when unnamed.
struct UnitName {
    // One byte longer than the field and zeroed, so a name that fills the whole field is still
    // terminated after the copy.
    char text[kUnitStatsNameSize + 1] = {};
    const char* Get() const { return text[0] != '\0' ? text : nullptr; }
};

UnitName NameOf(const Unit& unit) {
    UnitName name;
    if (unit.Stats().namedFlag != 0) std::memcpy(name.text, unit.Stats().name, kUnitStatsNameSize);
    return name;
}

// Allocates a voice for the sound, sets its levels and plays one pass that releases itself. A
// one-shot voice nobody keeps must release itself, or each reply would use up a voice for good.
bool PlayVoiceOnce(int32_t soundId, int32_t priority, float pan, int32_t volume) {
    // Callers pass the result of GetBankSound straight in, so a negative id, meaning no sound,
    // ends here quietly.
    if (soundId < 0) return false;
    const int32_t voice = gSoundSystem->AllocateVoice(soundId, priority);
    if (voice < 0) return false;
    (void)gSoundSystem->SetVoicePan(voice, pan);
    (void)gSoundSystem->SetVoiceVolume(voice, volume);
    (void)gSoundSystem->PlayVoice(voice, 1, 1);
    return true;
}

void PlayReply(MapSprite& sprite, int16_t kind, const char* word) {
    Unit* unit = SpriteUnit(sprite);
    if (unit == nullptr) return;
    SceneSoundState& state = gScene->SoundState();
    // Select and order replies share this counter, so an order given soon after a selection stays
    // silent: 60 is still too early, 61 passes. It is reset before any sound is found, so a
    // missing sound starts the wait as well.
    if (state.selectCounter <= 60) return;
    state.selectCounter = 0;
    const float pan = ColumnPan(sprite.GetTileColumn());
    EmptySoundHook(unit);
    // Drawn once and used for both sources: variant 2 of a selection asks for "Select2.wav" in the
    // hero's folder, then for variant 2 in the bank.
    const int16_t variant = DrawReplyVariant(*unit);
    char file[24];
    std::snprintf(file, sizeof file, "%s%d.wav", word, variant);
    if (PlayCustomHeroVoice(*unit, file, pan, EffectsVolume())) return;
    const UnitName name = NameOf(*unit);
    (void)PlayVoiceOnce(GetBankSound(kind, unit->Stats().typeIndex, variant, 0, name.Get()), kReplyPriority, pan,
                        EffectsVolume());
}

}  // namespace

int16_t DrawReplyVariant(const Unit& unit) {
    // Rolled before the count is known, so each call takes one number from the generator even when
    // the unit has no variants.
    const int32_t r = gAudioRandom.Roll(1, 100, 0);
    const int16_t type = unit.Stats().typeIndex;
    int16_t count = 0;
    // Heroes and named units have four variants whatever the type table says. The type test also
    // keeps hero types away from the table's count.
    if (type >= gUnitTypeCount || unit.Stats().namedFlag != 0) {
        count = 4;
    } else if (const UnitType* record = TypeOf(unit)) {
        count = record->voiceVariantCount;
    }
    switch (count) {
    case 1:
        return 1;
    case 2:
        return r > 55 ? 2 : 1;
    case 3:
        return r > 90 ? 3 : (r > 50 ? 2 : 1);
    case 4:
        // Lower variants come up more often. With four of them, a roll up to 45 gives 1, 46 to 80
        // gives 2, 81 to 92 gives 3 and anything above gives 4.
        return r > 92 ? 4 : (r > 80 ? 3 : (r > 45 ? 2 : 1));
    default:
        // A count of zero, or one outside 1 to 4, ends here.
        return 0;
    }
}

void PlayUnitSelectSound(MapSprite& sprite) {
    // Cleared before the check below, so a request made while sound is off is dropped and does not
    // play late when sound returns.
    sprite.SoundState().selectPending = 0;
    if (!SceneSoundsLive()) return;
    PlayReply(sprite, kBankUnitSelect, "Select");
}

void PlayUnitOrderSound(MapSprite& sprite) {
    sprite.SoundState().orderPending = 0;
    if (!SceneSoundsLive()) return;
    PlayReply(sprite, kBankUnitOrder, "Order");
}

void PlayUnitReadySound(MapSprite& sprite) {
    sprite.SoundState().readyPending = 0;
    if (!SceneSoundsLive()) return;
    const Unit* unit = SpriteUnit(sprite);
    if (unit == nullptr) return;
    SceneSoundState& state = gScene->SoundState();
    // Ready calls have a counter of their own, so they neither wait for replies nor delay them;
    // the first value that passes is 16.
    if (state.readyCounter <= 15) return;
    state.readyCounter = 0;
    (void)PlayVoiceOnce(GetBankSound(kBankUnitReady, unit->Stats().typeIndex, 0, 0, nullptr), kReadyPriority,
                        ColumnPan(sprite.GetTileColumn()), EffectsVolume());
}

void PlayUnitConversionSound(MapSprite& sprite) {
    sprite.SoundState().conversionPending = 0;
    if (!SceneSoundsLive()) return;
    Unit* unit = SpriteUnit(sprite);
    if (unit == nullptr) return;
    const float pan = ColumnPan(sprite.GetTileColumn());
    EmptySoundHook(unit);
    // No counter limits conversions. The custom file plays at the same pan and volume as the bank
    // sound it replaces.
    if (PlayCustomHeroVoice(*unit, "Conversion.wav", pan, EffectsVolume())) return;
    (void)PlayVoiceOnce(GetBankSound(kBankUnitConversion, unit->Stats().typeIndex, 0, 0, nullptr), kSpeechPriority,
                        pan, EffectsVolume());
}

// The flag chooses both the pending mark to clear and the bank variant: 1 for a refusal, 0 for the
// normal reply.
void PlayUnitBuildReply(MapSprite& sprite, bool cannot) {
    SpriteSoundState& sound = sprite.SoundState();
    (cannot ? sound.cannotBuildPending : sound.buildReplyPending) = 0;
    if (!SceneSoundsLive()) return;
    const Unit* unit = SpriteUnit(sprite);
    if (unit == nullptr) return;
    (void)PlayVoiceOnce(GetBankSound(kBankUnitBuildReply, unit->Stats().typeIndex, cannot ? 1 : 0, 0, nullptr),
                        kSpeechPriority, ColumnPan(sprite.GetTileColumn()), EffectsVolume());
}

// Pan and volume follow the sprite's place on the map, unlike replies, which play at the full
// effects volume however far away the unit is.
void PlayUnitAmbientSound(MapSprite& sprite) {
    sprite.SoundState().ambiencePending = 0;
    if (!SceneSoundsLive()) return;
    const Unit* unit = SpriteUnit(sprite);
    if (unit == nullptr) return;
    (void)PlayVoiceOnce(GetBankSound(kBankUnitAmbience, unit->Stats().typeIndex, 0, 0, nullptr),
                        kUnitAmbiencePriority, PositionPan(sprite.GetTileColumn()),
                        DistanceVolume(sprite.GetTileColumn(), sprite.GetTileRow()));
}

void PlayUnitDeathblowSound(MapSprite& sprite) {
    sprite.SoundState().deathblowPending = 0;
    if (!SceneSoundsLive()) return;
    Unit* unit = SpriteUnit(sprite);
    if (unit == nullptr) return;
    SceneSoundState& state = gScene->SoundState();
    // Uses the replies' counter with a lower limit, so a deathblow can sound from 31 on, when a
    // reply would still be held back. Resetting it then keeps replies silent until it has passed
    // 60 again.
    if (state.selectCounter <= 30) return;
    state.selectCounter = 0;
    const float pan = PositionPan(sprite.GetTileColumn());
    const int32_t volume = DistanceVolume(sprite.GetTileColumn(), sprite.GetTileRow());
    EmptySoundHook(unit);
    if (PlayCustomHeroVoice(*unit, "Deathblow.wav", pan, volume)) return;
    const UnitName name = NameOf(*unit);
    (void)PlayVoiceOnce(GetBankSound(kBankUnitDeathblow, unit->Stats().typeIndex, 0, 0, name.Get()), kShoutPriority,
                        pan, volume);
}

bool PlayUnitAttackSound(MapSprite& sprite) {
    if (!SceneSoundsLive()) return true;
    const Unit* unit = SpriteUnit(sprite);
    // Silence by choice or distance counts as success; false is kept for a sound the bank did not
    // supply.
    if (unit == nullptr || gOptions.movementSounds == 0 || !IsInHearingRange(sprite)) return true;
    const UnitType* record = TypeOf(*unit);
    const int16_t field = record ? record->attackSoundClass : int16_t{0};
    // The table counts classes from 1: a field of 3 becomes class 2. Zero, a negative value or a
    // missing record falls back to class 0, the same as a field of 1.
    const int16_t soundClass = field > 0 ? static_cast<int16_t>(field - 1) : int16_t{0};
    // Only classes 0 to 2 ask the unit for a variant, so a field of 4, which is class 3, always
    // uses variant 0.
    const int16_t variant = soundClass <= 2 ? unit->GetAttackSoundVariant() : int16_t{0};
    const int32_t id = GetBankSound(kBankAttack, soundClass, variant, 0, nullptr);
    // Tested here and not left to PlayVoiceOnce, because a lack of free voices must not be
    // reported as a refusal by the bank.
    if (id < 0) return false;
    (void)PlayVoiceOnce(id, kShoutPriority, PositionPan(sprite.GetTileColumn()),
                        DistanceVolume(sprite.GetTileColumn(), sprite.GetTileRow()));
    return true;
}
