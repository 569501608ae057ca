// The unit sprite's keyframe schedules and their playback.

#include "map/UnitSprite.h"

#include "engine/core/GameClock.h"
#include "engine/core/Options.h"
#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "map/UnitSoundEvents.h"
#include "net/ObjectCreation.h"
#include "rules/GameDataTables.h"
#include "rules/UnitType.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int32_t kLastKeyframe = kKeyframeCapacity - 1;
constexpr int32_t kSinglePictureSteps = 16;
constexpr int32_t kSinglePictureEventFrame = 8;
constexpr int32_t kShortInterval = 40;
constexpr int32_t kIdleStepMs = 100;
constexpr int32_t kCastStepMs = 50;
constexpr int32_t kDeathFrameMs = 100;
constexpr int32_t kDeathTailMs = 50;
constexpr int32_t kDeathLingerMs = 30000;
constexpr int32_t kHurryStepMs = 50;
constexpr int32_t kSlopeSpeed = 8;
constexpr int32_t kSureFootedSlopeSpeed = 2;
constexpr int32_t kStepFogMargin = 4;
constexpr int32_t kTurnFogMargin = 3;
constexpr int32_t kSparkleViewMargin = 3;
constexpr int32_t kDeathRefileRows = 3;
constexpr uint8_t kHeroStepWeight = 2;
constexpr int kJoltCount = 40;
// Added to the running position of a step, not to each move, so the sprite shakes by a pixel
// without drifting down.
constexpr int16_t kJoltOffsets[kJoltCount] = {0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0,
                                              1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0};

// In C++ -1 % 8 is -1, so 8 is added and the remainder taken again: -1 becomes 7 and 8 becomes 0.
int32_t Wrap8(int32_t facing) { return ((facing % 8) + 8) % 8; }

// The facing of a step from (x, y) toward (tx, ty).
int32_t FacingToward(int32_t x, int32_t y, int32_t tx, int32_t ty) {
    // Facings run clockwise from 0 at the top, so odd ones are diagonal: from (5, 5) to (6, 4) is
    // 1. Two equal tiles give 4.
    if (tx < x) return ty < y ? 7 : (ty > y ? 5 : 6);
    if (tx > x) return ty < y ? 1 : (ty > y ? 3 : 2);
    return ty < y ? 0 : 4;
}

bool IsAlive(const Unit* unit) {
    return unit == nullptr || (unit->GetState() != kObjectStateDead && unit->GetHitPoints() > 0);
}

}  // namespace

// Called by each Start and idle method before it rewrites the keyframes. Action and frame keep
// their values, and BeginSchedule puts the sprite back on the active list.
void UnitSprite::StopPlaying() {
    playing = 0;
    if (gScene != nullptr) gScene->RemoveFromActiveList(this);
}

void UnitSprite::UpdateHitBox() {
    SetHitBoxFromFrame(IsSinglePicture() ? kUnitActionStand : action);
}

// Starting at -1 lets the Animate call below apply keyframe 0 at once. If last is 0, that same
// call can also end the schedule and ask the unit what follows before this method returns.
void UnitSprite::BeginSchedule(int32_t last) {
    lastStep = std::clamp(last, 0, kLastKeyframe);
    currentStep = -1;
    eventFired = 0;
    playing = 1;
    if (gScene != nullptr) gScene->AddToActiveList(this);
    (void)Animate(gGameTimeMs);
}

