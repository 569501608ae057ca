// What a building does over time: its site grows while a worker is inside and decays without
// one, the host finishes it, a paid repair and healing restore hit points, a razed building grows
// back, a doomed one leaves at its time, and a keep converts the buildings around it.

#include "world/Building.h"

#include "audio/MusicManager.h"
#include "audio/SoundSystem.h"
#include "audio/SoundTypes.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/GameText.h"
#include "engine/core/Options.h"
#include "map/BuildingSprite.h"
#include "map/MapSprite.h"
#include "map/ParticleSprite.h"
#include "map/Scene.h"
#include "map/UnitSoundEvents.h"
#include "map/WorldEffects.h"
#include "net/BuildingTimerMessage.h"
#include "net/BuildingWorkMessage.h"
#include "net/ConversionNoticeMessage.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/ObjectRemoval.h"
#include "rules/Side.h"
#include "scenario/GameStatistics.h"
#include "scenario/GameWorldState.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Quest.h"
#include "world/Unit.h"
#include "world/UnitHoldTable.h"

#include <algorithm>

namespace {

// Advances a building's timed work from game time, with Update as the step that drives it.
// StartSite or ResumeWork sets a start and an end, StepConstruction turns the time between them
// into percent, hit points and pictures, and FinishWork closes the site. Repair and conversion
// follow the same pattern with their own start and end fields, and Update steps them after
// construction, production, regrowth and removal. Changes that all machines must share go out as
// messages or are made by the host alone, while sounds, minimap flashes and message boxes are kept
// to the local owner.
constexpr int32_t kBuildSoundId = 8;
constexpr int32_t kBuildSoundPriority = 100;
// StepConstruction plays the sound once while the percent is from 90 to 94. An update that jumps
// from 89 to 95 passes the window, and no sound is heard.
constexpr int16_t kBuildSoundFrom = 90;
constexpr int16_t kBuildSoundTo = 94;
constexpr int16_t kSecondFramePercent = 34;
constexpr int16_t kThirdFramePercent = 67;
// One hit point goes per interval, so an abandoned site loses about four a second.
constexpr int32_t kDecayIntervalMs = 250;
constexpr int32_t kSiteFadeLevel = 15;
constexpr int32_t kSiteFadeStep = -1;
constexpr int16_t kWorkerBackSound = 13;
constexpr int kMusicBuildingFinished = 12;
constexpr int16_t kQuestGoalBuilding = 3;
constexpr int32_t kHumanConversionMs = 150000;
constexpr int32_t kComputerConversionMs = 120000;
constexpr int32_t kNoConversionText = 65;
constexpr int32_t kConversionSoundGapMs = 1000;
constexpr uint32_t kBashCode = MakeFourCharCode("BASH");
constexpr int32_t kRegrowSecondFrameMs = 40000;
constexpr int32_t kRegrowFirstFrameMs = 80000;
constexpr int32_t kRemovalParticles = 20;
constexpr int32_t kRemovalColours = 62;
constexpr int32_t kRemovalCurve = 1;
constexpr int32_t kRemovalSize = 1;
constexpr int32_t kNoSerial = -1;

uint32_t gLastConversionSoundMs = 0;
GAME_STATE(gLastConversionSoundMs);
// Kept apart from the time stamp so that the first sound plays whatever the clock reads.
bool gConversionSoundPlayed = false;
GAME_STATE(gConversionSoundPlayed);

bool IsLocalOwner(int16_t owner) { return owner == gLocalPlayer; }

// Test worlds give buildings plain sprites of the building kind; only a building sprite has pictures
// to change.
BuildingSprite* SpriteOf(MapSprite* sprite) { return dynamic_cast<BuildingSprite*>(sprite); }

// Percent of a span, done in 64 bits: game times reach far past what a product with 100 holds.
int32_t PercentOf(int32_t elapsed, int32_t span) {
    // An empty or negative span counts as finished, which also avoids a division by zero. The
    // result is not limited to 0 to 100, so callers clamp it themselves.
    if (span <= 0) return 100;
    // In 32 bits the product would overflow once elapsed passed 21,474,836 ms, about six hours.
    return static_cast<int32_t>(int64_t{elapsed} * 100 / span);
}

// Each fire goes out when the hit points climb past its threshold: slot 2 at a quarter, 1 at
// half, 0 at three quarters of the maximum.
void PutOutFires(Building& building, int32_t old, int32_t amount) {
    BuildingSprite* sprite = SpriteOf(building.GetSprite());
    if (sprite == nullptr) return;
    const int32_t most = building.Stats().maxHitPoints;
    const int32_t thresholds[kBuildingFireSlots] = {3 * most / 4, most / 2, most / 4};
    for (int32_t slot = 0; slot < kBuildingFireSlots; ++slot) {
        // The old value may equal the threshold but the new one must exceed it, so no crossing is
        // missed or counted twice. With a maximum of 200, going from 90 to 110 passes 100 and
        // clears slot 1 alone. Going from 90 to exactly 100 clears nothing; the next gain does. An
        // amount of zero or less clears no fire.
        if (old <= thresholds[slot] && thresholds[slot] < old + amount) sprite->RemoveEffectSprite(slot);
    }
}

void PlayBuildSound() {
    if (gSoundSystem == nullptr) return;
    const int32_t voice = gSoundSystem->AllocateVoice(kBuildSoundId, kBuildSoundPriority);
    // A negative voice means none was granted, and the sound is dropped.
    if (voice < 0) return;
    (void)gSoundSystem->SetVoiceVolume(voice, gOptions.soundVolume);
    (void)gSoundSystem->PlayVoice(voice, 0, 1);
}

}  // namespace

