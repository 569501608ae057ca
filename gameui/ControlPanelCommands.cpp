/*
 * Turns control panel presses into pointer modes, button areas, popups, direct unit orders and
 * network records. A command looks up the current selection and the local side at the moment of
 * the press, and gives up quietly or with an announcement when something it needs is missing.
 * Commands that pay through PayLocal compare the balance with the price first and send the payment
 * ahead of the effect. The rate gates are the state kept here between presses. A gate is stamped
 * the moment it lets a press through, so the order of a command's checks decides which refused
 * presses still cost the player a wait.
 */
#include "gameui/ControlPanelCommands.h"

#include "ai/world/AiSpellTargets.h"
#include "audio/GameSoundSets.h"
#include "audio/MusicManager.h"
#include "audio/SoundSystem.h"
#include "audio/world/SceneSound.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/GameText.h"
#include "engine/core/Options.h"
#include "gameui/ControlPanel.h"
#include "gameui/GameMenuPanel.h"
#include "gameui/GamePanel.h"
#include "gameui/GameScreen.h"
#include "gameui/PointerTarget.h"
#include "gameui/ProductList.h"
#include "gameui/ProductionPanel.h"
#include "gameui/RepairPanel.h"
#include "gameui/SpellBookPanel.h"
#include "gameui/TransmutePanel.h"
#include "gameui/UnitAbilities.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/UnitSoundEvents.h"
#include "map/WorldEffects.h"
#include "net/EmpowerListMessage.h"
#include "net/GroupMorphMessage.h"
#include "net/MessageRecord.h"
#include "net/MorphReplaceMessage.h"
#include "net/PaidSpellCasts.h"
#include "net/PlayerState.h"
#include "net/ResourceChangeMessage.h"
#include "net/SpellEffectMessage.h"
#include "net/TimedBoostMessage.h"
#include "net/UnitListFlagMessage.h"
#include "net/UnitSpawnMessage.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformWindow.h"
#include "platform/win/WindowMessages.h"
#include "rules/Costs.h"
#include "rules/ResearchCost.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "scenario/GameTick.h"
#include "world/Building.h"
#include "world/BuildingProducts.h"
#include "world/ObjectManager.h"
#include "world/OrderNode.h"
#include "world/Spell.h"
#include "world/Unit.h"

#include <algorithm>