// Applies the due keyframes, fires the action's event once and, after the last keyframe, asks the
// unit what follows. Returns false only when the unit is dead and either hidden or at the end of
// its schedule.
bool UnitSprite::Animate(int32_t now) {
    if (flashEffect != -1 && now >= flashEnd) {
        flashEffect = -1;
        Invalidate();
    }
    Unit* unit = OwnerUnit();
    // A hidden unit's schedule is left where it is; keyframes that fall due meanwhile are applied
    // together once it shows again.
    if (unit != nullptr && unit->IsHidden()) return unit->GetState() != kObjectStateDead;
    if (playing == 0) {
        if (action == kUnitActionStand && idleLoop != 0 && idleFrames > 0 && now >= nextIdleFrameTime) {
            frame = (frame + 1) % idleFrames;
            nextIdleFrameTime = now + IdleFrameDelay();
            Invalidate();
        }
        if (sparkleCount > 0) {
            AgeSparkles();
            Invalidate();
        }
        return true;
    }

    int32_t c = -1;
    int32_t sumX = 0;
    int32_t sumY = 0;
    // A late call catches up: the offsets of all due keyframes add up, while only the last one
    // gives facing and frame. With dx 2, 3 and 2 due, sumX is 7. The scan stops at the first
    // keyframe not yet due, even if later ones have earlier times; the death schedule relies on
    // this.
    for (int32_t i = currentStep + 1; i <= lastStep && i < kKeyframeCapacity && keyframes[i].time <= now; ++i) {
        sumX += keyframes[i].dx;
        sumY += keyframes[i].dy;
        c = i;
    }
    if (c < 0) return true;

    const AniAction* record = gSprites != nullptr ? gSprites->GetAction(spriteIndex, static_cast<int16_t>(action)) : nullptr;
    // frameTimeMs is used here as a keyframe index, not as a time; 0 means the action has no
    // event.
    const int32_t eventFrame = IsSinglePicture() ? kSinglePictureEventFrame : (record != nullptr ? record->frameTimeMs : 0);
    // The comparison is >= because a late call may pass over the event frame; eventFired keeps it
    // to one firing per schedule.
    if (eventFrame != 0 && c > 0 && eventFired == 0 && c >= eventFrame) {
        eventFired = 1;
        if (owner != nullptr) owner->DoAction(action);
        // DoAction may have moved the sprite. The sums above belong to its old place, so this call
        // does not apply them.
        if (relocated != 0) {
            relocated = 0;
            return true;
        }
    }

    if (sparklesOn != 0) {
        if (action == kUnitActionWalk && gMap != nullptr) {
            // Walking sparkles are added only within the view plus 3 tiles on each side; outside
            // it the existing ones are cleared at once.
            const int32_t left = gMap->ViewOriginX(0) - kSparkleViewMargin;
            const int32_t top = gMap->ViewOriginY(0) - kSparkleViewMargin;
            const int32_t right = gMap->ViewOriginX(0) + gMap->ViewWidthInPixels() / kTileWidth + kSparkleViewMargin;
            const int32_t bottom = gMap->ViewOriginY(0) + gMap->ViewHeightInPixels() / kTileHeight + kSparkleViewMargin;
            if (tileX >= left && tileX <= right && tileY >= top && tileY <= bottom) {
                AddSparkle();
            } else {
                sparkleCount = 0;
                for (uint8_t& life : sparkleLife) life = 0;
            }
        } else {
            AgeSparkles();
        }
    }
    Invalidate();

    // The reached keyframes are applied before the unit is asked what comes next, so a step
    // always ends on its tile's centre and the next one starts from there.
    const Keyframe& key = keyframes[c];
    currentStep = c;
    if (key.facing != facing) {
        facing = key.facing;
        MarkFog(tileX, tileY, kTurnFogMargin);
    }
    frame = key.frame;
    actionOverride = key.action;
    // From the middle of the schedule the dying sprite is moved once to a tile three rows up; with
    // lastStep 11 that is at keyframe 5. An event that has already fired rules this out.
    if (action == kUnitActionDie && currentStep >= lastStep / 2 && eventFired == 0) {
        eventFired = 1;
        SetTile(tileX, tileY - kDeathRefileRows);
    }
    pixelX = static_cast<int16_t>(pixelX + sumX);
    pixelY = static_cast<int16_t>(pixelY + sumY);
    UpdateBounds();
    UpdateHitBox();
    Invalidate();
    if (sumX != 0 || sumY != 0) MoveChildren(0, 0, sumX, sumY);

    if (c < lastStep) return true;
    // A cast whose picture has no frame for the cast event (or too few frames to reach it) still
    // casts once as it ends; otherwise the order never finishes and starts the animation again.
    if (action == kUnitActionCast && eventFired == 0) {
        eventFired = 1;
        if (owner != nullptr) owner->DoAction(action);
        if (relocated != 0) {
            relocated = 0;
            return true;
        }
    }
    const int32_t finished = action;
    // A true answer means nothing follows, so a living sprite goes back to standing. A false one
    // leaves action and schedule as they are after the call.
    const bool stand = unit == nullptr || unit->OnStepFinished(finished);
    if (unit != nullptr && unit->GetState() == kObjectStateDead) return false;
    if (stand && IsAlive(unit)) {
        actionOverride = kKeyframeOwnAction;
        action = kUnitActionStand;
        frame = 0;
        StopPlaying();
        if (idleLoop != 0) nextIdleFrameTime = now + IdleFrameDelay();
    }
    return true;
}

