/*
 * Carries a quest from the visit at a building to its reward. Visit picks what the panel shows,
 * Accept hands the quest to the hero, CheckGoal counts events into the player's slot, and
 * IsGoalMet compares the count, the stock or the buildings owned with the goal. Completion takes
 * three steps: Complete asks, DecideCompletion grants or refuses on the host, and ApplyCompletion
 * clears the slots and lets the requesting machine send the rewards. The shared state is
 * gQuestSlots, one slot per player, whose used field tells whether a quest is held. IsAvailable
 * stands apart and judges whether a quest can be fulfilled in the present game.
 */
#include "world/Quest.h"

#include "audio/MusicManager.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameText.h"
#include "heroes/data/ItemRecord.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"
#include "net/MapItemCreateMessage.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "net/QuestCompletionMessage.h"
#include "net/ResourceChangeMessage.h"
#include "net/UnitSpawnMessage.h"
#include "rules/Alliances.h"
#include "rules/FreeCellNear.h"
#include "rules/ItemNames.h"
#include "rules/Items.h"
#include "rules/RandomNames.h"
#include "rules/ResearchMessage.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "rules/TechTree.h"
#include "scenario/GameSessionFlags.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/QuestRecord.h"
#include "world/QuestSlot.h"
#include "world/Unit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr int16_t kNeutral = 6;
constexpr int16_t kNoQuestText = 601;
constexpr int16_t kQuestTakenText = 602;
constexpr int16_t kNoQuestUnits = 4;
constexpr int16_t kQuestTakenUnits = 5;
// The main message box at its first position, in its standard colour.
constexpr int32_t kQuestMessagePosition = 0;
constexpr int16_t kQuestMessageColour = -1;
constexpr int16_t kAcceptedAnnouncement = 15;
constexpr int16_t kCompletedAnnouncement = 16;
constexpr int kAcceptedMusic = 7;
constexpr int kCompletedMusic = 14;
constexpr int16_t kRefreshWithReset = 1;

// Item selectors to item property numbers and classes. Selector 12 names property 63, which no
// item holds; the reward gives no property in that place.
constexpr int32_t kPropertyOfSelector[kQuestItemPropertySelectorCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 9, -1};
// Classes 8 and 9 change places: class 8 gives type 9 and class 9 gives type 8. The others keep
// their number.
constexpr int32_t kTypeOfClass[kQuestItemClassCount] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10};
constexpr int32_t kLowestItemLevel = -5;
constexpr int32_t kHighestItemLevel = 5;

// The resource a goal letter names, -1 for none.
int ResourceOfLetter(char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'G': return 0;
        case 'M': return 1;
        case 'C': return 2;
        case 'S': return 3;
        default: return -1;
    }
}

// The sprite's code comes first; a unit or building without a sprite answers with its own. The
// result is 0 when there is no code to give.
uint32_t CodeOfObject(const GameObject* object) {
    if (object == nullptr) return 0;
    if (object->GetSprite() != nullptr) return object->GetSprite()->GetCode();
    if (const Unit* unit = ObjectCast<Unit>(object)) return unit->GetCode();
    if (const Building* building = ObjectCast<Building>(object)) return building->GetCode();
    return 0;
}

// Only the row of rowOwner is read, so the order of the arguments matters. A side out of range is
// nobody's ally, which makes such an owner hostile in IsHostileOwner.
bool IsAlly(int16_t rowOwner, int16_t player) {
    return IsValidSide(rowOwner) && IsValidSide(player) && gAlliances[rowOwner][player] != 0;
}

// An owner other than the player whose row does not mark the player as an ally.
bool IsHostileOwner(int16_t owner, int16_t player) { return owner != player && !IsAlly(owner, player); }

void ShowQuestNotice(int16_t text, int16_t units) {
    if (gWorldEffects == nullptr) return;
    gWorldEffects->SetMessageText(GetGameText(text, nullptr, 0), kMainMessageBox);
    gWorldEffects->ShowMessageBox(kQuestMessagePosition, units, kQuestMessageColour, kMainMessageBox);
}

struct OtherCounts {
    int32_t units = 0;
    int32_t buildings = 0;
};

// Units and buildings of every player but the given one, of the code or of any code (0).
OtherCounts CountOthers(int16_t player, uint32_t code, bool alliesToo) {
    OtherCounts counts;
    if (gObjects == nullptr) return counts;
    for (int16_t p = 0; p < kSideCount; ++p) {
        // The neutral side is walked like any other. With alliesToo false, players whom the given
        // player's own row marks as allies are left out.
        if (p == player || (!alliesToo && IsAlly(player, p))) continue;
        for (GameObject* object = gObjects->FirstObjectOf(p); object != nullptr; object = object->GetNextOfPlayer()) {
            if (code != 0 && CodeOfObject(object) != code) continue;
            if (object->GetKind() == kObjectKindUnit) ++counts.units;
            else if (object->GetKind() == kObjectKindBuilding) ++counts.buildings;
        }
    }
    return counts;
}