namespace {

// The time of an action's last run (or last error sound) on the platform clock; a gate that never
// opened lets the first press through whatever the clock reads.
struct RateGate {
    uint32_t last = 0;
    // Tells a gate that never opened from one stamped at 0. Without it, a first press at clock 500
    // against a 1000 ms interval would give 500 - 0 < 1000 and be refused.
    uint8_t used = 0;
};

constexpr uint32_t kLongLimitMs = 3000;
constexpr uint32_t kShortLimitMs = 1000;

RateGate gBuyGate;
GAME_STATE(gBuyGate);
RateGate gSacrificeGate;
GAME_STATE(gSacrificeGate);
RateGate gHolyGate;
GAME_STATE(gHolyGate);
RateGate gHealingGate;
GAME_STATE(gHealingGate);
RateGate gCorpseGate;
GAME_STATE(gCorpseGate);
RateGate gBrewSoundGate;
GAME_STATE(gBrewSoundGate);
// Each action that can fail with the error sound keeps its own stamp.
RateGate gIdleWorkerErrorGate;
GAME_STATE(gIdleWorkerErrorGate);
RateGate gHolyErrorGate;
GAME_STATE(gHolyErrorGate);

// True (and the stamp taken) when the gate last opened at least interval ago.
bool Pass(RateGate& gate, uint32_t interval) {
    const uint32_t now = PlatformTimeMs();
    // Unsigned difference: the 32-bit clock may wrap between presses.
    if (gate.used != 0 && now - gate.last < interval) return false;
    // The stamp moves only when the gate opens, so refused presses don't prolong the wait. With a
    // 1000 ms interval and an opening at 5000, presses at 5400 and 5900 fail and one at 6000
    // passes.
    gate.last = now;
    gate.used = 1;
    return true;
}

constexpr int16_t kBuildingSelected = 5;
// The two shortage values are announcement numbers for Announce; the resource constants below them
// index the amounts.
constexpr int16_t kShortOfResource0 = 17;
constexpr int16_t kShortOfResource2 = 20;
constexpr int kResource0 = 0;
constexpr int kResource2 = 2;
constexpr float kCentrePanValue = 64.0f;
constexpr int16_t kOrderSoundEvent = 5;
constexpr int16_t kStopSoundEvent = 0;
constexpr int kFormationMusicCue = 18;
constexpr uint8_t kTimedValueNone = 255;

// Pass runs before the sound system is checked, so the stamp is taken even when there is nothing
// to play the sound. Repeated failures within a second stay silent.
void Error(RateGate& gate) {
    if (!Pass(gate, kShortLimitMs) || gSoundSystem == nullptr) return;
    (void)gSoundSystem->PlaySoundOnce("Error.wav", 0, kCentrePanValue, gOptions.soundVolume, kSoundSourceEffects);
}

void Announce(int16_t announcement) {
    if (gScene != nullptr) (void)gScene->PlayAnnouncement(announcement);
}

void SetArea0(int16_t state) {
    if (gControlPanel != nullptr) gControlPanel->SetAreaState(0, state);
}

void Refresh() {
    if (gControlPanel != nullptr) gControlPanel->Refresh(true);
}

// Puts the pointer and button area into a pending state together. CmdBack is the way out of both:
// it resets the mode to none and restores the area that fits the selection.
void Point(int16_t mode) {
    GameScreen::SetCommandMode(mode, 0, 0, 0, 0);
    PlayClickVoice();
    SetArea0(kButtonsPlacing);
}

// 0 stands for no map or no popup, which is why ClosePanelOfKind tests for it before comparing
// kinds.
uint8_t OpenPanelKind() { return gMap != nullptr && gMap->Popup() != nullptr ? gMap->Popup()->PanelKind() : 0; }

// A popup of another kind is left open. Callers with a single kind to close pass it twice.
void ClosePanelOfKind(uint8_t a, uint8_t b) {
    const uint8_t open = OpenPanelKind();
    if (open != 0 && (open == a || open == b)) gMap->ClosePopup();
}

// Takes over the panel: the map receives it, or it is deleted here when there is no map. Callers
// can therefore pass a fresh allocation and must not touch the pointer afterwards.
void OpenPanel(MapPopup* panel) {
    if (gMap != nullptr) gMap->AttachPopup(panel);
    else delete panel;
}

// The key-down state is the top bit of the result, so a negative value means the key is held at
// this moment.
bool KeyHeld(int virtualKey) { return PlatformAsyncKeyState(virtualKey) < 0; }

int16_t LocalSide() { return static_cast<int16_t>(gLocalPlayer); }

// An invalid side reads as a balance of 0, so a check against a positive price fails as a plain
// shortage instead of indexing outside gSides.
int16_t LocalResource(int resource) {
    const int16_t side = LocalSide();
    return IsValidSide(side) ? gSides[side].resources[resource] : 0;
}

// Fills one slot and leaves the others at zero. It does not look at the balance, so callers must
// compare first. The amount is narrowed to 16 bits; the largest sum passed here is 25 * 10 = 250.
void PayLocal(int resource, int32_t amount) {
    ResourceAmounts amounts = {};
    amounts.amounts[resource] = static_cast<int16_t>(amount);
    SendResourceSpend(LocalSide(), amounts);
}

template <typename T>
T* FirstSelectedAs() {
    return ObjectCast<T>(FirstSelectedObject());
}

// An object without a sprite gives 0, which fails the comparisons with four-letter codes made by
// the commands below.
uint32_t CodeOf(const GameObject& object) {
    return object.GetSprite() != nullptr ? object.GetSprite()->GetCode() : 0;
}

bool IsResearched(const char* code) { return HasResearchDone(LocalSide(), MakeFourCharCode(code)); }

void PostSound(GameObject* object, int16_t code) {
    if (object != nullptr) PostUnitSoundEvent(object->GetSprite(), 1, code);
}

// The selection keeps formation round its leader's cell, as a fresh order would.
void RegroupOnLeader(Unit& leader) {
    const MapSprite* sprite = leader.GetSprite();
    // Without a sprite there is no cell to gather on, so the move is left out, but the sound, the
    // order lines and the music cue still follow.
    if (sprite != nullptr) {
        gObjects->MoveGroup(sprite->GetTileColumn(), sprite->GetTileRow(), false, nullptr, QueuePlacement::Front, true);
    }
    PostSound(gObjects->GetSelectionLeader(), kOrderSoundEvent);
    if (gWorldEffects != nullptr) gWorldEffects->FlashOrderLines();
    PlayMusicCue(kFormationMusicCue);
}

void RotateFormation(bool right) {
    if (gObjects == nullptr) return;
    Unit* leader = gObjects->GetFormationLeader(nullptr);
    if (leader == nullptr) return;
    PlayClickVoice();
    if (right) leader->RotateFormationRight();
    else leader->RotateFormationLeft();
    // The turn must come before the regroup, because the group move is what sends the units to
    // places that fit the new facing.
    RegroupOnLeader(*leader);
}

// The ids and players of the units the test lets through, in selection order.
template <typename Test>
UnitListRecord ListSelectedUnits(Test test) {
    UnitListRecord list;
    for (GameObject* object = FirstSelectedObject(); object != nullptr; object = object->GetNextSelected()) {
        Unit* unit = ObjectCast<Unit>(object);
        // Units the test refuses use up no room in the list. The walk ends when Add returns false,
        // so the rest of a longer selection is left out, and callers must price by list.count and
        // not by the selection count.
        if (unit == nullptr || !test(*unit)) continue;
        if (!list.Add(static_cast<int16_t>(unit->GetId()), unit->GetOwner())) break;
    }
    return list;
}

// Spells 4 (weather) cast by a selected own building, paid in resource 2.
void CastBuildingWeather(int16_t price, int16_t weather) {
    Building* building = FirstSelectedAs<Building>();
    if (building == nullptr || building->GetOwner() != LocalSide()) return;
    if (LocalResource(kResource2) < price) {
        Announce(kShortOfResource2);
        return;
    }
    PayLocal(kResource2, price);
    SpellCastRecord record{};
    record.casterId = static_cast<int16_t>(building->GetId());
    record.casterPlayer = static_cast<uint8_t>(building->GetOwner());
    record.hostFirst = 1;
    // The cast names no target; the weather number travels in actionValues[0] instead.
    record.targetCount = 0;
    record.key = kTimedValueNone;
    record.casterSprite = SpellSpriteCode("EZ19");
    record.action = kSpellActionWeather;
    record.actionValues[0] = weather;
    record.spriteMode = -1;
    SendToHost(record);
    PlayClickVoice();
    SetArea0(kBuildingSelected);
}

// Looks up what the local side pays to go from the source code to the new one, and does nothing if
// there is no such price. The balance is not compared here: the full cost travels inside the morph
// message, so PayLocal must not be called as well.
void Morph(const char* newCode, const char* sourceCode) {
    ResearchCost price = {};
    const uint32_t code = MakeFourCharCode(newCode);
    if (!GetCostForSide(code, MakeFourCharCode(sourceCode), LocalSide(), price)) return;
    ResourceAmounts cost = {};
    for (int r = 0; r < kResourceCount; ++r) cost.amounts[r] = price.costs[r];
    SendGroupMorph(LocalSide(), code, cost);
}

// The collector fills the list for the first selected unit. Its result is ignored, so the panel
// opens even when nothing was collected. The refresh runs whether or not a panel was opened.
void OpenBuildList(bool (*collect)(Unit&, ProductList&)) {
    PlayClickVoice();
    Unit* worker = FirstSelectedAs<Unit>();
    if (worker != nullptr && gMap != nullptr) {
        ClosePanelOfKind(kPanelKindProduction, kPanelKindTutorialText);
        ProductList list;
        (void)collect(*worker, list);
        OpenPanel(new ProductionPanel(&list, true));
    }
    Refresh();
}

}  // namespace