// Turns the shorter way round, with 2 * steps - 1 keyframes. Frame 1 of a facing serves as the
// picture between it and the next one clockwise, so both directions share pictures: 1 to 3 gives
// (1, frame 1), (2, 0), (2, 1), and 3 to 1 gives (2, 1), (2, 0), (1, 1).
int32_t UnitSprite::FillTurn(int32_t first, int32_t from, int32_t to, int32_t startTime, int32_t interval) {
    int32_t steps = Wrap8(to - from);
    if (steps == 0) return 0;
    // Opposite facings turn counter-clockwise when the new number is 4 above the old one.
    const bool clockwise = steps < 4 || (steps == 4 && to < from);
    if (!clockwise) steps = 8 - steps;
    int32_t n = 0;
    auto add = [&](int32_t f, int16_t frameNumber) {
        if (first + n > kLastKeyframe) return;
        Keyframe& key = keyframes[first + n];
        key = Keyframe{};
        key.time = startTime + interval * n;
        key.facing = static_cast<int16_t>(Wrap8(f));
        key.frame = frameNumber;
        key.action = static_cast<uint8_t>(kUnitActionStand);
        ++n;
    };
    if (clockwise) {
        add(from, 1);
        for (int32_t k = 1; k < steps; ++k) {
            add(from + k, 0);
            add(from + k, 1);
        }
    } else {
        for (int32_t k = 1; k <= steps; ++k) {
            add(from - k, 1);
            if (k < steps) add(from - k, 0);
        }
    }
    return n;
}

