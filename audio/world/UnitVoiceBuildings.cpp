/*
 * Plays the sounds of building and feature sprites: select replies, ambience loops, fire loops and
 * the collapse. The update functions read pending flags in the sprite's sound state and call the
 * matching player. An ambience loop uses a voice of the sprite's own, while fires share a fixed
 * set of channels in the scene, so a burning building may have to take a channel from another.
 * Loops get new pan and volume on each update; one-shot sounds keep the levels they started with.
 */
#include "audio/AudioRandom.h"
#include "audio/GameSoundSets.h"
#include "audio/SoundBank.h"
#include "audio/SoundSystem.h"
#include "audio/world/SceneSound.h"
#include "audio/world/UnitVoicePortrait.h"
#include "audio/world/UnitVoices.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "rules/GameDataTables.h"
#include "scenario/GameRunState.h"
#include "world/Building.h"

#include <algorithm>

namespace {

Building* SpriteBuilding(const MapSprite& sprite) { return ObjectCast<Building>(sprite.GetOwner()); }

// Null for a type index outside the table, so callers must test the result before reading it.
const BuildingType* BuildingTypeOf(const Building& building) {
    const int16_t type = building.Stats().typeIndex;
    return type >= 0 && type < kBuildingTypeSlots ? &gBuildingTypes[type] : nullptr;
}

// The feature type of a feature sprite, found by the sprite's code; -1 for none.
int16_t FeatureTypeIndex(const MapSprite& sprite) {
    // The clamp keeps the search inside the table whatever the count says; a negative count gives
    // no match at all.
    const int count = std::clamp<int>(gFeatureTypeCount, 0, kFeatureTypeSlots);
    for (int i = 0; i < count; ++i) {
        if (gFeatureTypes[i].code == sprite.GetCode()) return static_cast<int16_t>(i);
    }
    return -1;
}

void SetLevels(int32_t voice, const MapSprite& sprite) {
    (void)gSoundSystem->SetVoicePan(voice, PositionPan(sprite.GetTileColumn()));
    (void)gSoundSystem->SetVoiceVolume(voice, DistanceVolume(sprite.GetTileColumn(), sprite.GetTileRow()));
}

// A negative id means no sound, and a sound that gets no voice is dropped without a retry. No
// caller learns the voice number. PlayVoice is given 1 here where the loops pass -1.
void PlayOnce(int32_t soundId, int32_t priority, float pan, int32_t volume) {
    if (soundId < 0) return;
    const int32_t voice = gSoundSystem->AllocateVoice(soundId, priority);
    if (voice < 0) return;
    (void)gSoundSystem->SetVoicePan(voice, pan);
    (void)gSoundSystem->SetVoiceVolume(voice, volume);
    (void)gSoundSystem->PlayVoice(voice, 1, 1);
}

// The sprite's own ambience loop of a bank sound (kind 1 building, 4 feature).
void UpdateAmbienceLoop(MapSprite& sprite, int16_t kind, int16_t type) {
    SpriteSoundState& sound = sprite.SoundState();
    if (!IsInHearingRange(sprite)) {
        // Out of range the voice is given back instead of being turned down, so others can use it;
        // coming back into range allocates a new one.
        if (sound.loopActive) {
            if (sound.loopVoice >= 0) (void)gSoundSystem->ReleaseVoice(sound.loopVoice);
            sound.loopActive = 0;
            sound.loopVoice = -1;
        }
        return;
    }
    if (!sound.loopActive) {
        const int32_t id = GetBankSound(kind, type, 0, 0, nullptr);
        const int32_t voice = id >= 0 ? gSoundSystem->AllocateVoice(id, kLoopPriority) : -1;
        // loopActive is still 0 here, so a missing bank sound or a lack of voices is tried again
        // on the next update.
        if (voice < 0) return;
        sound.loopActive = 1;
        sound.loopVoice = voice;
        (void)gSoundSystem->PlayVoice(voice, -1, 0);
    } else {
        if (sound.loopVoice < 0) return;
        // Asking again keeps the bank from ageing the sound out while it loops.
        (void)GetBankSound(kind, type, 0, 0, nullptr);
    }
    SetLevels(sound.loopVoice, sprite);
}

// Both owner and voice must match, so a channel that has passed to another sprite is not released
// by its former owner. gScene must not be null.
MovementLoopChannel* FireChannelHolding(const MapSprite& sprite) {
    const int32_t voice = sprite.SoundState().fireVoice;
    if (voice < 0) return nullptr;
    for (MovementLoopChannel& channel : gScene->SoundState().fireChannels) {
        if (channel.owner == &sprite && channel.voice == voice) return &channel;
    }
    return nullptr;
}

}  // namespace

void UpdateBuildingSpriteSound(MapSprite& sprite) {
    if (!SceneSoundsLive()) return;
    const Building* building = SpriteBuilding(sprite);
    if (building == nullptr) return;
    SpriteSoundState& sound = sprite.SoundState();
    if (sound.selectPending) PlayBuildingSelectSound(sprite);
    const BuildingType* type = BuildingTypeOf(*building);
    if (type != nullptr && type->ambientSound == 1) UpdateBuildingAmbience(sprite);
    // fireStartPending is not cleared by the start, so this runs on each update while the building
    // burns and keeps the levels current. The stop comes after it and clears both flags, so a
    // start and a stop in the same step end in silence.
    if (sound.fireStartPending) UpdateBuildingFireSound(sprite);
    if (sound.fireStopPending) StopBuildingFireSound(sprite);
    if (sound.collapsePending) PlayBuildingCollapseSound(sprite);
}