// --- pointer commands and menus ---

void CmdMove(int16_t) { Point(kCommandModeMove); }
void CmdAttack(int16_t) { Point(kCommandModeAttack); }
void CmdPatrol(int16_t) { Point(kCommandModePatrol); }
void CmdFollow(int16_t) { Point(kCommandModeFollow); }

void CmdRally(int16_t) {
    PlayClickVoice();
    SetArea0(kButtonsPlacing);
    // Does the same work as Point in another order, and adds a forced refresh at the end.
    GameScreen::SetCommandMode(kCommandModeRally, 0, 0, 0, 0);
    Refresh();
}

void CmdFormationMenu(int16_t) {
    PlayClickVoice();
    SetArea0(kButtonsFormations);
}

void CmdStance(int16_t) {
    if (gControlPanel != nullptr) gControlPanel->OpenStanceList();
    PlayClickVoice();
}

// Cancels whatever is pending: the popup and placement preview go first, then the pointer mode,
// and last the area is chosen again from the selection. The steps after the map block also run
// without a map.
void CmdBack(int16_t) {
    if (gMap != nullptr) {
        gMap->ClosePopup();
        (void)gMap->SetPlacementPreview(false, 0, 0, 0, nullptr);
        gMap->RequestFullRedraw();
    }
    PlayClickVoice();
    GameScreen::SetCommandMode(kCommandModeNone, 0, 0, 0, 0);
    SetArea0(GetSelectionKind());
    Refresh();
}