// The site begins with one hit point and nobody counted inside. If builder is null, the site
// starts to decay at the next update, because mDecayTime is already due.
void Building::StartSite(Unit* builder, int32_t now, int32_t buildTimeMs) {
    mWorkPending = 1;
    mCrew = 0;
    mWorkPercent = 0;
    mFinishSoundPlayed = 0;
    mStats.hitPoints = 1;
    mWorker = builder;
    mWorkStart = now;
    // At least 1 ms keeps the span positive for the percent calculation.
    mWorkEnd = now + std::max(buildTimeMs, 1);
    mDecayTime = now;
}

// Rebuilds the time span from what is left, so that the percent continues where it stood. With now
// 100000, 15000 left and a total of 60000, the end is 115000 and the start 55000, which makes 75
// percent. Remaining time is held between 0 and the total, so the start cannot lie after now.
void Building::ResumeWork(Unit* worker, int32_t now, int32_t remainingMs, int32_t totalMs) {
    const int32_t total = std::max(totalMs, 1);
    mWorkPending = 1;
    mWorker = worker;
    mWorkEnd = now + std::clamp(remainingMs, 0, total);
    mWorkStart = mWorkEnd - total;
}

void Building::StopWork(int32_t now) {
    Unit* worker = mWorker;
    // Cleared before the worker leaves, so anything reached from LeaveContainer already finds the
    // site without a worker.
    mWorker = nullptr;
    if (worker != nullptr) worker->LeaveContainer(-1, -1);
    // The first hit point is lost after a full interval and not at once.
    mDecayTime = now + kDecayIntervalMs;
}

