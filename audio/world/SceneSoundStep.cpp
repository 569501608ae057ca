/*
 * Runs the sound step of a scene: the sprites of each map row update their sounds, then the shared
 * loop channels are served, then the terrain ambience stream is matched to day or night. Sprites
 * and channels meet in shared state: a channel with its startMark set is given a voice here, and
 * the voice number is written back to the sprite that owns it. Because both sides hold that
 * number, forgetting a sprite has to release its channels as well as clear its own fields.
 */
#include "audio/GameSoundSets.h"
#include "audio/SoundSystem.h"
#include "audio/world/SceneSound.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/Options.h"
#include "engine/core/ShellState.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"
#include "scenario/GameWorldState.h"

namespace {

// Pan and volume are tested apart: an index outside its table leaves that one level of the voice
// as it was.
void ApplyChannelLevels(const SceneSoundState& state, const MovementLoopChannel& channel) {
    if (channel.panIndex >= 0 && channel.panIndex < kScenePanSteps) {
        (void)gSoundSystem->SetVoicePan(channel.voice, state.panTable[channel.panIndex]);
    }
    if (channel.distanceIndex >= 0 && channel.distanceIndex < kSceneVolumeSteps) {
        (void)gSoundSystem->SetVoiceVolume(channel.voice, state.volumeTable[channel.distanceIndex]);
    }
}

void ClearLoopState(SpriteSoundState& sound) {
    sound.loopVoice = -1;
    sound.loopActive = 0;
    sound.loopRequested = 0;
}

void StartChannelVoice(SceneSoundState& state, MovementLoopChannel& channel) {
    // The old voice goes first, or a restart would leave it held with no channel knowing its
    // number.
    if (channel.voice >= 0) (void)gSoundSystem->ReleaseVoice(channel.voice);
    channel.voice = -1;
    // Cleared before the owner test, so a channel whose owner has no game object stays silent and
    // is not tried again on each step.
    channel.startMark = 0;
    if (channel.owner == nullptr || channel.owner->GetOwner() == nullptr) return;
    const bool knownSet = channel.soundSet >= 0 && channel.soundSet < kMovementSoundSets;
    const int32_t voice =
        knownSet ? gSoundSystem->AllocateVoice(gSoundSetLoopIds[channel.soundSet], kMovementLoopPriority) : -1;
    SpriteSoundState& owner = channel.owner->SoundState();
    if (voice < 0) {
        // With no voice to be had, or a soundSet outside the table, both sides are reset: the
        // channel is free again and the sprite needs a new request to get a loop.
        ClearLoopState(owner);
        channel = MovementLoopChannel{};
        return;
    }
    channel.voice = voice;
    ApplyChannelLevels(state, channel);
    (void)gSoundSystem->PlayVoice(voice, -1, 0);
    // The sprite's copy must equal channel.voice, since a held channel is later found by owner and
    // voice together.
    owner.loopVoice = voice;
    owner.loopActive = 1;
    owner.loopRequested = 1;
}

// The order of the tests matters: startMark is looked at only once the channel is known to be in
// use and to have an owner.
void ServeLoopChannel(SceneSoundState& state, MovementLoopChannel& channel) {
    if (channel.inUse && channel.owner == nullptr) {
        ReleaseChannel(channel);
    } else if (!channel.inUse) {
        if (channel.voice >= 0) (void)gSoundSystem->ReleaseVoice(channel.voice);
        channel.voice = -1;
    } else if (channel.startMark) {
        StartChannelVoice(state, channel);
    } else if (channel.voice >= 0) {
        ApplyChannelLevels(state, channel);
    }
}

}  // namespace

bool UpdateSceneAmbience(Scene& scene) {
    if (gSoundEnabled == 0 || IsInGame() == 0 || gSoundSystem == nullptr || gMap == nullptr) return true;
    SceneSoundState& state = scene.SoundState();
    // The counters rise before the sprites are updated, so a reply that waits on one of them sees
    // this step already counted.
    ++state.selectCounter;
    ++state.deathCounter;
    ++state.announcementCounter;
    ++state.readyCounter;

    const int16_t rows = gMap->HeightInTiles();
    for (int16_t row = 0; row < rows; ++row) {
        for (MapSprite* sprite = scene.RowHead(row); sprite != nullptr;) {
            // The link is read first, so the walk can go on even if the update takes this sprite
            // out of its row.
            MapSprite* next = sprite->GetNextInRow();
            sprite->UpdateSound();
            sprite = next;
        }
    }
    // Serving the channels after the sprites lets a channel marked during the walk start in the
    // same step.
    for (MovementLoopChannel& channel : state.loopChannels) ServeLoopChannel(state, channel);
    (void)scene.UpdateTerrainAmbience(false);
    return true;
}