void OpenGameMenu(int16_t) {
    // The tutorial's text keeps the game menu shut until it is read.
    if (OpenPanelKind() == kPanelKindTutorialText) return;
    if (gMap != nullptr) gMap->ClosePopup();
    PlayClickVoice();
    (void)GameMenuPanel::Open();
}

// --- selection and orders ---

void CmdStop(int16_t) {
    if (gObjects == nullptr) return;
    GameObject* leader = gObjects->GetSelectionLeader();
    if (leader == nullptr) return;
    PostSound(leader, kOrderSoundEvent);

    // A worker busy inside a site or a repair is let out after the orders stop.
    Building* workplace = nullptr;
    // Only a hidden leader can be inside a building, so the walk over its player's objects is
    // spared otherwise. The building is recognised by having the leader as its worker.
    if (leader->IsHidden()) {
        for (GameObject* object = gObjects->FirstObjectOf(leader->GetOwner()); object != nullptr;
             object = object->GetNextOfPlayer()) {
            Building* building = ObjectCast<Building>(object);
            if (building != nullptr && building->GetWorker() == leader) {
                workplace = building;
                break;
            }
        }
    }

    for (GameObject* object = gObjects->GetFirstSelected(); object != nullptr; object = object->GetNextSelected()) {
        Unit* unit = ObjectCast<Unit>(object);
        if (unit == nullptr) continue;
        // The running order is finished before the queue is cleared, so that it gets its proper
        // ending; clearing alone would just drop it.
        if (OrderNode* current = unit->Orders().Head()) (void)unit->FinishOrder(current);
        unit->Orders().Clear();
        PostSound(unit, kStopSoundEvent);
        // A unit whose formation leader is not part of the selection leaves the formation; one
        // stopped together with its leader keeps its place.
        if (!unit->IsFormationLeaderSelected()) unit->ClearFormationLeader();
    }

    // The worker is asked for again because finishing its order in the loop may already have
    // emptied the building.
    if (workplace != nullptr && workplace->GetWorker() != nullptr) workplace->ReleaseWorker();
    PlayClickVoice();
}

// The first selected unit able to convert takes the command, and the return keeps the others out
// of it. Shift is tested before Alt, so Shift wins when both are held.
void CmdConvert(int16_t) {
    PlayClickVoice();
    for (GameObject* object = FirstSelectedObject(); object != nullptr; object = object->GetNextSelected()) {
        Unit* unit = ObjectCast<Unit>(object);
        if (unit == nullptr || !unit->GetConversionParams(nullptr, nullptr)) continue;
        int32_t mode = Unit::kConvertNow;
        if (KeyHeld(kVkShift)) mode = Unit::kConvertAfterQueue;
        else if (KeyHeld(kVkMenu)) mode = Unit::kConvertFirst;
        (void)unit->StartConversion(mode);
        return;
    }
}

void CmdChooseFormation(int16_t value) {
    PlayClickVoice();
    // The range check comes before the narrowing to uint8_t below; a value of -1 would otherwise
    // turn into shape 255.
    if (gObjects == nullptr || value < 0 || value > 7) return;
    Unit* leader = gObjects->GetFormationLeader(nullptr);
    if (leader == nullptr) return;
    leader->SetFormationShape(static_cast<uint8_t>(value));
    RegroupOnLeader(*leader);
}

void CmdRotateFormationRight(int16_t) { RotateFormation(true); }
void CmdRotateFormationLeft(int16_t) { RotateFormation(false); }

void CmdUnload(int16_t) {
    // Read once before the loop, so all transports in the selection get the same mode even if
    // Shift is let go meanwhile.
    const int16_t mode = KeyHeld(kVkShift) ? 1 : 0;
    for (GameObject* object = FirstSelectedObject(); object != nullptr; object = object->GetNextSelected()) {
        Unit* unit = ObjectCast<Unit>(object);
        if (unit != nullptr && unit->IsTransport()) (void)unit->StartUnload(mode, -1);
    }
    PlayClickVoice();
}