// The code must have a tech entry that is in the tree of the player's race. The player indexes
// gSides unchecked, so callers validate it first.
bool TechAvailable(int16_t player, uint32_t code) {
    const TechEntry* entry = FindTechEntry(code);
    const int16_t race = gSides[player].race;
    return entry != nullptr && race >= 0 && race < kRaceCount && entry->inTree[race] != 0;
}

// The item reward as every machine will rebuild it from the item messages; false for a selector
// outside its table.
bool BuildRewardItem(const QuestRecord& quest, ItemRecord& out) {
    if (quest.itemClass < 0 || quest.itemClass >= kQuestItemClassCount) return false;
    int32_t properties[kItemPositionCount];
    int32_t levels[kItemPositionCount];
    for (int i = 0; i < kItemPositionCount; ++i) {
        const int16_t selector = quest.itemProperties[i];
        if (selector < 0 || selector >= kQuestItemPropertySelectorCount) return false;
        properties[i] = kPropertyOfSelector[selector];
        // Values outside the range are pulled to its ends rather than refused: 9 becomes 5. A bad
        // selector, by contrast, rejects the whole item.
        levels[i] = std::clamp<int32_t>(quest.itemValues[i], kLowestItemLevel, kHighestItemLevel);
    }
    const int32_t variant = RollDice(1, 5, -1);
    if (!BuildItemRecordForMessage(out, levels, properties, kTypeOfClass[quest.itemClass], variant, "")) return false;
    // The record is built with an empty name and the name is composed from the finished record, so
    // this has to come after the build.
    ComposeItemName(out, out.name, kItemNameSize);
    return true;
}

// A name cut to the unit message's field; the source is read no further than its own size.
void CopyName(char (&out)[kUnitSpawnNameSize], const char* name, size_t nameSize) {
    // One byte is held back for the terminator, so a name as long as the field loses its last
    // character.
    const size_t length = std::min(strnlen(name, nameSize), sizeof out - 1);
    std::memcpy(out, name, length);
    out[length] = '\0';
}

// Steps 2-7 of a completion: the rewards, sent by the machine that completed the quest.
void SendRewards(int16_t player, const QuestRecord& quest, const Unit* hero) {
    // Without a hero, or with one that has no sprite, both coordinates are -1. Unit and item
    // rewards are then dropped because they need a place, while resources and research are still
    // sent.
    const int16_t tileX = hero != nullptr && hero->GetSprite() != nullptr ? hero->GetSprite()->tileX : -1;
    const int16_t tileY = hero != nullptr && hero->GetSprite() != nullptr ? hero->GetSprite()->tileY : -1;
    const bool onMap = tileX >= 0 && tileY >= 0;
    // A resource goal is paid for: the goal amount is taken from the player before any gift is
    // sent, so a quest can both cost and give the same resource.
    if (quest.goalType == kQuestGoalResource) {
        const int resource = ResourceOfLetter(quest.goalCode[0]);
        if (resource >= 0) {
            ResourceAmounts spend = {};
            spend.amounts[resource] = quest.goalAmount;
            SendResourceSpend(player, spend);
        }
    }
    if (quest.giveResources != 0) {
        ResourceAmounts gift = {};
        for (int r = 0; r < kResourceCount; ++r) gift.amounts[r] = quest.resourceGift[r];
        SendResourceGift(player, gift);
    }
    if (quest.giveUnits != 0 && onMap) {
        // One request goes out per unit, so each can draw a name of its own. All of them ask for
        // the hero's tile.
        for (int16_t i = 0; i < quest.unitCount; ++i) {
            UnitSpawnRecord unit = UnitSpawnRecord::Request(player, QuestRecord::CodeOf(quest.unitCode), tileX, tileY);
            unit.experience = quest.unitExperience;
            if (quest.unitsNamed != 0) {
                const char* name = GetRandomName(quest.unitNamingSet);
                CopyName(unit.name, name, std::strlen(name) + 1);
            }
            SendToHost(unit);
        }
    }
    if (quest.giveNamedUnit != 0 && onMap) {
        UnitSpawnRecord unit = UnitSpawnRecord::Request(player, QuestRecord::CodeOf(quest.namedUnitCode), tileX, tileY);
        unit.experience = quest.namedUnitExperience;
        // The single named unit carries the name of the quest giver.
        CopyName(unit.name, quest.giverName, sizeof quest.giverName);
        SendToHost(unit);
    }
    if (quest.giveItem != 0 && onMap) {
        ItemRecord item;
        // When the item can't be built only this reward is lost; the research below is still sent.
        if (BuildRewardItem(quest, item)) {
            int32_t x = tileX;
            int32_t y = tileY;
            // If no free cell is found the pile is requested on the hero's own tile, so the item
            // is not lost.
            if (!FindFreeCellNear(tileX, tileY, x, y, 0, 1)) {
                x = tileX;
                y = tileY;
            }
            RequestPileForItems(x, y, &item, 1);
        }
    }
    if (quest.giveResearch != 0) (void)SendResearchDone(player, QuestRecord::CodeOf(quest.researchCode));
}

}  // namespace