// Builds an optional turn followed by count + 1 walking keyframes. The sprite belongs to the new
// tile from the start, while its pixels travel there over the schedule.
void UnitSprite::StartWalkStep(int32_t tx, int32_t ty, int32_t speed) {
    Unit* unit = OwnerUnit();
    if (unit != nullptr && unit->GetHitPoints() <= 0) return;
    const int32_t oldFacing = facing;
    eventFired = 0;
    StopPlaying();
    const UnitType* type = TypeRecord();
    if (footprintSize < 0) {
        footprintSize = type != nullptr ? std::max(type->footprintWidth, type->footprintHeight) : 1;
        walkDistanceStraight = type != nullptr ? type->walkFactor[0] : 0;
        walkFramesStraight = type != nullptr ? type->walkFactor[1] : 0;
        walkDistanceDiagonal = type != nullptr ? type->otherWalkFactor[0] : 0;
        walkFramesDiagonal = type != nullptr ? type->otherWalkFactor[1] : 0;
    }

    const int32_t newFacing = FacingToward(tileX, tileY, tx, ty);
    // Runs while tileX and tileY still hold the old tile, since the call takes both ends of the
    // step.
    if (gPathGrid != nullptr && unit != nullptr) {
        (void)gPathGrid->CheckAreaEntered(unit->GetOwner(), tx, ty, this, tileX, tileY, 0);
    }
    if (newFacing != oldFacing) MarkFog(tileX, tileY, kTurnFogMargin);

    const bool wasWalking = action == kUnitActionWalk;
    action = kUnitActionWalk;
    const bool single = IsSinglePicture();
    int32_t frames = FrameCountOf(kUnitActionWalk);
    // A walk without pictures still takes the steps of a single-picture type.
    if (frames <= 0) frames = kSinglePictureSteps;
    targetTileX = static_cast<int16_t>(tx);
    targetTileY = static_cast<int16_t>(ty);
    int32_t destX = 0;
    int32_t destY = 0;
    Map::TileToPixelCenter(tx, ty, &destX, &destY);

    const bool diagonal = (newFacing & 1) != 0;
    const int32_t distance = diagonal ? walkDistanceDiagonal : walkDistanceStraight;
    const int32_t divisor = diagonal ? walkFramesDiagonal : walkFramesStraight;
    // Eight pictures with a distance of 3 and a divisor of 2 give 12 keyframes. A distance or
    // divisor of 0 or less gives 0, and the step becomes one jump to the destination.
    int32_t count = divisor > 0 && distance > 0 ? frames * distance / divisor : 0;

    if (unit != nullptr && IsObjectLocallyControlled(unit)) speed = unit->GetStepSpeed();
    bool uphill = false;
    bool downhill = false;
    const uint32_t abilities = unit != nullptr ? unit->GetAbilityMask() : 0;
    // Climbing costs 8 speed, or 2 for a sure-footed unit, and descending adds 8: speed 12 becomes
    // 4, 10 or 20. Airborne units and those with kAbilityNoSlope skip this.
    if ((abilities & (kAbilityNoSlope | kAbilityAirborne)) == 0 && gMap != nullptr) {
        const int32_t here = gMap->TerrainHeightAt(tileX, tileY);
        const int32_t there = gMap->TerrainHeightAt(tx, ty);
        if (there > here) {
            speed -= (abilities & kAbilitySureFooted) != 0 ? kSureFootedSlopeSpeed : kSlopeSpeed;
            uphill = true;
        } else if (there < here) {
            speed += kSlopeSpeed;
            downhill = true;
        }
    }
    // speed indexes kStepTimeBySpeed, and the slope can push it out of range: 5 uphill is -3 and
    // becomes 0.
    speed = std::clamp(speed, 0, kMaxWalkSpeed);

    // A continued walk takes the picture after the last one shown, so the legs do not jump between
    // tiles. A fresh one takes the next table entry, wrapped to the frame count: entry 10 with 8
    // frames starts at 2.
    const int32_t start = wasWalking ? (frame + 1) % frames : kWalkStartFrames[gStartFrameCursor] % frames;
    if (!wasWalking) gStartFrameCursor = static_cast<int16_t>((gStartFrameCursor + 1) % kWalkStartFrameCount);

    const int32_t now = gGameTimeMs;
    const uint16_t flags = AnimationFlags();
    const bool turnFlag = (flags & (wasWalking ? kSpriteFlagTurnBetweenSteps : kSpriteFlagTurnBeforeFirstStep)) != 0;
    // The schedule holds 45 keyframes: a longer step is cut to fit, and a turn that would not
    // fit beside it is left out.
    count = std::min(count, kLastKeyframe);
    // The step time is shared by the walking keyframes alone, so a turn makes the step longer: 600
    // ms over 12 keyframes is 50 ms each, and 3 turning keyframes add 150 ms.
    int32_t interval = count > 0 ? kStepTimeBySpeed[speed] / count : kShortInterval;
    int32_t turning = 0;
    if (newFacing != oldFacing && turnFlag) {
        turning = FillTurn(0, oldFacing, newFacing, now, interval);
        // Setting turning to 0 is enough: the walking keyframes then start at index 0 and
        // overwrite the turn.
        if (turning + count > kLastKeyframe) turning = 0;
    }

    int32_t weightsTotal = 0;
    const uint8_t* weights = type != nullptr ? type->walkSteps : nullptr;
    const bool heroWeights = IsPlayerMadeHero() || weights == nullptr;
    auto weightOf = [&](int32_t i) -> int32_t {
        const int32_t f = (start + i) % frames;
        return heroWeights ? kHeroStepWeight : weights[f % kWalkStepCount];
    };
    for (int32_t i = 0; i < count; ++i) weightsTotal += weightOf(i);
    const int32_t startX = pixelX;
    const int32_t startY = pixelY;
    const bool jolt = (jolting != 0 || uphill) && !downhill;
    int32_t prevX = 0;
    int32_t prevY = 0;
    int32_t running = 0;
    for (int32_t i = 0; i <= count; ++i) {
        // The keyframe at i == count uses the full distance, so the step ends exactly on the
        // target whatever the weights.
        int32_t cumX = destX - startX;
        int32_t cumY = destY - startY;
        if (i < count) {
            // Each weight belongs to the picture shown, so the ground covered follows the drawn
            // stride. With weights 1, 3, 2, 2 and 40 pixels to go, the sprite stands at 5, 20, 30
            // and 40.
            running += weightOf(i);
            // Without weights the step is shared out evenly.
            const int32_t w = weightsTotal > 0 ? running : i + 1;
            const int32_t total = weightsTotal > 0 ? weightsTotal : count;
            cumX = (destX - startX) * w / total;
            cumY = (destY - startY) * w / total;
            // Left out of the last two keyframes, so the shaking cannot shift where the step ends.
            if (jolt && i < count - 1) cumY += kJoltOffsets[i % kJoltCount];
        }
        Keyframe& key = keyframes[turning + i];
        key = Keyframe{};
        key.time = now + interval * (turning + i);
        // Moves are differences between rounded positions, so rounding does not add up: 10 pixels
        // in 4 even steps go 2, 3, 2, 3.
        key.dx = static_cast<int16_t>(cumX - prevX);
        key.dy = static_cast<int16_t>(cumY - prevY);
        key.facing = static_cast<int16_t>(newFacing);
        key.frame = static_cast<int16_t>(single ? 0 : (start + i) % frames);
        key.action = single ? static_cast<uint8_t>(kUnitActionStand) : kKeyframeOwnAction;
        prevX = cumX;
        prevY = cumY;
    }
    lastStep = turning + count;

    const int32_t oldTileX = tileX;
    const int32_t oldTileY = tileY;
    // RemoveFromRow and ClearFootprint come before the tile changes and InsertInRow after it, so
    // each works with the tile it concerns.
    if (gScene != nullptr) gScene->RemoveFromRow(this);
    if (unit != nullptr) unit->ClearFootprint();
    tileX = static_cast<int16_t>(tx);
    tileY = static_cast<int16_t>(ty);
    MarkFog(tileX, tileY, kStepFogMargin);
    if (gScene != nullptr) gScene->InsertInRow(this);
    // Follows the tile change because Animate runs inside it and reads the tile for fog and
    // sparkles.
    BeginSchedule(lastStep);
    MoveChildren(tileX - oldTileX, tileY - oldTileY, 0, 0);
    if (unit != nullptr && (abilities & kAbilityTransport) != 0 && gObjects != nullptr) {
        // The count is limited to the transport's capacity before it indexes the passenger list.
        // Passengers get only the tile here; one that cannot be found or has no sprite is skipped.
        const int16_t carried = std::clamp<int16_t>(unit->CarriedCount(), 0, kTransportCapacity);
        for (int16_t i = 0; i < carried; ++i) {
            GameObject* passenger = gObjects->FindById(unit->Passengers()[i], unit->GetOwner());
            if (passenger != nullptr && passenger->GetSprite() != nullptr) passenger->GetSprite()->SetTile(tx, ty);
        }
    }
}