void CmdSelectWorker(int16_t) {
    Building* building = FirstSelectedAs<Building>();
    if (building != nullptr && building->GetWorker() != nullptr) (void)building->GetWorker()->Select(false);
}

void CmdUngarrisonAll(int16_t) {
    if (Building* building = FirstSelectedAs<Building>()) building->Ungarrison(-1, false);
}

void CmdKeepConvert(int16_t) {
    Building* building = FirstSelectedAs<Building>();
    if (building != nullptr && !building->IsWorkPending() && !building->IsConverting()) building->StartConversion();
}

void CmdLeaveBuilding(int16_t) {
    if (Building* building = FirstSelectedAs<Building>()) {
        // A worker inside takes precedence: it is released and StopWork is not called. Work is
        // stopped from here only when no worker is present and something is pending or under
        // repair.
        if (building->GetWorker() != nullptr) building->ReleaseWorker();
        else if (building->IsWorkPending() || building->IsRepairActive()) building->StopWork(gGameTimeMs);
    }
    PlayClickVoice();
    SetArea0(GetSelectionKind());
    Refresh();
}

// Steps through the local player's idle workers, one per press, by using the selected worker as
// the place to continue from. With workers A, B and C and B selected, it tries C, wraps to the
// head, tries A and stops on reaching B.
void SelectNextIdleWorker(int16_t) {
    if (gObjects == nullptr) return;
    auto isWorker = [](const GameObject* object) {
        const Unit* unit = ObjectCast<Unit>(object);
        return unit != nullptr && unit->GetBuildPower() > 0;
    };
    GameObject* head = gObjects->FirstObjectOf(gLocalPlayer);
    GameObject* selected = gObjects->GetSelectionCount() == 1 ? gObjects->GetFirstSelected() : nullptr;
    // A selection that is not one of the local player's own workers is no place to continue from,
    // so the search falls back to a single pass from the head.
    if (selected != nullptr && (!isWorker(selected) || selected->GetOwner() != gLocalPlayer)) selected = nullptr;

    // From the selected worker on round the list and back to it, else the whole list once.
    GameObject* start = selected != nullptr ? selected->GetNextOfPlayer() : head;
    const bool wraps = selected != nullptr;
    GameObject* object = start;
    bool wrapped = false;
    while (true) {
        if (object == nullptr) {
            // A second arrival at the end stops the search, so it finishes even if the selected
            // worker is never met. Without a selected worker, the first arrival is enough.
            if (!wraps || wrapped) break;
            wrapped = true;
            object = head;
            continue;
        }
        if (object == selected) break;
        // Hidden workers are passed over, since they may be busy inside a building.
        if (isWorker(object) && !object->IsHidden() && object->GetState() == kObjectStateIdle) {
            Unit* worker = ObjectCast<Unit>(object);
            (void)worker->Select(true);
            if (gMap != nullptr && worker->GetSprite() != nullptr) {
                (void)gMap->CenterViewOn(worker->GetSprite()->GetTileColumn(), worker->GetSprite()->GetTileRow());
            }
            return;
        }
        object = object->GetNextOfPlayer();
    }
    Error(gIdleWorkerErrorGate);
}

// --- panels ---

void OpenProductionPanel(int16_t) {
    PlayClickVoice();
    SetArea0(kBuildingSelected);
    Building* building = FirstSelectedAs<Building>();
    // Pending work keeps the panel shut, yet the button area has already been switched and the
    // refresh still follows.
    if (building != nullptr && !building->IsWorkPending() && gMap != nullptr) {
        ClosePanelOfKind(kPanelKindTutorialText, kPanelKindTutorialText);
        ProductList list;
        (void)ListBuildingProducts(*building, list);
        OpenPanel(new ProductionPanel(&list, false));
    }
    Refresh();
}

void CmdBuild(int16_t) { OpenBuildList(&CollectCommandsKind2); }
void CmdBuildWalls(int16_t) { OpenBuildList(&CollectCommandsKind8); }

void CmdSpellBook(int16_t) {
    PlayClickVoice();
    Unit* hero = FirstSelectedAs<Unit>();
    SpellBookContents contents = {};
    // The book opens only when the collector reports success, so a unit without spells gets just
    // the click and the refresh.
    if (hero != nullptr && gMap != nullptr && CollectHeroSpells(hero, &contents)) {
        ClosePanelOfKind(kPanelKindProduction, kPanelKindTutorialText);
        OpenPanel(new SpellBookPanel(contents));
    }
    Refresh();
}