// Ends the worker's build or repair order and announces the release to all. It does not clear
// mWorker or move the worker itself. Without pending work or a worker it does nothing.
void Building::ReleaseWorker() {
    if (mWorkPending == 0 || mWorker == nullptr) return;
    OrderNode* head = mWorker->Orders().Head();
    if (head != nullptr && head->kind == kOrderBuildOrRepair) {
        (void)mWorker->FinishOrder(head);
        mWorker->Orders().Remove(head);
    }
    const int32_t now = gGameTimeMs;
    BuildingWorkRecord record;
    record.buildingId = mId;
    record.hitPoints = mStats.hitPoints;
    record.spriteFrame = static_cast<int16_t>(mSprite != nullptr ? mSprite->frame : 0);
    // Remaining and total time are sent as durations, the same form that ResumeWork takes, and not
    // as points on the sender's game clock.
    record.remainingMs = std::max(mWorkEnd - now, 0);
    record.totalMs = std::max(mWorkEnd - mWorkStart, 1);
    record.release = 1;
    record.senderClockMs = static_cast<int32_t>(PlatformTimeMs());
    record.workerId = mWorker->GetId();
    record.percent = static_cast<uint8_t>(std::clamp<int16_t>(mWorkPercent, 0, 100));
    SendToAll(record);
}

// Turns the site into a working building: clears the work fields, resets the picture, lets the
// worker out and restarts paused production.
void Building::FinishWork() {
    const int32_t now = gGameTimeMs;
    const bool local = IsLocalOwner(mOwner);
    mWorkPending = 0;
    mFinishSoundPlayed = 0;
    (void)RecordBuildingStatistic(mStats.typeIndex, kBuildingEventMade, mStats.side, -1);
    if (mSprite != nullptr) {
        mSprite->frame = 0;
        mSprite->action = 0;
        if (BuildingSprite* sprite = SpriteOf(mSprite)) sprite->SetBuildingType(sprite->GetCode());
        mSprite->Invalidate();
        if (local) gInterfaceHooks->FlashMinimap(mSprite->GetTileColumn(), mSprite->GetTileRow());
    }
    Unit* worker = mWorker;
    mWorker = nullptr;
    if (worker != nullptr && mOwner < kNeutralOwner) {
        // The worker has to be out of the building before its next order starts.
        worker->LeaveContainer(-1, -1);
        (void)worker->StartNextOrder();
        if (IsLocalOwner(worker->GetOwner()) && worker->GetSprite() != nullptr) {
            PostUnitSoundEvent(worker->GetSprite(), 1, kWorkerBackSound);
            gInterfaceHooks->FlashMinimap(worker->GetSprite()->GetTileColumn(), worker->GetSprite()->GetTileRow());
        }
    }
    if (local) PlayMusicCue(kMusicBuildingFinished);
    if (gObjects != nullptr) (void)gObjects->RecountPlayer(mOwner);
    if (IsProductPaused()) {
        const int32_t span = GetProductEnd() - GetProductStart();
        const int32_t percent = GetProductPercent();
        // Moves the product's span so that its percent at this moment equals the percent at which
        // it was paused. With a span of 60000, 40 percent done and now 200000, the start becomes
        // 176000 and the end 236000. The time spent paused is therefore not counted as progress.
        SetProductStart(now - static_cast<int32_t>(int64_t{span} * percent / 100));
        SetProductEnd(now + static_cast<int32_t>(int64_t{100 - percent} * span / 100));
        SetProductPaused(false);
    }
    Quest::CheckGoal(kQuestGoalBuilding, mOwner, this);
}