void UnitSprite::StartAttackAnimation(int32_t attackFacing, int32_t rate) {
    Unit* unit = OwnerUnit();
    if (unit != nullptr && unit->GetHitPoints() <= 0) return;
    if (unit != nullptr && unit->Special().invisible != 0) unit->SetInvisible(false, 0);
    StopPlaying();
    eventFired = 0;
    action = kUnitActionFight;
    if (unit != nullptr && IsPlayerMadeHero() && unit->Stats().attack.range > 1) {
        // Player-made heroes fight at range with their casting pictures.
        action = kUnitActionCast;
        unit->Cast().spell = -1;
    }
    const bool single = IsSinglePicture();
    int32_t frames = FrameCountOf(action);
    if (single && frames <= 0) frames = kSinglePictureSteps;
    if (frames <= 0) return;
    frames = std::min(frames, kLastKeyframe);
    if (rate < 0) rate = unit != nullptr ? unit->GetCurrentSpeed() : 0;
    rate = std::clamp(rate, 0, kAttackRateEntries - 1);
    const int32_t interval = kAttackTimeByRate[rate] / frames;
    const int32_t f = attackFacing < 0 ? facing : Wrap8(attackFacing);
    const int32_t now = gGameTimeMs;
    int32_t time = now;
    // There is one keyframe more than there are frames: the last returns to frame 0 and ends the
    // blow. Single-picture types show frame 0 of the stand action throughout.
    for (int32_t i = 0; i <= frames; ++i) {
        if (i > 0) time += interval;
        Keyframe& key = keyframes[i];
        key = Keyframe{};
        key.time = time;
        key.facing = static_cast<int16_t>(f);
        key.frame = static_cast<int16_t>(single || i == frames ? 0 : i);
        key.action = single ? static_cast<uint8_t>(kUnitActionStand) : kKeyframeOwnAction;
    }
    BeginSchedule(frames);
}