void CmdRepair(int16_t) {
    PlayClickVoice();
    SetArea0(kBuildingSelected);
    if (Building* building = FirstSelectedAs<Building>()) OpenPanel(new RepairPanel(building));
    Refresh();
}

void CmdTransmute(int16_t) {
    PlayClickVoice();
    SetArea0(kBuildingSelected);
    if (FirstSelectedObject() != nullptr && gMap != nullptr) {
        ClosePanelOfKind(kPanelKindTutorialText, kPanelKindTutorialText);
        constexpr int32_t kTitleText = 178;
        constexpr int16_t kRatePercent = 50;
        OpenPanel(new TransmutePanel(GetGameText(kTitleText), kRatePercent, 0));
    }
    Refresh();
}

// --- payments and messages ---

void CmdBuyABBX(int16_t) {
    constexpr int32_t kMostPerPurchase = 10;
    constexpr int32_t kPricePerUnit = 25;
    const int16_t side = LocalSide();
    if (!IsValidSide(side)) return;
    // Buys as many as the army limit leaves room for, up to ten. Limit 50 with 43 in the army
    // gives 7 units for 175; with 20 places free it gives 10 for 250.
    const int32_t n = std::min(gArmyLimit[side] - gArmyCount[side], kMostPerPurchase);
    // The count is tested before the gate, so a press with a full army leaves the stamp alone. A
    // press that fails later, for want of resource 0 or a fitting building, has already started
    // the three-second wait.
    if (n < 1 || !Pass(gBuyGate, kLongLimitMs)) return;
    if (LocalResource(kResource0) < kPricePerUnit * n) {
        Announce(kShortOfResource0);
        return;
    }
    Building* building = FirstSelectedAs<Building>();
    if (building == nullptr || building->GetOwner() != side || CodeOf(*building) != MakeFourCharCode("BPDU")) return;
    int32_t x = 0;
    int32_t y = 0;
    building->GetExitCell(&x, &y);
    // Tested before paying, so an exit cell outside the map costs nothing.
    if (gMap != nullptr && (x < 0 || y < 0 || x >= gMap->WidthInTiles() || y >= gMap->HeightInTiles())) return;

    PayLocal(kResource0, kPricePerUnit * n);
    // The payment is one sum for the whole batch, but every unit needs its own spawn request.
    for (int32_t i = 0; i < n; ++i) SendToHost(UnitSpawnRecord::Request(side, MakeFourCharCode("ABBX"), x, y));
    if (gMap != nullptr) gMap->RequestFullRedraw();
}

void CmdRaiseAUIX(int16_t) {
    Building* building = FirstSelectedAs<Building>();
    if (building != nullptr && building->GetSprite() != nullptr && building->GetOwner() == LocalSide()) {
        MorphReplaceRecord record;
        record.oldId = static_cast<int16_t>(building->GetId());
        record.player = static_cast<uint8_t>(building->GetOwner());
        // The replacement's id is left open as -1; the old id and player identify the building to
        // be replaced.
        record.newId = -1;
        record.code = MakeFourCharCode("AUIX");
        record.tileX = static_cast<uint8_t>(building->GetSprite()->GetTileColumn());
        record.tileY = static_cast<uint8_t>(building->GetSprite()->GetTileRow());
        SendToHost(record);
    }
    PlayClickVoice();
}

void CmdPROD(int16_t) { CastBuildingWeather(40, 0); }

void CmdPDKC(int16_t) {
    // The weather number depends on the state at the moment of the press: 3 while weather is
    // active, otherwise 2.
    const bool weather = gWorldEffects != nullptr && gWorldEffects->IsWeatherActive();
    CastBuildingWeather(100, weather ? 3 : 2);
}

void CmdPHOL(int16_t) {
    Building* building = FirstSelectedAs<Building>();
    // The gate is the last test, so a building with a worker inside does not use up the stamp.
    if (building == nullptr || building->GetWorker() != nullptr || !Pass(gHolyGate, kShortLimitMs)) return;
    if (LocalResource(kResource2) < kHeroSpellCastPrice) {
        Announce(kShortOfResource2);
        return;
    }
    // The error sound has its own gate because gHolyGate was stamped a few lines up; asking that
    // one again would silence it.
    if (!AiShouldAutoCast(building)) {
        Error(gHolyErrorGate);
        return;
    }
    (void)SendHeroSpellCast(building);
    SetArea0(kBuildingSelected);
    Refresh();
    if (gControlPanel != nullptr) gControlPanel->InvalidateArea(0);
}