// Returns whether something changed that the panel should show. The percent tested at the top is
// the one left by the previous update, so completion is handled one update after 100 is reached.
bool Building::StepConstruction(int32_t now) {
    if (mWorkPercent >= kBuildSoundFrom && mWorkPercent <= kBuildSoundTo && mFinishSoundPlayed == 0) {
        if (IsLocalOwner(mOwner)) PlayBuildSound();
        // Set for every owner, although the sound is for the local player, so the test runs once
        // per site on all machines.
        mFinishSoundPlayed = 1;
    }
    if (mWorkPercent >= 100) {
        // Just the host announces the end. The pending flag is not cleared here but in FinishWork,
        // so the other machines stay at 100 percent until then.
        if (IsHostMachine()) SendBuildingTimer(*this);
        return true;
    }
    if (mState == kObjectStateDead) return false;
    const int16_t old = mWorkPercent;
    const auto percent = static_cast<int16_t>(std::clamp(PercentOf(now - mWorkStart, mWorkEnd - mWorkStart), 1, 100));
    const int32_t most = mStats.maxHitPoints;
    // Each share is truncated on its own, so the site ends at its full hit points.
    const int32_t gain = most * percent / 100 - most * old / 100;
    const auto hitPoints = static_cast<int16_t>(std::min(mStats.hitPoints + gain, most));
    const bool changed = hitPoints != mStats.hitPoints || percent != old;
    mStats.hitPoints = hitPoints;
    mWorkPercent = percent;
    if (mSprite != nullptr) {
        const int32_t frame = mSprite->frame;
        // Comparing old and new percent changes the picture once per threshold. A jump from 30 to
        // 70 passes both tests and ends on frame 2.
        if (old < kSecondFramePercent && percent >= kSecondFramePercent) mSprite->frame = 1;
        if (old < kThirdFramePercent && percent >= kThirdFramePercent) mSprite->frame = 2;
        // The next construction picture fades in over the last one.
        BuildingSprite* sprite = SpriteOf(mSprite);
        if (sprite != nullptr && mSprite->frame != frame) {
            sprite->StartCrossFade(kBuildingActionQuest, frame, kBuildingActionQuest, mSprite->frame, kSiteFadeLevel,
                                   kSiteFadeStep, 0);
        }
        if (changed) mSprite->Invalidate();
    }
    return changed;
}

// Returns true on every path; whether something changed is reported through ObjectChanged instead.
// The order of the steps matters, because removal destroys the object and must leave the method at
// once.
bool Building::Update(int32_t now) {
    bool changed = false;
    // 1-3: the site, or the finished building's first count.
    if (mWorkPending != 0) {
        if (mWorker != nullptr) {
            changed = StepConstruction(now);
        } else if (now >= mDecayTime) {
            // The host alone takes the hit point away, while every machine moves its own decay
            // time on. A late update costs one point, however long the delay was.
            if (IsHostMachine()) SetHitPoints(static_cast<int16_t>(mStats.hitPoints - 1), nullptr, 1);
            mDecayTime = now + kDecayIntervalMs;
        }
    } else {
        // The building enters its side's count once, at the first update without pending work, so
        // an unfinished site is not added here.
        if (mCounted == 0) {
            Side::AddBuilding(mOwner, GetCode());
            mCounted = 1;
        }
        mState = GetProductCode() != 0 ? kObjectStateBusy : kObjectStateIdle;
        // A tower with a target shoots when its next shot is due.
        UpdateTowerShot(now);
    }
    // 4: production.
    if (StepProduction(now)) changed = true;
    // 5: regrowth.
    const bool bash = GetCode() == kBashCode;
    if (mRegrowing != 0) {
        changed = true;
        // Hit points are not raised step by step during regrowth; they return to the maximum in
        // one go at the end.
        if (now > mRegrowEnd) {
            mRegrowing = 0;
            mRegrowEnd = 0;
            mStats.hitPoints = mStats.maxHitPoints;
            if (mSprite != nullptr) {
                mSprite->action = 0;
                mSprite->frame = 0;
                if (bash) mSprite->StopAnimation();
                mSprite->Invalidate();
            }
        } else if (bash && mSprite != nullptr) {
            const int32_t left = mRegrowEnd - now;
            // The shorter limit is tested first, as it also satisfies the longer one. With 60
            // seconds left the frame is 1, with 30 seconds it is 2, and the comparison with the
            // present frame keeps it from going back.
            if (left < kRegrowSecondFrameMs && mSprite->frame < 2) mSprite->frame = 2;
            else if (left < kRegrowFirstFrameMs && mSprite->frame < 1) mSprite->frame = 1;
        }
    }
    // 6: removal at its time; the panel hears of it before the building goes.
    if (mRemoveTime != 0 && now > mRemoveTime) {
        if (BuildingSprite* sprite = SpriteOf(mSprite)) {
            if (gOptions.spriteEffects != 0) {
                (void)new ParticleSprite(sprite->pixelX, sprite->pixelY, kRemovalParticles, kRemovalColours, kRemovalCurve,
                                         kRemovalSize, kNoSerial);
            }
            sprite->RemoveAllEffectSprites();
        }
        gInterfaceHooks->ObjectChanged(PanelEvent::Removed, mOwner, mId);
        DestroyGameObject(this);
        // No member may be touched after the object has been destroyed, so the later steps are
        // skipped.
        return true;
    }
    // 7: a paid repair, and the quest timers of a special site.
    UpdateRepair(now);
    if (mSpecialSite != 0 && UpdateQuestTimers(now)) changed = true;
    // 8: keep conversion.
    if (mConverting != 0) {
        // FinishConversion clears mConverting, but changed is still set below, so the panel also
        // hears of the last step.
        if (now >= mConversionEnd) FinishConversion();
        changed = true;
    }
    if (changed) gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
    return true;
}