void UnitSprite::StartDeathAnimation(int32_t deathFacing) {
    PostUnitSoundEvent(this, 0, -1);
    Unit* unit = OwnerUnit();
    if (deathFacing >= 0) facing = Wrap8(deathFacing);
    if (unit != nullptr && unit->Special().invisible != 0) unit->SetInvisible(false, 0);
    const int16_t statsType = unit != nullptr ? unit->Stats().typeIndex : typeIndex;
    if (statsType >= 0 && statsType < kUnitTypeSlots && gUnitTypes[statsType].deathSound > 0 && gScene != nullptr) {
        gScene->PlayDeathSound(gUnitTypes[statsType].deathSound, tileX, tileY);
    }
    StopPlaying();
    eventFired = 0;
    action = kUnitActionDie;
    // Room for the frames, the lingering last frame and the one that ends the schedule.
    const int32_t frames = std::clamp(FrameCountOf(kUnitActionDie), 0, kLastKeyframe - 1);
    const int32_t f = (AnimationFlags() & kSpriteFlagDeathOneFacing) != 0 ? 0 : facing;
    const int16_t lastFrame = static_cast<int16_t>(std::max(frames - 1, 0));
    const int32_t now = gGameTimeMs;
    for (int32_t i = 0; i < kKeyframeCapacity; ++i) {
        Keyframe& key = keyframes[i];
        key = Keyframe{};
        key.facing = static_cast<int16_t>(f);
        key.action = kKeyframeOwnAction;
        if (i <= frames) {
            key.time = now + kDeathFrameMs * i;
            key.frame = i < frames ? static_cast<int16_t>(i) : lastFrame;
        } else {
            key.time = now + kDeathTailMs * i;
            key.frame = lastFrame;
        }
    }
    // With 10 frames, the pictures run from 0 to 900 ms and keyframe 10 repeats the last one at
    // 31000 ms, so the body keeps that picture until then. Keyframe 11 has the earlier time 550
    // but waits behind it, and both are applied in the one call that ends the schedule.
    keyframes[frames].time += kDeathLingerMs;
    BeginSchedule(frames + 1);
}

bool UnitSprite::PlayRandomIdle() {
    if (action != kUnitActionStand || playing != 0 || gOptions.spriteEffects != 1) return false;
    // Idle acts depend on what this machine's view shows, so they draw from a generator of their own.
    static uint32_t idleSeed = 0x1234567u;
    idleSeed = idleSeed * 1103515245u + 12345u;
    // Takes the upper bits, as the low bits of such a generator repeat after short runs. r is
    // 1-100, so a chance of 0 never matches.
    const int32_t r = static_cast<int32_t>((idleSeed >> 16) % 100) + 1;
    const uint16_t flags = AnimationFlags();
    const UnitType* type = TypeRecord();
    const int32_t chance = (flags & kSpriteFlagIdleChance) != 0 && type != nullptr ? type->idleChance : 0;
    // With a chance of 10, r 1-10 plays the idle act, 11-12 and 13-14 turn one facing
    // counter-clockwise or clockwise, 15 and 16 turn two, and the rest do nothing. The turns need
    // kSpriteFlagMoreIdleActions.
    if (r <= chance) {
        PlayIdleAct();
    } else if ((flags & kSpriteFlagMoreIdleActions) != 0) {
        if (r <= chance + 2) {
            IdleTurn(-1);
        } else if (r <= chance + 4) {
            IdleTurn(1);
        } else if (r <= chance + 5) {
            IdleTurnTwice(-1);
        } else if (r <= chance + 6) {
            IdleTurnTwice(1);
        }
    }
    Invalidate();
    return playing != 0;
}