void CmdPELC(int16_t) {
    GameObject* caster = FirstSelectedObject();
    if (caster == nullptr || !Pass(gHealingGate, kShortLimitMs)) return;
    if (LocalResource(kResource2) < kPaidSpellPrice) {
        Announce(kShortOfResource2);
        return;
    }
    (void)CastPaidSpell(caster);
    PlayClickVoice();
    SetArea0(kBuildingSelected);
}

void CmdPSAC(int16_t) {
    constexpr int32_t kPricePerTarget = 5;
    constexpr int16_t kReplaceTargets = 27;
    if (gObjects == nullptr || !Pass(gSacrificeGate, kLongLimitMs)) return;
    // A spell record holds 24 targets; the rest of a larger selection is left out and not paid for.
    const int32_t n = std::min<int32_t>(gObjects->GetSelectionCount(), kSpellEffectTargets);
    if (n < 1) return;
    if (LocalResource(kResource2) < kPricePerTarget * n) {
        Announce(kShortOfResource2);
        return;
    }
    // The chance grows by two points per target: against a roll of 1 to 100, ten targets succeed
    // on 20 or less, and the full 24 on 48 or less. The roll is made once here and its outcome
    // travels in actionValues[1].
    const int16_t chance = 2 * n >= RollDice(1, 100, 0) ? 1 : 0;
    PayLocal(kResource2, kPricePerTarget * n);

    SpellCastRecord record{};
    // No single object casts this, so the caster id is -1 and just the player is named.
    record.casterId = -1;
    record.casterPlayer = static_cast<uint8_t>(LocalSide());
    record.hostFirst = 1;
    int count = 0;
    for (GameObject* object = gObjects->GetFirstSelected(); object != nullptr && count < n;
         object = object->GetNextSelected()) {
        record.targetPlayers[count] = static_cast<uint8_t>(object->GetOwner());
        record.targetIds[count] = static_cast<int16_t>(object->GetId());
        // A target without a sprite still takes its slot, and its cell keeps the record's initial
        // value, so ids, players and cells stay aligned by index.
        if (const MapSprite* sprite = object->GetSprite()) {
            record.cellX[count] = sprite->GetTileColumn();
            record.cellY[count] = sprite->GetTileRow();
        }
        ++count;
    }
    record.targetCount = static_cast<uint8_t>(count);
    record.key = kTimedValueNone;
    record.targetSprite = SpellSpriteCode("EZ08");
    record.action = kReplaceTargets;
    record.spriteMode = -1;
    record.actionValues[0] = 1;
    record.actionValues[1] = chance;
    record.code = MakeFourCharCode("AADE");
    SendToHost(record);
    RefreshControlPanel(true);
    PlayClickVoice();
}

// Everything is verified before anything is spent: the research, the exact count, the code of
// every selected object, and the price. A failed test leaves without payment or changed orders.
void CmdPWSP(int16_t) {
    if (gObjects == nullptr || !IsResearched("PWSP")) return;
    // Four of them gather into one: anything else selected would walk off with the merge.
    const uint32_t partCode = MakeFourCharCode("AEBX");
    if (gObjects->GetSelectionCount() != kMergePartnerCount) return;
    for (GameObject* object = gObjects->GetFirstSelected(); object != nullptr; object = object->GetNextSelected()) {
        // Having every object pass this cast is what lets the later loop use the unit pointer
        // without a null check.
        if (ObjectCast<Unit>(object) == nullptr || CodeOf(*object) != partCode) return;
    }
    Unit* first = FirstSelectedAs<Unit>();
    if (first == nullptr || first->GetSprite() == nullptr) return;

    ResearchCost price = {};
    if (!GetCostForSide(MakeFourCharCode("AEAX"), partCode, LocalSide(), price)) return;
    if (LocalResource(kResource2) < price.costs[kResource2]) return;
    SpendThirdResource(LocalSide(), price.costs[kResource2]);

    // One order is shared by all four: it points at the first unit and its cell, and the first
    // unit receives it too.
    OrderNode gather;
    gather.kind = kOrderMerge;
    gather.x = first->GetSprite()->GetTileColumn();
    gather.y = first->GetSprite()->GetTileRow();
    gather.targetId = first->GetId();
    gather.targetPlayer = first->GetOwner();
    int index = 0;
    for (GameObject* object = gObjects->GetFirstSelected(); object != nullptr; object = object->GetNextSelected()) {
        Unit* unit = ObjectCast<Unit>(object);
        // As in CmdStop, the running order is finished before the queue is emptied; the merge
        // order then stands alone in it.
        if (OrderNode* current = unit->Orders().Head()) (void)unit->FinishOrder(current);
        unit->Orders().Clear();
        (void)unit->Orders().PushBack(gather);
        PostSound(unit, kStopSoundEvent);
        // An idle unit has no running order whose end would lead on to the next, so it is started
        // by hand.
        if (unit->GetState() == kObjectStateIdle) (void)unit->StartNextOrder();
        // All the partner ids are kept on the first unit, in selection order and including its
        // own, in slots 0 to 3.
        first->SetMergePartner(index++, unit->GetId());
    }
    RefreshControlPanel(false);
    PlayClickVoice();
    PostSound(gObjects->GetSelectionLeader(), kOrderSoundEvent);
}

