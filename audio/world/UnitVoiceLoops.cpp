/*
 * Shares the scene's few movement loop channels among unit sprites and gives a sprite its own
 * voice for a spell loop. StartUnitLoopSound claims a channel by sound set and distance,
 * KeepUnitLoopSound refreshes the claim as the sprite moves, and StopUnitLoopSound gives it up.
 * Claims tie a channel's owner to the sprite's loopVoice, so both sides have to change together.
 * The movement functions start no voice themselves but set startMark on the channel, while
 * UpdateUnitSpellLoop allocates and plays its voice directly.
 */
#include "audio/SoundBank.h"
#include "audio/SoundSystem.h"
#include "audio/world/SceneSound.h"
#include "audio/world/UnitVoices.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "rules/GameDataTables.h"
#include "world/SpellCostTable.h"
#include "world/Unit.h"

namespace {

// Resets only the movement loop's voice and flags; loopCode and the spell loop fields stay as they
// are.
void ClearLoopState(SpriteSoundState& sound) {
    sound.loopVoice = -1;
    sound.loopActive = 0;
    sound.loopRequested = 0;
}

// Heroes all use set 0, whatever their type. A type outside the table gives -1, which is still
// compared like any other set when channels are searched.
int16_t SoundSetOf(const Unit& unit) {
    if (unit.IsHero()) return 0;
    const int16_t type = unit.Stats().typeIndex;
    return type >= 0 && type < kUnitTypeSlots ? gUnitTypes[type].soundSet : int16_t{-1};
}

MovementLoopChannel* ChannelHolding(MapSprite& sprite) {
    const int32_t voice = sprite.SoundState().loopVoice;
    for (MovementLoopChannel& channel : gScene->SoundState().loopChannels) {
        // A fresh claim can name the sprite as owner before the sprite knows a voice, so a
        // negative loopVoice matches on the owner alone. Once a voice is known, the channel must
        // hold that same voice too.
        if (channel.owner == &sprite && (voice < 0 || channel.voice == voice)) return &channel;
    }
    return nullptr;
}

void ReleaseHeldChannel(MapSprite& sprite) {
    // The lookup reads loopVoice, so it has to come before the state is cleared.
    if (MovementLoopChannel* channel = ChannelHolding(sprite)) ReleaseChannel(*channel);
    ClearLoopState(sprite.SoundState());
}

// Leaves voice and startMark alone, because the caller decides whether the channel's present voice
// carries on or a new one is needed.
void Claim(MovementLoopChannel& channel, MapSprite& sprite, int32_t distance, int32_t pan, int16_t soundSet) {
    channel.inUse = 1;
    channel.owner = &sprite;
    channel.distanceIndex = distance;
    channel.panIndex = pan;
    channel.soundSet = soundSet;
}

// A sprite that loses its channel forgets the voice, which is no longer its own.
void TakeFromOwner(MovementLoopChannel& channel, const MapSprite& newOwner) {
    if (channel.owner != nullptr && channel.owner != &newOwner) ClearLoopState(channel.owner->SoundState());
}

void SetLevels(int32_t voice, const MapSprite& sprite) {
    (void)gSoundSystem->SetVoicePan(voice, PositionPan(sprite.GetTileColumn()));
    (void)gSoundSystem->SetVoiceVolume(voice, DistanceVolume(sprite.GetTileColumn(), sprite.GetTileRow()));
}

// A voice the bank took back (its sound was evicted) is no longer this sprite's to touch.
bool StillAllocated(int32_t voice) {
    const SoundVoice* record = gSoundSystem->GetVoice(voice);
    return record != nullptr && record->inUse != 0;
}

}  // namespace

