// A unit's death on every machine, and the retinue's record of who killed whom. Every machine runs
// Die for the same unit (through 312 or 322), so what it counts and decides must come out the
// same everywhere; only the host tombstones the id and announces it.

#include "world/Unit.h"

#include "audio/MusicManager.h"
#include "audio/SoundSystem.h"
#include "audio/world/SceneSound.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/Options.h"
#include "heroes/data/HeroDeathRule.h"
#include "heroes/data/HeroRecord.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/MapSprite.h"
#include "map/ParticleSprite.h"
#include "map/Scene.h"
#include "map/UnitSprite.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "net/ObjectCreation.h"
#include "net/ObjectStateMessage.h"
#include "net/PlayerState.h"
#include "net/UnitStatusMessage.h"
#include "platform/win/PlatformClock.h"
#include "rules/SideRecord.h"
#include "rules/TypeCodeTables.h"
#include "scenario/GameBanners.h"
#include "scenario/GameMode.h"
#include "scenario/GameStatistics.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Quest.h"

#include <algorithm>
#include <cstdlib>

namespace {

// One bit of the killer's ability mask, tested with & in step 9; the two catchers below are
// matched by their whole type code instead.
constexpr uint32_t kMinotaurRace = 0x80;
constexpr uint32_t kSheepCatcher = MakeFourCharCode("AOMX");
constexpr uint32_t kCowCatcher = MakeFourCharCode("ASCA");
// Counted in tiles on each axis apart, so the reach is a square: a cow in column 50 can be caught
// by a unit in columns 30 to 70, if the rows are as close.
constexpr int32_t kCowCatchReach = 20;
constexpr int16_t kEatenHeal = 20;
constexpr int32_t kCatchSoundGapMs = 1000;
constexpr int32_t kEatenParticles = 24;
constexpr int32_t kEatenColours = kParticleDarkRed | kParticleBrown;
constexpr int32_t kParticleKindBurst = 1;
constexpr int32_t kParticleSizeSmall = 1;
constexpr int32_t kNoSerial = -1;
constexpr int16_t kMinHeroKillExperience = 5;
constexpr int16_t kAnnounceOwnHeroDied = 4;
constexpr int16_t kAnnounceHeroDied = 6;
constexpr int kMusicOwnHeroDied = 23;
constexpr int kMusicEnemyHeroKilled = 24;

// The catch sounds are throttled on this machine's clock: they are no world state.
uint32_t gLastSheepSound = 0;
GAME_STATE(gLastSheepSound);
uint32_t gLastCowSound = 0;
GAME_STATE(gLastCowSound);
// Tells a clock reading of 0 from a sound not yet played, so the first catch is heard whatever the
// clock shows.
bool gSheepSoundPlayed = false;
GAME_STATE(gSheepSoundPlayed);
bool gCowSoundPlayed = false;
GAME_STATE(gCowSoundPlayed);

// Answers whether a sound may play now and, if so, starts its gap afresh. A refusal leaves the
// last time alone, so a steady run of catches is still heard about once a second. The unsigned
// difference survives the clock's wrap: from 0xFFFFFF00 to 0x00000100 is 512 ms, still inside the
// gap.
bool ThrottleSound(uint32_t& last, bool& played) {
    const uint32_t now = PlatformTimeMs();
    if (played && now - last < static_cast<uint32_t>(kCatchSoundGapMs)) return false;
    last = now;
    played = true;
    return true;
}

void TellPanel(const GameObject& object, PanelEvent kind) {
    gInterfaceHooks->ObjectChanged(kind, object.GetOwner(), object.GetId());
}

}  // namespace