void UnitSprite::PlayIdleAct() {
    Unit* unit = OwnerUnit();
    if ((unit != nullptr && unit->GetHitPoints() <= 0) || gOptions.spriteEffects != 1) return;
    const UnitType* type = TypeRecord();
    if (type != nullptr && type->idleVoiceFlag != 0) {
        static uint32_t voiceSeed = 0x2545F49u;
        voiceSeed = voiceSeed * 1103515245u + 12345u;
        if ((voiceSeed >> 16) % 10 == 0 && visible != 0) PostUnitSoundEvent(this, 1, 12);
    }
    // Without pictures this is 0, and the schedule is a single keyframe that is due at once in
    // BeginSchedule.
    const int32_t frames = std::clamp(FrameCountOf(kUnitActionIdleAct), 0, kLastKeyframe);
    StopPlaying();
    action = kUnitActionIdleAct;
    const int32_t now = gGameTimeMs;
    for (int32_t i = 0; i <= frames; ++i) {
        Keyframe& key = keyframes[i];
        key = Keyframe{};
        key.time = now + kIdleStepMs * i;
        key.facing = static_cast<int16_t>(facing);
        key.frame = static_cast<int16_t>(i == frames ? 0 : i);
    }
    BeginSchedule(frames);
}

// Turns through frame 1 of the stand pictures, the same in-between picture FillTurn uses:
// clockwise it belongs to the old facing, counter-clockwise to the new. Without walk pictures, 2
// to 3 gives (2, frame 1), (3, 0), (3, 0); the repeat holds the pose for another 100 ms.
void UnitSprite::IdleTurn(int32_t direction) {
    const int32_t g = Wrap8(facing + (direction < 0 ? -1 : 1));
    const bool clockwise = direction > 0;
    const bool walkPictures = (AnimationFlags() & kSpriteFlagTimedTurning) != 0;
    StopPlaying();
    action = kUnitActionStand;
    const int32_t now = gGameTimeMs;
    struct Step {
        int32_t facing;
        int16_t frame;
        uint8_t action;
    };
    Step steps[5];
    int32_t n = 0;
    const uint8_t stand = static_cast<uint8_t>(kUnitActionStand);
    const uint8_t walk = static_cast<uint8_t>(kUnitActionWalk);
    if (walkPictures) steps[n++] = {facing, 1, walk};
    steps[n++] = {clockwise ? facing : g, 1, stand};
    if (walkPictures) steps[n++] = {g, 1, walk};
    steps[n++] = {g, 0, stand};
    steps[n++] = {g, 0, stand};
    for (int32_t i = 0; i < n; ++i) {
        Keyframe& key = keyframes[i];
        key = Keyframe{};
        key.time = now + kIdleStepMs * i;
        key.facing = static_cast<int16_t>(steps[i].facing);
        key.frame = steps[i].frame;
        key.action = steps[i].action;
    }
    BeginSchedule(n - 1);
}

