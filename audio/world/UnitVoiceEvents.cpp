/*
 * Takes sound events for map sprites and acts on them in two stages. RecordUnitSoundEvent filters
 * an event by game state and options and mostly just sets a flag in the sprite's sound state.
 * UpdateSpriteSound, run later for each sprite, picks the unit, building or feature update, which
 * plays what is pending. Unit loops work through three fields: loopCode says which loop is wanted,
 * loopRequested that it should run, and loopActive that it does.
 */
#include "audio/SoundSystem.h"
#include "audio/world/SceneSound.h"
#include "audio/world/UnitVoices.h"
#include "engine/core/Options.h"
#include "engine/core/ShellState.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/UnitSoundEvents.h"
#include "map/UnitSpritePickups.h"
#include "net/PlayerState.h"
#include "scenario/GameRunState.h"
#include "scenario/GameWorldState.h"
#include "scenario/ScriptedSequence.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/Unit.h"

namespace {

// The loop channel the sprite holds with its loop voice; null for none.
MovementLoopChannel* HeldLoopChannel(MapSprite& sprite) {
    if (gScene == nullptr) return nullptr;
    const int32_t voice = sprite.SoundState().loopVoice;
    if (voice < 0) return nullptr;
    for (MovementLoopChannel& channel : gScene->SoundState().loopChannels) {
        if (channel.voice == voice && channel.owner == &sprite) return &channel;
    }
    return nullptr;
}

// Stops at once when on is 0; a start is only noted here and is carried out by
// UpdateUnitSpriteSound.
void RecordLoopEvent(MapSprite& sprite, int32_t on, int16_t code) {
    SpriteSoundState& sound = sprite.SoundState();
    if (on == 0) {
        // Only a movement loop can hold a shared channel, so only then is one looked up and
        // released.
        if (sound.loopVoice >= 0 && sound.loopCode == kSoundEventMovementLoop) {
            if (MovementLoopChannel* channel = HeldLoopChannel(sprite)) ReleaseChannel(*channel);
        }
        // A code of -1 makes the next unit update call StopUnitLoopSound before anything else is
        // done about loops.
        sound.loopCode = -1;
        sound.loopVoice = -1;
        sound.loopActive = 0;
        sound.loopRequested = 0;
    } else if (on == 1 && sound.loopActive) {
        // The wanted loop is already running, so the request is just renewed and the sound goes on
        // without a break.
        if (code == sound.loopCode) {
            sound.loopRequested = 1;
        } else if (sound.loopVoice == -1) {
            sound.loopRequested = 1;
            sound.loopActive = 0;
        } else if (sound.loopCode == kSoundEventMovementLoop) {
            if (MovementLoopChannel* channel = HeldLoopChannel(sprite)) {
                // Changing from a movement loop to another code frees the channel first. With
                // loopActive at 0 and loopRequested at 1, the next update starts the new loop.
                ReleaseChannel(*channel);
                sound.loopVoice = -1;
                sound.loopActive = 0;
                sound.loopRequested = 1;
                sound.loopCode = code;
            }
        }
    } else if (on == 1) {
        sound.loopRequested = 1;
        sound.loopCode = code;
    } else {
        // Other values of on are stored as they come; 2, for example, is not zero and so counts as
        // a request.
        sound.loopRequested = static_cast<uint8_t>(on);
        sound.loopCode = code;
    }
}

// The fields are cleared even without a sound system. Clearing spellLoopPending also keeps the
// next update from starting a loop that was asked for and then stopped within one step.
void StopSpellLoopAtOnce(SpriteSoundState& sound) {
    if (sound.spellLoopVoice >= 0 && gSoundSystem != nullptr) {
        (void)gSoundSystem->StopVoice(sound.spellLoopVoice);
        (void)gSoundSystem->ReleaseVoice(sound.spellLoopVoice);
    }
    sound.spellLoopVoice = -1;
    sound.spellLoopSound = -1;
    sound.spellLoopPending = 0;
}

bool IsUnitHero(const MapSprite& sprite) {
    const Unit* unit = SpriteUnit(sprite);
    return unit != nullptr && unit->IsHero();
}

}  // namespace

// Null for other sprite kinds as well as for a unit sprite whose owner is no unit, so callers test
// the result.
Unit* SpriteUnit(const MapSprite& sprite) {
    return sprite.GetSpriteKind() == kSpriteKindUnit ? ObjectCast<Unit>(sprite.GetOwner()) : nullptr;
}