// The result tells whether the visit led to a quest, and it is worked out the same way for every
// owner; popup, notice and panel refresh are for the local player only. False means no hero,
// building or slot, a finished game, no quest to offer, or a player already busy with a quest from
// another giver.
bool Quest::Visit(Unit* hero, GameObject* site) {
    Building* building = ObjectCast<Building>(site);
    if (hero == nullptr || building == nullptr || gGameOver != 0) return false;
    const int16_t owner = hero->GetOwner();
    const QuestSlot* slot = QuestSlotOf(owner);
    if (slot == nullptr) return false;
    const bool local = owner == gLocalPlayer;
    // A site without a quest tries to create one for the visitor. This has to come before
    // GetQuest, which fetches the new quest.
    if (!building->IsQuestPresent() && !building->CreateQuest(owner)) {
        if (local) ShowQuestNotice(kNoQuestText, kNoQuestUnits);
        return false;
    }
    QuestRecord quest{};
    const bool siteHasQuest = building->GetQuest(quest);
    int16_t mode;
    // A return to the giver of the held quest. Whether the goal is met is judged on the slot's
    // copy, and that copy is also shown if the site no longer has a quest.
    if (slot->HoldsGiver(building->GetOwner(), building->GetId())) {
        mode = IsGoalMet(owner, slot->quest) ? kQuestModeGoalMet : kQuestModeInProgress;
        if (!siteHasQuest) quest = slot->quest;
    } else if (slot->used != 0) {
        return false;
    } else {
        if (!siteHasQuest) return false;
        // A resource goal can be met without having been accepted, because it looks at the current
        // stock. With a goal of 500 and 600 in stock the quest completes at once; with 400 it is
        // an ordinary offer.
        mode = quest.goalType == kQuestGoalResource && IsGoalMet(owner, quest) ? kQuestModeCompletesAtOnce : kQuestModeOffer;
    }
    if (local) {
        if (gMap != nullptr) {
            gMap->ClosePopup();
            if (MapPopup* panel = gInterfaceHooks->CreateQuestOfferPanel(mode, quest, building)) gMap->AttachPopup(panel);
        }
        gInterfaceHooks->RefreshPanel(kRefreshWithReset);
    }
    return true;
}

// The cue flag affects only the sounds, which play just for the local player's hero; the quest is
// taken either way.
bool Quest::Accept(Unit* hero, Building* site, const QuestRecord& quest, bool playCue) {
    if (hero == nullptr) return true;
    if (hero->GetOwner() == gLocalPlayer && playCue) {
        if (gScene != nullptr) (void)gScene->PlayAnnouncement(kAcceptedAnnouncement);
        PlayMusicCue(kAcceptedMusic);
    }
    hero->TakeQuest(quest, site);
    if (site != nullptr) site->MarkQuestOffered(false);
    return true;
}

// Only starts the completion and clears nothing: the slot stays in use until ApplyCompletion runs.
// The host decides directly, other machines send it the request.
void Quest::Complete(Unit* hero) {
    if (hero == nullptr) return;
    const QuestSlot* slot = QuestSlotOf(hero->GetOwner());
    if (slot == nullptr || slot->used == 0) return;
    QuestCompletionRecord request;
    request.player = hero->GetOwner();
    request.giverOwner = slot->giverOwner;
    request.giverId = slot->giverId;
    request.heroId = hero->GetId();
    // Names the machine that will send the rewards once the grant arrives.
    request.requester = static_cast<int16_t>(gLocalPlayer);
    if (IsHostMachine()) {
        (void)DecideCompletion(request);
        return;
    }
    SendQuestCompletionRequest(request);
}