// Joins two turns in one schedule without standing still at the facing in between. From 7
// clockwise without walk pictures it gives (7, frame 1), (0, 1), (1, 0), (1, 0) and ends after 300
// ms.
void UnitSprite::IdleTurnTwice(int32_t direction) {
    const int32_t step = direction < 0 ? -1 : 1;
    const bool clockwise = direction > 0;
    const int32_t g1 = Wrap8(facing + step);
    const int32_t g2 = Wrap8(facing + 2 * step);
    const bool walkPictures = (AnimationFlags() & kSpriteFlagTimedTurning) != 0;
    StopPlaying();
    action = kUnitActionStand;
    struct Step {
        int32_t facing;
        int16_t frame;
        uint8_t action;
    };
    Step steps[7];
    int32_t n = 0;
    const uint8_t stand = static_cast<uint8_t>(kUnitActionStand);
    const uint8_t walk = static_cast<uint8_t>(kUnitActionWalk);
    if (walkPictures) {
        steps[n++] = {facing, 1, walk};
        steps[n++] = {clockwise ? facing : g1, 1, stand};
        steps[n++] = {g1, 1, walk};
        steps[n++] = {clockwise ? g1 : g2, 1, stand};
        steps[n++] = {g2, 1, walk};
        steps[n++] = {g2, 0, stand};
        steps[n++] = {g2, 0, stand};
    } else {
        steps[n++] = {clockwise ? facing : g1, 1, stand};
        steps[n++] = {clockwise ? g1 : g2, 1, stand};
        steps[n++] = {g2, 0, stand};
        steps[n++] = {g2, 0, stand};
    }
    const int32_t now = gGameTimeMs;
    for (int32_t i = 0; i < n; ++i) {
        Keyframe& key = keyframes[i];
        key = Keyframe{};
        key.time = now + kIdleStepMs * i;
        key.facing = static_cast<int16_t>(steps[i].facing);
        key.frame = steps[i].frame;
        key.action = steps[i].action;
    }
    BeginSchedule(n - 1);
}

void UnitSprite::StartSpecialAnimation() {
    Unit* unit = OwnerUnit();
    if (unit != nullptr && unit->GetHitPoints() <= 0) return;
    if (unit != nullptr && unit->Special().invisible != 0) unit->SetInvisible(false, 0);
    StopPlaying();
    action = kUnitActionSpecial;
    const int32_t frames = std::clamp(FrameCountOf(kUnitActionSpecial), 0, kLastKeyframe);
    const int32_t now = gGameTimeMs;
    for (int32_t i = 0; i <= frames; ++i) {
        Keyframe& key = keyframes[i];
        key = Keyframe{};
        key.time = now + kIdleStepMs * i;
        key.facing = 0;
        key.frame = static_cast<int16_t>(i == frames ? 0 : i);
        // The animation ends standing, facing south.
        if (i >= frames - 1) {
            // Takes over the last two keyframes: with 8 frames, pictures 0-6 are shown and
            // keyframes 7 and 8 stand, so picture 7 is not drawn.
            key.facing = 4;
            key.frame = 0;
            key.action = static_cast<uint8_t>(kUnitActionStand);
        }
    }
    BeginSchedule(frames);
}

// Only schedules the pictures: the spell goes off through DoAction in Animate, at the event frame
// or, failing that, at the last keyframe. Twelve pictures take 600 ms.
void UnitSprite::StartCastAnimation(int32_t castFacing) {
    Unit* unit = OwnerUnit();
    if (unit != nullptr && unit->GetHitPoints() <= 0) return;
    if (unit != nullptr && unit->Special().invisible != 0) unit->SetInvisible(false, 0);
    StopPlaying();
    action = kUnitActionCast;
    const int32_t frames = std::clamp(FrameCountOf(kUnitActionCast), 0, kLastKeyframe);
    const int32_t f = castFacing < 0 ? facing : Wrap8(castFacing);
    const int32_t now = gGameTimeMs;
    for (int32_t i = 0; i <= frames; ++i) {
        Keyframe& key = keyframes[i];
        key = Keyframe{};
        key.time = now + kCastStepMs * i;
        key.facing = static_cast<int16_t>(f);
        key.frame = static_cast<int16_t>(i == frames ? 0 : i);
    }
    BeginSchedule(frames);
}

void UnitSprite::HurrySchedule() {
    const int32_t now = gGameTimeMs;
    // Times count from the first keyframe of the schedule, not from the current one: if keyframe 6
    // is next, it falls due in 300 ms. The long wait at the end of a death schedule goes as well.
    for (int32_t i = 0; i < kKeyframeCapacity; ++i) keyframes[i].time = now + kHurryStepMs * i;
}