// Passes only on the machine whose local player owns the unit, as the entry belongs to that
// player's current hero record. The index is checked against the table's size before it is used.
void Unit::CreditKill(GameObject* killer) {
    if (mOwner != gLocalPlayer || mRetinueMember != 1 || mRetinueIndex < 0 || mRetinueIndex >= kRetinueEntryCount) {
        return;
    }
    RetinueEntry& entry = gCurrentHero.retinue[mRetinueIndex];
    entry.fell = 1;
    const Unit* unit = ObjectCast<Unit>(killer);
    // Only a unit leaves its type; a building or no killer at all is stored as -1. The killer's
    // owner is written for either kind, and stays as it was when there is no killer.
    entry.killerType = unit != nullptr ? unit->GetTypeIndex() : -1;
    if (killer != nullptr) entry.killerPlayer = killer->GetOwner();
}

void Unit::Die(GameObject* killer) {
    // The latch is set before anything else, so a second call, such as one brought by a message
    // about the same unit, cannot pay rewards, count statistics or announce the death twice.
    if (mDied != 0) return;
    mDied = 1;

    // 1. What the rest needs of the unit before its death changes it.
    const bool livestock = IsLivestock();
    // The id, not the pointer, goes into the host's messages; -1 stands for a death without a
    // killer.
    const int32_t killerId = killer != nullptr ? killer->GetId() : -1;
    const uint32_t code = GetCode();
    CreditKill(killer);
    // OccupyCells and ApplyLevelGains both read 0 hit points as dying, so from here on the unit
    // takes no new cells and a level gained gives it no life back.
    mStats.hitPoints = 0;
    (void)RecordUnitStatistic(mTypeIndex, kUnitEventDied, mOwner, -1);
    mConversion.converting = 0;

    // 2. The sprite plays the death; the unit leaves the selection.
    if (mSprite != nullptr) {
        StopLoopSound();
        (void)DeselectIfSelected();
        mSprite->StartDeath();
    }
    mState = kObjectStateDead;

    // 3. Passengers die with their transport, announced by the host.
    if ((mAbilityMask & kAbilityTransport) != 0 && mCarriedCount > 0 && IsObjectLocallyControlled(this) &&
        IsHostMachine() && gObjects != nullptr) {
        // Bounded by the size of the local array, so the copy below cannot run past it whatever
        // the count says.
        const int16_t count = std::min<int16_t>(mCarriedCount, kTransportCapacity);
        // 322 kills each passenger here as well, so the ids are copied first.
        int16_t passengers[kTransportCapacity];
        std::copy(mPassengers, mPassengers + count, passengers);
        for (int16_t i = 0; i < count; ++i) {
            // A passenger whose id is no longer in the table is passed over, with neither
            // tombstone nor message. The others are reported with the transport's own killer, not
            // with the transport.
            if (gObjects->FindById(passengers[i]) == nullptr) continue;
            gObjects->SetIdTombstone(passengers[i], gGameTimeMs);
            SendObjectState(passengers[i], killerId);
        }
    }

    // 4.
    if (gObjects != nullptr) (void)gObjects->RecountPlayer(mOwner);

    // 5. The killer's rewards, and whether the hero rules apply.
    bool heroRule = false;
    const bool hero = IsHero();
    // False without a killer, so the branches below may read the killer's owner once this is true.
    const bool otherSide = killer != nullptr && killer->GetOwner() != mOwner;
    if (Unit* unit = ObjectCast<Unit>(killer)) {
        // Paid for a kill on the unit's own side too, as the owners are not compared here.
        // AddExperience returns at once for a killer that is itself a hero.
        if (unit->GetKillExperience() != 0) unit->AddExperience(GetExperience());
        if (otherSide && !livestock) {
            (void)RecordUnitStatistic(mTypeIndex, kUnitEventKilled, killer->GetOwner(), mOwner);
            if (unit->IsHero()) (void)RecordPlayerStatistic(killer->GetOwner(), kPlayerStatHeroKill, 1);
            // An enemy that is no hero is worth one point on top of its own experience; a hero is
            // paid by level below instead.
            if (!hero) unit->AddExperience(1);
        }
        if (hero && otherSide) {
            (void)RecordPlayerStatistic(killer->GetOwner(), kPlayerStatEnemyHeroKilled, 1);
            // The owner indexes the hero states, so an owner outside the sides counts as level 0.
            const int16_t level = IsValidSide(mOwner) ? gPlayerHeroStates[mOwner].level : int16_t{0};
            // Level plus one, but at least 5: a hero of level 2 is worth 5 points, one of level 9
            // is worth 10.
            unit->AddExperience(std::max<int32_t>(kMinHeroKillExperience, level + 1));
            DropCarriedItems();
            heroRule = true;
        }
    } else if (ObjectCast<Building>(killer) != nullptr && otherSide) {
        (void)RecordUnitStatistic(mTypeIndex, kUnitEventKilled, killer->GetOwner(), mOwner);
        // A building earns its owner the statistics and makes the hero drop its items, but gains
        // no experience itself.
        if (hero) {
            DropCarriedItems();
            (void)RecordPlayerStatistic(killer->GetOwner(), kPlayerStatEnemyHeroKilled, 1);
            heroRule = true;
        }
    }
    // A hero killed by its own side or by nothing falls under the rule as well, but drops no items
    // and counts as nobody's kill.
    if (hero && !heroRule && (killer == nullptr || !otherSide)) heroRule = true;
    // Set on every machine for the owner's side, whereas the rule below touches files only where
    // that owner is the local player.
    if (heroRule && IsValidSide(mOwner)) gPlayerHeroStates[mOwner].heroDead = 1;

    // 6. The hero rule acts on the local player's hero; every hero's fall is announced.
    if (heroRule) {
        int16_t announcement = kAnnounceHeroDied;
        if (mOwner == gLocalPlayer) {
            if (gHeroDeathRule == kHeroRuleDeleteOnDeath) {
                (void)DeleteHeroAfterDeath();
            } else if (gHeroDeathRule == kHeroRuleSaveOnDefeat) {
                SaveHeroAfterDefeat();
            }
            announcement = kAnnounceOwnHeroDied;
        }
        // The minimap flashes only if the announcement was really played, and needs the sprite for
        // its cell.
        if (gScene != nullptr && gScene->PlayAnnouncement(announcement) && mSprite != nullptr) {
            gInterfaceHooks->FlashMinimap(mSprite->GetTileColumn(), mSprite->GetTileRow());
        }
    }

    // 7.
    const bool killedByObject = ObjectCast<Unit>(killer) != nullptr || ObjectCast<Building>(killer) != nullptr;
    // The flag implies a killer, so its owner can be read without another null check.
    if (killedByObject && mOwner != kNeutralOwner) Quest::CheckGoal(0, killer->GetOwner(), this);

    // 8. Timed states end with the unit.
    if (mBoost.active != 0 || mBoost.effectSprite != nullptr) {
        mBoost.active = 0;
        if (mBoost.effectSprite != nullptr) {
            // Detached before it is deleted, so the unit's sprite keeps no pointer to a freed
            // child.
            if (mSprite != nullptr) (void)mSprite->DetachChild(mBoost.effectSprite);
            delete mBoost.effectSprite;
            mBoost.effectSprite = nullptr;
        }
    }
    EndEmpowerment();
    mTimedEffects.Clear();

    // 9. Livestock taken by its killer.
    if (Unit* unit = livestock ? ObjectCast<Unit>(killer) : nullptr) {
        const uint32_t killerCode = unit->GetCode();
        // The kind is checked before the cast, since only a unit sprite has the schedule that is
        // hurried below.
        auto* sprite = mSprite != nullptr && mSprite->GetSpriteKind() == kSpriteKindUnit ? static_cast<UnitSprite*>(mSprite)
                                                                                         : nullptr;
        const int16_t column = mSprite != nullptr ? mSprite->GetTileColumn() : int16_t{0};
        const int16_t row = mSprite != nullptr ? mSprite->GetTileRow() : int16_t{0};
        // Tested first and for any livestock, so a killer with this bit eats a sheep or cow and
        // never reaches the catches.
        if ((unit->GetAbilityMask() & kMinotaurRace) != 0) {
            PlaySoundAtCell("Eating.wav", column, row);
            if (mSprite != nullptr) {
                new ParticleSprite(mSprite->pixelX - mSprite->AnchorX(0), mSprite->pixelY - mSprite->AnchorY(0),
                                   kEatenParticles, kEatenColours, kParticleKindBurst, kParticleSizeSmall, kNoSerial);
            }
            if (sprite != nullptr) sprite->HurrySchedule();
            const UnitConditions& conditions = unit->Conditions();
            const int16_t maximum = unit->GetMaxHitPoints(kCurrentValue);
            // Only the host reports the meal, and this code does not change the killer's hit
            // points itself. A killer at full health is still reported when it is poisoned or
            // diseased.
            if (IsHostMachine() &&
                (unit->GetHitPoints() < maximum || conditions.poisoned != 0 || conditions.diseased != 0)) {
                UnitStatusRecord record;
                record.id = static_cast<int16_t>(unit->GetId());
                record.player = unit->GetOwner();
                // Never above the maximum: with a maximum of 100, 50 hit points become 70 and 90
                // become 100.
                record.hitPoints = static_cast<int16_t>(std::min<int32_t>(maximum, unit->GetHitPoints() + kEatenHeal));
                record.sequence = static_cast<int32_t>(PlatformTimeMs());
                SendToAll(record);
            }
        } else if (code == kLivestockSheep && killerCode == kSheepCatcher) {
            // Only the sound hangs on this machine's clock. The count below rises for each sheep,
            // heard or not, and so stays equal on all machines.
            if (ThrottleSound(gLastSheepSound, gSheepSoundPlayed)) PlaySoundAtCell("GettingSheep.wav", column, row);
            if (sprite != nullptr) sprite->HurrySchedule();
            ++unit->CarriedCount();
            TellPanel(*unit, PanelEvent::Changed);
        } else if (code == kLivestockCow && killerCode == kCowCatcher && mSprite != nullptr &&
                   unit->GetSprite() != nullptr &&
                   std::abs(unit->GetSprite()->GetTileColumn() - column) <= kCowCatchReach &&
                   std::abs(unit->GetSprite()->GetTileRow() - row) <= kCowCatchReach) {
            if (ThrottleSound(gLastCowSound, gCowSoundPlayed)) PlaySoundAtCell("GettingCow.wav", column, row);
            if (sprite != nullptr) sprite->HurrySchedule();
            ++unit->CarriedCount();
            TellPanel(*unit, PanelEvent::Changed);
            // Stamped with game time rather than the platform clock, because this belongs to the
            // unit and not to the local sound.
            unit->Special().lastCatchTime = gGameTimeMs;
        }
    }

    // 10. The local hero's fall, or the fall of a hero the local player killed.
    if (hero) {
        if (mOwner == gLocalPlayer) {
            // The banner and its sound belong to the campaign; the music cue after them plays in
            // every mode.
            if (gGameMode == kGameModeCampaign) {
                ShowDefeatBanner();
                if (gSoundSystem != nullptr) {
                    (void)gSoundSystem->PlaySoundOnce("Bing.wav", 0, static_cast<float>(kCentrePan), gOptions.soundVolume,
                                                      kSoundSourceEffects);
                }
            }
            PlayMusicCue(kMusicOwnHeroDied);
        } else if (killer != nullptr && killer->GetOwner() == gLocalPlayer) {
            PlayMusicCue(kMusicEnemyHeroKilled);
        }
        TellPanel(*this, PanelEvent::HeroBox);
    }
    // Still findable by its id here, at no hit points: the panel recounts a group it was part of.
    TellPanel(*this, PanelEvent::Removed);

    // 11. The id leaves the table; the host's word kills the unit on every other machine.
    ClearFootprint();
    // Every machine frees the id, after which OccupyCells refuses the unit because its id no
    // longer leads back to it. The cells were left just before, while the unit could still be
    // matched as their occupant.
    if (gObjects != nullptr && mId >= 0) {
        gObjects->UnregisterId(mId);
        if (IsHostMachine()) {
            gObjects->SetIdTombstone(mId, gGameTimeMs);
            SendObjectState(mId, killerId);
        }
    }
}