// Returns true when the grant was sent. It settles the case of several players holding a quest
// from the same giver, of whom only one may be rewarded.
bool Quest::DecideCompletion(const QuestCompletionRecord& request) {
    if (!request.IsValid()) return false;
    // The host's own holders are known here: a slot that no longer holds the giver was taken by
    // an earlier completion.
    const QuestSlot* slot = QuestSlotOf(request.player);
    if (request.requester == gLocalPlayer && !slot->HoldsGiver(request.giverOwner, request.giverId)) return false;
    const Building* giver = gObjects != nullptr ? gObjects->FindBuilding(request.giverId, request.giverOwner) : nullptr;
    // A giver whose quest is taken and no longer present has already paid out. A giver that can't
    // be found does not block the grant.
    if (giver != nullptr && giver->IsQuestTaken() && !giver->IsQuestPresent()) return false;
    SendQuestCompletionGrant(request);
    return true;
}

// Works through the other holders of the giver first, then the rewards, then the player's own slot
// and the giver. The grant has to be handled on each machine, since each clears its own slots
// here.
void Quest::ApplyCompletion(const QuestCompletionRecord& grant) {
    if (!grant.IsValid()) return;
    const int16_t player = grant.player;
    // Copied before anything changes, so the rewards follow the quest as it stood when the grant
    // came in.
    const QuestSlot held = gQuestSlots[player];
    bool localCleared = false;
    for (int16_t p = 0; p < kSideCount; ++p) {
        if (p == player || !gQuestSlots[p].HoldsGiver(grant.giverOwner, grant.giverId)) continue;
        // Clearing used is enough to drop the quest: CheckGoal, Complete and IsGoalMet test it
        // before they look at progress.
        gQuestSlots[p].used = 0;
        if (p == gLocalPlayer) {
            ShowQuestNotice(kQuestTakenText, kQuestTakenUnits);
            localCleared = true;
        }
    }
    // Only the requesting machine sends rewards, otherwise each machine would add its own set. A
    // repeated grant finds the slot unused and sends nothing.
    if (grant.requester == gLocalPlayer && held.used != 0) {
        // The hero may be gone by now; SendRewards takes null and leaves out what needs a place on
        // the map.
        const Unit* hero = gObjects != nullptr ? gObjects->FindUnit(grant.heroId, player) : nullptr;
        SendRewards(player, held.quest, hero);
    }
    gQuestSlots[player].used = 0;
    Building* giver = gObjects != nullptr ? gObjects->FindBuilding(grant.giverId, grant.giverOwner) : nullptr;
    if (giver != nullptr) {
        giver->MarkQuestOffered(true);
        giver->ExpireQuest(false);
    }
    if (player == gLocalPlayer) {
        PlayMusicCue(kCompletedMusic);
        if (gScene != nullptr) (void)gScene->PlayAnnouncement(kCompletedAnnouncement);
    } else if (!localCleared) {
        // Machines not concerned stop here. If player 2 completes a quest that player 4 also held,
        // the hook below runs for both of them, but the music plays only for player 2.
        return;
    }
    gInterfaceHooks->QuestCompleted(grant.giverOwner, grant.giverId);
}

// Adds at most one to the progress per event and completes nothing; the count is compared with the
// goal in IsGoalMet. Events whose type does not suit the goal are ignored.
void Quest::CheckGoal(int16_t event, int16_t player, GameObject* object) {
    QuestSlot* slot = QuestSlotOf(player);
    if (slot == nullptr || slot->used == 0 || object == nullptr) return;
    // Neutral creatures never count as kills; the death code leaves them out too.
    if (event == kQuestEventUnitKilled && object->GetOwner() == kNeutral) return;
    const int16_t type = slot->quest.goalType;
    const uint32_t goalCode = QuestRecord::CodeOf(slot->quest.goalCode);
    // This is the owner at the moment of the call, so reporting an event before or after the
    // object changes hands can give a different answer.
    const int16_t owner = object->GetOwner();
    const bool hostile = IsHostileOwner(owner, player);
    const bool sameCode = CodeOfObject(object) == goalCode;
    bool counts = false;
    switch (event) {
        case kQuestEventUnitKilled: {
            const Unit* unit = ObjectCast<Unit>(object);
            // A slain hostile hero counts for the hero goal and equally for the goal of killing
            // units of any kind.
            counts = (type == kQuestGoalKillHeroes && hostile && unit != nullptr && unit->IsHero()) ||
                     (type == kQuestGoalKillUnits && hostile) || (type == kQuestGoalKillUnitsOfCode && hostile && sameCode);
            break;
        }
        case kQuestEventBuildingDestroyed:
            counts = (type == kQuestGoalDestroyBuildings && hostile) ||
                     (type == kQuestGoalDestroyBuildingsOfCode && hostile && sameCode);
            break;
        case kQuestEventBuildingCaptured:
            counts = (type == kQuestGoalCaptureBuildings && owner != kNeutral && !IsAlly(owner, player)) ||
                     (type == kQuestGoalOwnCode && sameCode);
            break;
        case kQuestEventBuildingFinished:
            // Finishing a building serves both goals, whereas capturing one serves the owning goal
            // but not the building goal.
            counts = (type == kQuestGoalOwnCode || type == kQuestGoalBuildCode) && sameCode;
            break;
        default: break;
    }
    if (counts) ++slot->progress;
}