bool UpdateSceneTerrainAmbience(Scene& scene, bool volumeOnly) {
    if (gSimpleSound != 0 || gSoundEnabled == 0 || IsInGame() == 0 || gSoundSystem == nullptr || gMap == nullptr) {
        return true;
    }
    SceneSoundState& state = scene.SoundState();
    if (volumeOnly) {
        // A volume change touches only a stream that is already open; it never opens or switches
        // one.
        if (state.ambienceActive && state.ambienceVoice >= 0) {
            (void)gSoundSystem->SetVoiceVolume(state.ambienceVoice, EffectsVolume());
        }
        return true;
    }
    const uint32_t piece = gMap->BasePieceCodeAt(gMap->ViewCenterX(), gMap->ViewCenterY());
    const char letter = FourCharCodeChar(piece, 0);
    // On other ground the stream and nightFlag are both left alone. If night falls meanwhile, the
    // flag still says day, so the switch is made once the view centre is back on a T piece.
    if (letter != 'T' && letter != 't') return true;

    bool switched = false;
    uint8_t night = 0;
    if (gWorldEffects != nullptr) {
        night = gWorldEffects->IsNight() ? 1 : 0;
        switched = night != state.nightFlag;
    }
    state.nightFlag = night;
    const char* name = night ? "SoundFX\\Terrain\\Night.wav" : "SoundFX\\Terrain\\Ambient.wav";

    const bool ambienceOn = gOptions.terrainAmbience == 1;
    bool opened = false;
    if (state.ambienceActive) {
        if (ambienceOn && switched) {
            if (state.ambienceVoice >= 0) (void)gSoundSystem->CloseStream(state.ambienceVoice);
            state.ambienceVoice = gSoundSystem->OpenStream(name, kTerrainAmbiencePriority);
            opened = true;
        }
    } else if (ambienceOn) {
        state.ambienceVoice = gSoundSystem->OpenStream(name, kTerrainAmbiencePriority);
        state.ambienceActive = 1;
        opened = true;
    }
    if (!opened) return true;
    if (state.ambienceVoice < 0) {
        // Clearing the flag lets a later call try to open the stream again.
        state.ambienceActive = 0;
        return false;
    }
    (void)gSoundSystem->SetVoiceVolume(state.ambienceVoice, EffectsVolume());
    (void)gSoundSystem->PlayVoice(state.ambienceVoice, -1, 0);
    return true;
}

void ForgetSceneSpriteSounds(Scene& scene, MapSprite& sprite) {
    if (gSoundSystem == nullptr) return;
    SceneSoundState& state = scene.SoundState();
    SpriteSoundState& sound = sprite.SoundState();
    bool loopVoiceShared = false;
    // A channel claimed but not yet started has no voice and must still lose its owner, or the
    // next sound step would start a voice for a sprite that is gone.
    for (MovementLoopChannel& channel : state.loopChannels) {
        if (channel.owner != &sprite) continue;
        // Compared while the channel still has its voice. If channel and sprite both hold voice 5,
        // ReleaseChannel frees it and the release further down is skipped, so it is not freed
        // twice.
        loopVoiceShared = loopVoiceShared || channel.voice == sound.loopVoice;
        ReleaseChannel(channel);
    }
    for (MovementLoopChannel& channel : state.fireChannels) {
        if (channel.owner == &sprite) ReleaseChannel(channel);
    }
    // A building's or feature's ambience loop and a spell loop are the sprite's own voices.
    if (!loopVoiceShared && sound.loopVoice >= 0) (void)gSoundSystem->ReleaseVoice(sound.loopVoice);
    if (sound.spellLoopVoice >= 0) (void)gSoundSystem->ReleaseVoice(sound.spellLoopVoice);
    sound.loopVoice = -1;
    sound.loopActive = 0;
    sound.loopRequested = 0;
    // Only the number is dropped here, as the fire voice belongs to a fire channel.
    sound.fireVoice = -1;
    sound.spellLoopVoice = -1;
    sound.spellLoopSound = -1;
}

void StopSceneSounds(Scene& scene) {
    if (gSoundSystem == nullptr) return;
    SceneSoundState& state = scene.SoundState();
    if (state.ambienceVoice >= 0) (void)gSoundSystem->CloseStream(state.ambienceVoice);
    state.ambienceVoice = -1;
    state.ambienceActive = 0;
    (void)gSoundSystem->SetEaxEnvironment(gSoundSystem->IsEaxActive() ? 1 : -1);
    (void)gSoundSystem->CloseAllStreams();
}