void Building::StartTimedRepair(int16_t value, int16_t amount, int16_t seconds) {
    // Nothing starts without a positive duration or at full hit points. A call during a running
    // repair replaces it and begins again from zero.
    if (seconds <= 0 || mStats.hitPoints >= GetMaxHitPoints(1)) return;
    const int32_t now = gGameTimeMs;
    mRepairValue = value;
    mRepairSeconds = seconds;
    mRepairActive = 1;
    mRepairAmount = amount;
    mRepairDone = 0;
    mRepairPercent = 0;
    mRepairStart = now;
    mRepairEnd = now + seconds * 1000;
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
}

// Restores the paid amount in proportion to the time passed. mRepairDone remembers how much has
// been given so far, not the hit points reached, so damage taken meanwhile is not made good for
// free.
void Building::UpdateRepair(int32_t now) {
    if (mRepairActive == 0) return;
    // A time of 0 stands for the current game time.
    if (now == 0) now = gGameTimeMs;
    const int16_t most = GetMaxHitPoints(1);
    if (mStats.hitPoints >= most) {
        mRepairActive = 0;
        return;
    }
    // A late update must not restore more than was paid for.
    const int32_t percent = std::min(PercentOf(now - mRepairStart, mRepairEnd - mRepairStart), 100);
    const auto target = static_cast<int32_t>(int64_t{percent} * mRepairAmount / 100);
    // The target is cumulative, so rounding losses do not add up: for an amount of 50, 33 percent
    // gives 16 and 34 percent gives 17, a gain of 1.
    const int32_t gain = target - mRepairDone;
    // Must come before the hit points change, because it compares the old value with the new one.
    PutOutFires(*this, mStats.hitPoints, gain);
    int32_t hitPoints = mStats.hitPoints + gain;
    mRepairPercent = percent;
    mRepairDone = static_cast<int16_t>(target);
    if (percent > 99) mRepairActive = 0;
    // Reaching the maximum ends the repair early, and any unused amount lapses.
    if (hitPoints >= most) {
        hitPoints = most;
        mRepairActive = 0;
    }
    mStats.hitPoints = static_cast<int16_t>(hitPoints);
    if (gain != 0) gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
}

// Works at once, unlike the timed repair, and stops at the maximum hit points.
void Building::Heal(int16_t amount) {
    PutOutFires(*this, mStats.hitPoints, amount);
    mStats.hitPoints = static_cast<int16_t>(std::min<int32_t>(mStats.hitPoints + amount, GetMaxHitPoints(1)));
    if (mSprite != nullptr) mSprite->Invalidate();
    if (amount != 0) gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
}