// Resource and ownership goals look at the present state, so they can be met now and unmet later.
// The counted goals read the progress kept in the player's slot.
bool Quest::IsGoalMet(int16_t player, const QuestRecord& quest) {
    if (!IsValidSide(player)) return false;
    switch (quest.goalType) {
        case kQuestGoalResource: {
            const int resource = ResourceOfLetter(quest.goalCode[0]);
            return resource >= 0 && gSides[player].resources[resource] >= quest.goalAmount;
        }
        case kQuestGoalOwnCode:
            return gObjects != nullptr && gObjects->PlayerHasBuildingType(player, QuestRecord::CodeOf(quest.goalCode));
        // An answer can't be judged from the game state, so such a goal never counts as met here.
        case kQuestGoalAnswer: return false;
        default:
            // The comparison uses kQuestGoalOwnCode as the highest goal type, so a type added
            // after it is never met until this bound moves.
            if (quest.goalType < 0 || quest.goalType > kQuestGoalOwnCode) return false;
            // The amount comes from the quest passed in but the progress from the slot, so a
            // counted goal is not met while the player holds no quest.
            return gQuestSlots[player].used != 0 && gQuestSlots[player].progress >= quest.goalAmount;
    }
}

// Goal types without a case, such as resources and answers, are available unless the research test
// at the end rules them out.
bool Quest::IsAvailable(int16_t player, const QuestRecord& quest) {
    if (!IsValidSide(player)) return false;
    const int32_t amount = quest.goalAmount;
    const uint32_t code = QuestRecord::CodeOf(quest.goalCode);
    bool available = true;
    switch (quest.goalType) {
        case kQuestGoalKillUnits: {
            const int32_t units = CountOthers(player, 0, true).units;
            // Four fifths of the amount is enough: a goal of 10 needs 8 units. Integer division
            // turns a goal of 1 into 0, hence the separate demand for at least one.
            available = units >= 8 * amount / 10 && units >= 1;
            break;
        }
        case kQuestGoalDestroyBuildings:
        case kQuestGoalCaptureBuildings: available = CountOthers(player, 0, true).buildings >= amount; break;
        case kQuestGoalKillHeroes: {
            int32_t heroes = 0;
            for (int16_t p = 0; p < kSideCount; ++p) {
                // Only sides still in the game count, and only with a hero that is alive at this
                // moment.
                if (p == player || gSides[p].active == 0 || gPlayerRemoved[p] != 0) continue;
                if (gPlayerHeroes[p] != nullptr && gPlayerHeroes[p]->GetHitPoints() > 0) ++heroes;
            }
            available = heroes >= amount && heroes >= 1;
            break;
        }
        case kQuestGoalKillUnitsOfCode: {
            const int32_t units = CountOthers(player, code, true).units;
            // A single kind needs nine tenths, rounded down: a goal of 5 needs 4 units.
            available = units >= 9 * amount / 10 && units >= 1;
            break;
        }
        case kQuestGoalDestroyBuildingsOfCode: {
            const int32_t buildings = CountOthers(player, code, true).buildings;
            available = buildings >= amount && buildings >= 1;
            break;
        }
        case kQuestGoalBuildCode: available = TechAvailable(player, code); break;
        case kQuestGoalOwnCode:
            // A building that the player's race can't build has to be captured, so enough of them
            // must stand with players who are not allies. One in the tech tree needs no such
            // count.
            if (!TechAvailable(player, code)) {
                const int32_t buildings = CountOthers(player, code, false).buildings;
                available = buildings >= amount && buildings >= 1;
            }
            break;
        default: break;
    }
    // A reward of research the player already has withdraws the quest, whatever its goal.
    if (available && quest.giveResearch != 0 &&
        Side::GetResearchLevel(player, QuestRecord::CodeOf(quest.researchCode)) != 0) {
        available = false;
    }
    return available;
}