void StartUnitLoopSound(MapSprite& sprite) {
    if (!SceneSoundsLive()) return;
    SpriteSoundState& sound = sprite.SoundState();
    const Unit* unit = SpriteUnit(sprite);
    // Leaving hearing range or posting another loop code gives the channel back, so that it does
    // not stay blocked for nearer units.
    if (unit == nullptr || !IsInHearingRange(sprite) || sound.loopCode != kSoundEventMovementLoop) {
        ReleaseHeldChannel(sprite);
        return;
    }
    const int32_t v = gScene->VolumeIndexAt(sprite.GetTileColumn(), sprite.GetTileRow());
    const int32_t p = PanIndexAt(sprite.GetTileColumn());
    const int16_t soundSet = SoundSetOf(*unit);
    MovementLoopChannel* channels = gScene->SoundState().loopChannels;

    bool setPlaying = false;
    for (int i = 0; i < kMovementLoopChannels; ++i) {
        MovementLoopChannel& channel = channels[i];
        if (!channel.inUse || channel.soundSet != soundSet) continue;
        setPlaying = true;
        // The margin keeps two sprites at similar distances from swapping the channel back and
        // forth. With v = 10 a holder at 15 keeps it, and one at 16 loses it.
        if (channel.distanceIndex <= v + kLoopTakeOverMargin) continue;
        TakeFromOwner(channel, sprite);
        Claim(channel, sprite, v, p, soundSet);
        // The sound set is the same, so a voice already on the channel simply passes to the new
        // owner without a restart; only a channel with no voice is marked for starting.
        if (channel.voice < 0) channel.startMark = 1;
        sound.loopActive = 1;
        sound.loopVoice = channel.voice;
        return;
    }
    // The set is in use and no holder was far enough away, so no second channel is opened for the
    // same sound.
    if (setPlaying) {
        ClearLoopState(sound);
        return;
    }
    for (int i = 0; i < kMovementLoopChannels; ++i) {
        MovementLoopChannel& channel = channels[i];
        if (channel.inUse) continue;
        // A channel not in use may still carry a voice from its last owner. It is released before
        // the number is overwritten, as nothing else here would give it back.
        if (channel.voice >= 0) (void)gSoundSystem->ReleaseVoice(channel.voice);
        channel.voice = -1;
        Claim(channel, sprite, v, p, soundSet);
        channel.startMark = 1;
        return;
    }
    // Reached only when every channel is in use by some other sound set. The first holder beyond
    // the margin loses its channel, in array order and not by greatest distance; its voice plays
    // the wrong set, so it is released rather than passed on.
    for (int i = 0; i < kMovementLoopChannels; ++i) {
        MovementLoopChannel& channel = channels[i];
        if (channel.distanceIndex <= v + kLoopTakeOverMargin) continue;
        if (channel.voice >= 0) (void)gSoundSystem->ReleaseVoice(channel.voice);
        channel.voice = -1;
        TakeFromOwner(channel, sprite);
        Claim(channel, sprite, v, p, soundSet);
        channel.startMark = 1;
        return;
    }
    ClearLoopState(sound);
}

void KeepUnitLoopSound(MapSprite& sprite) {
    if (!SceneSoundsLive()) return;
    SpriteSoundState& sound = sprite.SoundState();
    if (sound.loopCode != kSoundEventMovementLoop) return;
    if (!IsInHearingRange(sprite)) {
        ReleaseHeldChannel(sprite);
        return;
    }
    if (sound.loopVoice < 0) {
        sound.loopActive = 0;
        sound.loopRequested = 0;
        return;
    }
    MovementLoopChannel* channel = ChannelHolding(sprite);
    if (channel == nullptr) return;
    channel->inUse = 1;
    channel->startMark = 0;
    // Refreshed from the present position, because StartUnitLoopSound weighs other sprites' claims
    // against this stored distance.
    channel->distanceIndex = gScene->VolumeIndexAt(sprite.GetTileColumn(), sprite.GetTileRow());
    channel->panIndex = PanIndexAt(sprite.GetTileColumn());
}

bool StopUnitLoopSound(MapSprite& sprite) {
    if (!SceneSoundsLive()) return true;
    SpriteSoundState& sound = sprite.SoundState();
    if (sound.loopVoice < 0) return false;
    MovementLoopChannel* channel = ChannelHolding(sprite);
    if (channel == nullptr) return false;
    ReleaseChannel(*channel);
    ClearLoopState(sound);
    return true;
}

void UpdateUnitSpellLoop(MapSprite& sprite) {
    if (!SceneSoundsLive()) return;
    SpriteSoundState& sound = sprite.SoundState();
    const Unit* unit = SpriteUnit(sprite);
    if (unit == nullptr) return;
    if (!IsInHearingRange(sprite)) {
        if (sound.spellLoopVoice >= 0) (void)gSoundSystem->ReleaseVoice(sound.spellLoopVoice);
        sound.spellLoopVoice = -1;
        sound.spellLoopSound = -1;
        return;
    }
    // Forgetting a voice that was taken back sends control into the block below, which allocates a
    // new one.
    if (sound.spellLoopVoice >= 0 && !StillAllocated(sound.spellLoopVoice)) sound.spellLoopVoice = -1;
    if (sound.spellLoopVoice < 0) {
        // The spell is looked up only while no voice is held, so a loop that is playing keeps the
        // sound it began with.
        const int16_t number = SpellLoopSound(unit->TimedEffects().FirstSpell());
        if (number == kNoSpellLoopSound) return;
        const int32_t id = GetBankSound(kBankNumberedEffect, number, 0, 0, nullptr);
        const int32_t voice = id >= 0 ? gSoundSystem->AllocateVoice(id, kLoopPriority) : -1;
        // Stored even when allocation failed: a negative value makes the next update try again. A
        // valid one must be kept, since later updates adjust its levels and release it once the
        // sprite is out of hearing range.
        sound.spellLoopVoice = voice;
        sound.spellLoopSound = number;
        if (voice < 0) return;
        SetLevels(voice, sprite);
        (void)gSoundSystem->PlayVoice(voice, -1, 0);
        return;
    }
    // Asking again keeps the bank from ageing the sound out while it plays.
    (void)GetBankSound(kBankNumberedEffect, static_cast<int16_t>(sound.spellLoopSound), 0, 0, nullptr);
    SetLevels(sound.spellLoopVoice, sprite);
}