void UpdateFeatureSpriteSound(MapSprite& sprite) {
    if (!SceneSoundsLive()) return;
    const int16_t type = FeatureTypeIndex(sprite);
    if (type < 0 || gFeatureTypes[type].ambientSound != 1) return;
    UpdateAmbienceLoop(sprite, kBankFeatureAmbience, type);
}

void PlayBuildingSelectSound(MapSprite& sprite) {
    // Cleared before any test, so a reply that is refused is dropped and not kept for later.
    sprite.SoundState().selectPending = 0;
    if (!SceneSoundsLive()) return;
    const Building* building = SpriteBuilding(sprite);
    if (building == nullptr) return;
    SceneSoundState& state = gScene->SoundState();
    // The wait is shared by the whole scene and counts sound steps. After a reply sets it to 0, a
    // select 60 steps later is still refused and one 61 steps later is answered.
    if (state.selectCounter <= 60) return;
    state.selectCounter = 0;
    const float pan = ColumnPan(sprite.GetTileColumn());
    if (gGameRunState == kGameRunRunning) ShowBuildingPortrait(*building);

    const uint8_t construction = building->GetConstructionState();
    // A building under way counts as finished from 90 on: at 89 it gives the build sound, at 90
    // the reply of its type.
    const bool finished = construction == kConstructionFinished ||
                          (construction == kConstructionUnderWay && building->GetCompletion() > 89);
    int32_t id = kSoundIdBuild;
    if (finished) {
        id = GetBankSound(kBankBuilding, building->Stats().typeIndex, 0, 0, nullptr);
        if (id < 0) return;
    }
    // Uses the full effects volume, so a reply is as loud for a building far from the view centre
    // as for a near one.
    PlayOnce(id, kReplyPriority, pan, EffectsVolume());
}

// Does not look at ambientSound itself; UpdateBuildingSpriteSound tests that before calling.
void UpdateBuildingAmbience(MapSprite& sprite) {
    if (!SceneSoundsLive()) return;
    const Building* building = SpriteBuilding(sprite);
    if (building == nullptr) return;
    UpdateAmbienceLoop(sprite, kBankBuildingAmbience, building->Stats().typeIndex);
}

void UpdateBuildingFireSound(MapSprite& sprite) {
    if (!SceneSoundsLive()) return;
    SpriteSoundState& sound = sprite.SoundState();
    MovementLoopChannel* channels = gScene->SoundState().fireChannels;
    if (!IsInHearingRange(sprite)) {
        // The channel is freed for other fires, but the pending flag stays, so the fire starts
        // again when it is back in hearing range.
        if (MovementLoopChannel* channel = FireChannelHolding(sprite)) ReleaseChannel(*channel);
        sound.fireVoice = -1;
        return;
    }
    if (sound.fireVoice >= 0) {
        SetLevels(sound.fireVoice, sprite);
        return;
    }
    const int32_t v = gScene->VolumeIndexAt(sprite.GetTileColumn(), sprite.GetTileRow());
    const int32_t p = PanIndexAt(sprite.GetTileColumn());
    for (int i = 0; i < kFireChannels; ++i) {
        MovementLoopChannel& channel = channels[i];
        // A free channel is preferred, and only this way is a new voice allocated. If none can be
        // had, fireVoice stays -1 and the next update tries again.
        if (channel.inUse) continue;
        const int32_t voice = gSoundSystem->AllocateVoice(kSoundIdFire, kLoopPriority);
        if (voice < 0) {
            ReleaseChannel(channel);
            return;
        }
        channel.inUse = 1;
        channel.owner = &sprite;
        channel.distanceIndex = v;
        channel.panIndex = p;
        channel.voice = voice;
        channel.soundSet = static_cast<int16_t>(kSoundIdFire);
        sound.fireVoice = voice;
        SetLevels(voice, sprite);
        (void)gSoundSystem->PlayVoice(voice, -1, 0);
        return;
    }
    for (int i = 0; i < kFireChannels; ++i) {
        MovementLoopChannel& channel = channels[i];
        if (channel.distanceIndex + kLoopTakeOverMargin <= v) continue;
        // The former owner must forget the voice, or it would go on setting the levels of a sound
        // that now belongs to this sprite.
        if (channel.owner != nullptr && channel.owner != &sprite) channel.owner->SoundState().fireVoice = -1;
        channel.owner = &sprite;
        channel.distanceIndex = v;
        channel.panIndex = p;
        sound.fireVoice = channel.voice;
        // The voice taken over keeps playing the same fire sound, so it needs only new levels and
        // no restart.
        if (channel.voice >= 0) SetLevels(channel.voice, sprite);
        return;
    }
}

void StopBuildingFireSound(MapSprite& sprite) {
    SpriteSoundState& sound = sprite.SoundState();
    // The release needs both the scene and the sound system, but the flags below are cleared in
    // either case, so no stale fire request is left behind.
    if (gScene != nullptr && gSoundSystem != nullptr) {
        if (MovementLoopChannel* channel = FireChannelHolding(sprite)) ReleaseChannel(*channel);
    }
    sound.fireVoice = -1;
    sound.fireStartPending = 0;
    sound.fireStopPending = 0;
}

void PlayBuildingCollapseSound(MapSprite& sprite) {
    sprite.SoundState().collapsePending = 0;
    if (!SceneSoundsLive()) return;
    // Unlike the loops, a collapse needs only to be near the view centre; whether the sprite is
    // visible plays no part. A distance of 24 columns is heard, 25 is not.
    if (!IsNearViewCentre(sprite.GetTileColumn(), sprite.GetTileRow())) return;
    const int32_t id = kSoundIdFalling0 + gAudioRandom.Roll(1, 2, -1);
    PlayOnce(id, kCollapsePriority, PositionPan(sprite.GetTileColumn()),
             DistanceVolume(sprite.GetTileColumn(), sprite.GetTileRow()));
}