void Building::StartConversion() {
    // Conversion does not start on an unfinished site or while something is being produced.
    if (mWorkPending != 0 || GetProductCode() != 0 || mSprite == nullptr || gScene == nullptr) return;
    const bool computer = IsValidSide(mOwner) && gComputerPlayer[mOwner] != 0;
    const int16_t radius = ConversionRadiusFor(mOwner);
    const int32_t duration = computer ? kComputerConversionMs : kHumanConversionMs;
    MapSprite* found[kConversionSearchLimit] = {};
    const int32_t count = gScene->FindEnemyBuildingsInRadius(mSprite->GetTileColumn(), mSprite->GetTileRow(), radius,
                                                             mOwner, found, kConversionSearchLimit, false);
    const bool local = IsLocalOwner(mOwner);
    // With no enemy building in the radius no timer starts, and just the local owner is told why.
    if (count <= 0) {
        if (local && gWorldEffects != nullptr) {
            gWorldEffects->SetMessageText(GetGameText(kNoConversionText), kMainMessageBox);
            gWorldEffects->ShowMessageBox(0, 2, -1, -1);
        }
        return;
    }
    // The hold marks and the stored slot are made on the owner's machine alone, as a record of the
    // buildings found at the start.
    if (local) {
        UnitHoldSlot hold;
        hold.holderId = mId;
        hold.holderOwner = mOwner;
        hold.holderX = mSprite->GetTileColumn();
        hold.holderY = mSprite->GetTileRow();
        hold.radius = radius;
        for (int32_t i = 0; i < count; ++i) {
            Building* building = ObjectCast<Building>(found[i] != nullptr ? found[i]->GetOwner() : nullptr);
            if (building == nullptr) continue;
            // A building that was already held needs no redraw, since its mark does not change.
            if (!building->IsHeld() && found[i] != nullptr) found[i]->Invalidate();
            building->SetHeld(true);
            hold.buildingIds[hold.count] = building->GetId();
            hold.buildingOwners[hold.count] = building->GetOwner();
            ++hold.count;
        }
        (void)UnitHoldTable::Store(hold);
    }
    const int32_t now = gGameTimeMs;
    mConverting = 1;
    // Kept for the end, so FinishConversion covers the same radius that was searched here.
    mConversionRadius = radius;
    mConversionStart = now;
    mConversionEnd = now + duration;
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
    SendConversionNotice(mId);
}

void Building::FinishConversion() {
    // Cleared ahead of the sprite test, so that a keep without a sprite does not try to finish
    // again at each update.
    mConverting = 0;
    if (mSprite == nullptr) return;
    if (gObjects != nullptr) {
        gObjects->BroadcastConverted(mOwner, mSprite->GetTileColumn(), mSprite->GetTileRow(), mConversionRadius, false);
    }
    if (!IsLocalOwner(mOwner)) return;
    // The wall clock throttles the sound: it belongs to this machine's player only.
    const auto wall = static_cast<uint32_t>(PlatformTimeMs());
    // The unsigned difference holds even when the clock wraps. Several keeps finishing within one
    // second make a single sound, though each still flashes on the minimap.
    if (gSoundSystem != nullptr && (!gConversionSoundPlayed || wall - gLastConversionSoundMs >= kConversionSoundGapMs)) {
        (void)gSoundSystem->PlaySoundOnce("KeepConversion.wav", 0, static_cast<float>(kCentrePan), gOptions.soundVolume,
                                          kSoundSourceEffects);
        gLastConversionSoundMs = wall;
        gConversionSoundPlayed = true;
    }
    gInterfaceHooks->FlashMinimap(mSprite->GetTileColumn(), mSprite->GetTileRow());
}

// Zero is reserved for no conversion, so a running one shows at least 1. Of 150000 ms, 600 elapsed
// would round down to 0 and is shown as 1, and 75000 gives 50.
int16_t Building::GetConversionPercent() const {
    if (mConverting == 0) return 0;
    const int32_t percent = PercentOf(gGameTimeMs - mConversionStart, mConversionEnd - mConversionStart);
    return static_cast<int16_t>(std::clamp(percent, 1, 100));
}

// Stops the conversion without converting anything. The start and end times stay as they were,
// which does no harm because they are read while mConverting is set.
void Building::ClearConversion() {
    mConverting = 0;
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
}