void RecordUnitSoundEvent(MapSprite* sprite, int32_t on, int16_t code) {
    if (sprite == nullptr) return;
    // While gNisPlayer is set, only the codes -1, 1 and 2 get through.
    if (gNisPlayer != nullptr && code != -1 && code != 1 && code != 2) return;
    if (gSoundEnabled == 0 || IsInGame() == 0) return;
    SpriteSoundState& sound = sprite->SoundState();
    const bool voices = gOptions.unitVoices != 0;
    const bool running = gGameRunState >= kGameRunRunning;
    // The first switch only decides whether the event counts; the second records it. Fire and
    // collapse events pass whatever the voice option or run state is.
    switch (code) {
    case kSoundEventSelect:
    case kSoundEventOrder:
    case kSoundEventReady:
    case kSoundEventSpellLoop:
    case kSoundEventBuildReply:
    case kSoundEventCannotBuild:
    case kSoundEventConversion:
        // With voices off these only record the code as a loop request, which stops the loop.
        if (!voices) {
            RecordLoopEvent(*sprite, on, code);
            return;
        }
        break;
    case kSoundEventDeathblow:
    case kSoundEventUnitAmbience:
        // These two are dropped outright, without touching the loop fields.
        if (!voices || !running) return;
        break;
    default:
        break;
    }
    // There is one flag for each sort of sound, so the same event sent three times before the next
    // update leaves a single request.
    switch (code) {
    case kSoundEventSelect:
        sound.selectPending = 1;
        break;
    case kSoundEventOrder:
        sound.orderPending = 1;
        break;
    case kSoundEventReady:
        sound.readyPending = 1;
        break;
    case kSoundEventFireStart:
        sound.fireStartPending = 1;
        break;
    case kSoundEventFireStop:
        sound.fireStopPending = 1;
        break;
    case kSoundEventCollapse:
        sound.collapsePending = 1;
        break;
    case kSoundEventSpellLoop:
        // A start waits for the next update, but a stop takes effect here, so the loop does not
        // run on until then.
        if (on == 1) {
            sound.spellLoopPending = 1;
        } else {
            StopSpellLoopAtOnce(sound);
        }
        break;
    case kSoundEventDeathblow:
        sound.deathblowPending = 1;
        break;
    case kSoundEventUnitAmbience:
        sound.ambiencePending = 1;
        break;
    case kSoundEventBuildReply:
        // A hero answers the build order of a conversion with its conversion shout.
        if (IsUnitHero(*sprite)) {
            sound.conversionPending = 1;
        } else {
            sound.buildReplyPending = 1;
        }
        break;
    case kSoundEventCannotBuild:
        sound.cannotBuildPending = 1;
        break;
    case kSoundEventConversion:
        sound.conversionPending = 1;
        break;
    default:
        RecordLoopEvent(*sprite, on, code);
        break;
    }
}

// A unit sprite is passed on even without an owner, and the unit update does its own test. Any
// other sprite with no owner makes no sound.
void UpdateSpriteSound(MapSprite& sprite) {
    const GameObject* owner = sprite.GetOwner();
    if (sprite.GetSpriteKind() == kSpriteKindUnit) {
        UpdateUnitSpriteSound(sprite);
    } else if (sprite.GetSpriteKind() == kSpriteKindBuilding && owner != nullptr &&
               owner->GetKind() == kObjectKindBuilding) {
        UpdateBuildingSpriteSound(sprite);
    } else if (owner != nullptr && owner->GetKind() == kObjectKindFeature) {
        UpdateFeatureSpriteSound(sprite);
    }
}

void UpdateUnitSpriteSound(MapSprite& sprite) {
    SpriteSoundState& sound = sprite.SoundState();
    // The check runs on every 11th call: the counter passes 10 when it reaches 11 and goes back to
    // 0. It stands before the sound test, so pickups do not depend on SceneSoundsLive.
    if (++sound.pickUpCounter > 10) {
        sound.pickUpCounter = 0;
        CheckHeroPickups(sprite);
    }
    if (!SceneSoundsLive() || SpriteUnit(sprite) == nullptr) return;
    if (sound.conversionPending) PlayUnitConversionSound(sprite);
    if (sound.buildReplyPending) PlayUnitBuildReply(sprite, false);
    if (sound.cannotBuildPending) PlayUnitBuildReply(sprite, true);
    if (sound.ambiencePending) PlayUnitAmbientSound(sprite);
    if (sound.deathblowPending) PlayUnitDeathblowSound(sprite);
    if (sound.selectPending) PlayUnitSelectSound(sprite);
    if (sound.orderPending) PlayUnitOrderSound(sprite);
    if (sound.readyPending) PlayUnitReadySound(sprite);
    if (sound.spellLoopPending) UpdateUnitSpellLoop(sprite);

    // A false result from the stop ends the update, so no loop is started or kept up in this call.
    if (sound.loopCode == -1 && !StopUnitLoopSound(sprite)) return;
    // A request with no active loop starts one, and a request with an active loop keeps it up.
    // Without a request neither is called.
    if (sound.loopRequested && !sound.loopActive) {
        StartUnitLoopSound(sprite);
    } else if (sound.loopRequested && sound.loopActive) {
        KeepUnitLoopSound(sprite);
    }
}

void CheckHeroPickups(MapSprite& sprite) {
    const Unit* unit = SpriteUnit(sprite);
    // Only a living hero of the local player picks things up; the search is made around the
    // sprite's tile, not the unit's own data.
    if (unit == nullptr || !unit->IsHero() || unit->GetOwner() != gLocalPlayer) return;
    if (unit->GetHitPoints() <= 0) return;
    PickUpNearbyItems(&sprite, sprite.GetTileColumn(), sprite.GetTileRow());
}

// Does nothing and never reads its argument, so it can be called with null.
void EmptySoundHook(Unit*) {}