void CmdDwarvenBrew(int16_t) {
    constexpr int32_t kPricePerUnit = 20;
    if (FirstSelectedAs<Unit>() == nullptr || !IsResearched("PDRU")) return;
    const UnitListRecord list = ListSelectedUnits([](const Unit& unit) { return unit.Special().canEmpower != 0; });
    if (list.count == 0) return;
    // Counts just the units that made it into the list: three of them need 60 of resource 0,
    // however many others are selected.
    if (LocalResource(kResource0) < kPricePerUnit * list.count) {
        Announce(kShortOfResource0);
        return;
    }
    // Each listed unit's empowerment takes its 20 of resource 0 as every machine applies the list,
    // so no separate payment goes with it.
    SendEmpowerList(list);
    // The gate limits the sound alone. It comes after the send, so a quick second press still
    // takes effect but is silent.
    if (!Pass(gBrewSoundGate, kShortLimitMs)) return;
    if (const Unit* unit = list.FindUnit(0); unit != nullptr && unit->GetSprite() != nullptr) {
        PlaySoundAtCell("DwarvenBrew.wav", unit->GetSprite()->GetTileColumn(), unit->GetSprite()->GetTileRow());
    }
}

void CmdPTHA(int16_t) {
    if (FirstSelectedAs<Unit>() == nullptr || !IsResearched("PTHA")) return;
    const uint32_t code = MakeFourCharCode("AMIX");
    const UnitListRecord list =
        ListSelectedUnits([code](const Unit& unit) { return CodeOf(unit) == code && !unit.IsListFlagSet(); });
    if (list.count == 0) return;
    SendUnitListFlag(list);
    PlayClickVoice();
}

void CmdPFAN(int16_t) {
    TimedBoostRecord record;
    for (GameObject* object = FirstSelectedObject(); object != nullptr; object = object->GetNextSelected()) {
        // Takes selected objects of any kind, without a type test, until the list refuses one.
        if (!record.units.Add(static_cast<int16_t>(object->GetId()), object->GetOwner())) break;
    }
    record.level = kHighestBoostLevel;
    SendToAll(record);
    PlayClickVoice();
}

void CmdCorpseAbility(int16_t) {
    Unit* unit = FirstSelectedAs<Unit>();
    // Tested before the gate, so a dead or hidden unit does not start the one-second wait.
    if (unit == nullptr || unit->GetHitPoints() <= 0 || unit->IsHidden()) return;
    if (!Pass(gCorpseGate, kShortLimitMs)) return;
    (void)Spell::CastHarvestCorpses(unit, 0);
}

// The source code in each pair fixes the order of the steps: AUIX leads to AUJX or AUKX, AUKX to
// AUXX, and AUJX to AULX or AUMX. The price is looked up for the pair, so changing a source
// changes what is charged.
void CmdMorphAUJX(int16_t) { Morph("AUJX", "AUIX"); }
void CmdMorphAUKX(int16_t) { Morph("AUKX", "AUIX"); }
void CmdMorphAUXX(int16_t) { Morph("AUXX", "AUKX"); }
void CmdMorphAULX(int16_t) { Morph("AULX", "AUJX"); }
void CmdMorphAUMX(int16_t) { Morph("AUMX", "AUJX"); }

void CmdUnitAbility(int16_t value) { (void)UseUnitAbility(value); }
