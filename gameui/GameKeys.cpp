/*
 * Turns key codes into game actions. HandleGameKey offers a key to a chain of steps in a fixed
 * order: chat line, ability keys, group digits, quick spells, fixed keys, recent-event key, a few
 * built-in keys, and last the bound command table, whose match goes to RunCommand. A step that
 * claims the key ends the chain, so moving a step changes which action wins. The chat entry and
 * the values saved by the pause are kept here, while groups, quick spells and recent events are
 * read from the shared gSelectionGroups block.
 */
#include "gameui/GameKeys.h"

#include "audio/GameSoundSets.h"
#include "audio/SoundSystem.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/GameText.h"
#include "engine/core/Options.h"
#include "gameui/ConnectionPanel.h"
#include "gameui/ControlPanel.h"
#include "gameui/ControlPanelCommands.h"
#include "gameui/GameMenuPanel.h"
#include "gameui/GamePanel.h"
#include "gameui/GameScreen.h"
#include "gameui/ItemExchangePanel.h"
#include "gameui/KeyMap.h"
#include "gameui/OptionsPanel.h"
#include "gameui/QuestOfferPanel.h"
#include "gameui/QuestionPanel.h"
#include "gameui/SaveLoadPanel.h"
#include "gameui/SelectionGroups.h"
#include "gameui/SendResourcesPanel.h"
#include "gameui/SpellBookPanel.h"
#include "gameui/TooltipLevel.h"
#include "gameui/UnitAbilities.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/CostsHelpers.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "scenario/GameRunState.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameTick.h"
#include "scenario/VictoryConditions.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/QuestSlot.h"
#include "world/SpellBook.h"
#include "world/SpellTable.h"
#include "world/Unit.h"

#include <algorithm>
#include <iterator>

namespace {

// While open is set, ChatStep takes all keys. The target is fixed when the line is opened (0 for
// Enter, 1 for Ctrl+Enter, 2 for Shift+Enter) and handed over when Enter submits it.
struct ChatEntry {
    uint8_t open = 0;
    int16_t target = 0;
};
ChatEntry gChatEntry;
GAME_STATE(gChatEntry);

// What the pause keeps to give back: the speed and the effects volume before it.
struct PauseState {
    // 0 means that nothing is saved; TogglePause relies on this to tell its own pause from another
    // stop.
    int16_t speed = 0;
    int16_t soundVolume = 0;
};
PauseState gPauseState;
GAME_STATE(gPauseState);

constexpr int32_t kMessageCorner = 2;
constexpr int32_t kSpeedTextUnits = 3;
constexpr int32_t kTooltipTextUnits = 2;
// The text number is this plus the speed: 88 for the pause, 91 for speed 3, 93 for the fastest.
constexpr int32_t kFirstSpeedText = 88;
constexpr int32_t kFirstTooltipText = 67;
constexpr int16_t kFastestSpeed = 5;
constexpr int16_t kStepSpeedUpTo = 4;
constexpr int16_t kRecentEventsCommand = 59;
constexpr int16_t kNoPanel = 0;
constexpr int16_t kQuestMode = 5;
constexpr int16_t kIconStop = 1;
constexpr int16_t kIconOther = 16;
constexpr int32_t kHeroRecordBytes = 12;
// The keypad's layout over the 3 x 3 button grid: keys 1-9 to positions.
constexpr int16_t kKeypadPositions[9] = {6, 7, 8, 3, 4, 5, 0, 1, 2};
constexpr int32_t kQuitTexts[QuestionPanel::kTextCount] = {1143, 1315, 1316, 1314, 1313};
constexpr int32_t kResignTexts[QuestionPanel::kTextCount] = {1130, 1135, 1136, 1314, 1313};
constexpr int16_t kQuitQuestion = 5;
constexpr int16_t kResignQuestion = 4;

// The control panel's command buttons the command keys press, by command.
struct IconKey {
    int16_t command;
    int16_t icon;
};
// The pair {11, 31} makes command 11 press the button with icon 31. A command listed here never
// reaches the switch in RunCommand.
constexpr IconKey kIconKeys[] = {
    {11, 31}, {12, 32}, {13, 33}, {14, 7}, {15, 17}, {16, 3}, {17, 18}, {34, 4}, {35, 6}, {36, 2}, {37, 19}, {45, 5},
};

bool IsNetworkGame() { return gGameMode == kGameModeMultiplayer; }
bool IsRunning() { return gGameRunState == kGameRunRunning; }

// Without a map the answer is kNoPanel as well, so NoPanelOpen is then true.
int16_t OpenPanelKind() {
    return gMap != nullptr && gMap->Popup() != nullptr ? gMap->Popup()->PanelKind() : kNoPanel;
}
bool NoPanelOpen() { return OpenPanelKind() == kNoPanel; }

void ClosePanel() {
    if (gMap != nullptr) gMap->ClosePopup();
}

// Takes over the panel: it goes to the map or, without one, is deleted here, so callers can pass a
// new panel directly and must not use it afterwards.
void AttachPanel(MapPopup* panel) {
    if (panel == nullptr) return;
    if (gMap == nullptr) {
        delete panel;
        return;
    }
    gMap->AttachPopup(panel);
}

void ShowText(int32_t text, int32_t units) {
    if (gWorldEffects == nullptr) return;
    gWorldEffects->SetMessageText(GetGameText(text), kMainMessageBox);
    gWorldEffects->ShowMessageBox(kMessageCorner, units, kMessageBoxKeepColour, kMainMessageBox);
}

void CenterOn(const GameObject* object) {
    if (gMap == nullptr || object == nullptr || object->GetSprite() == nullptr) return;
    (void)gMap->CenterViewOn(object->GetSprite()->GetTileColumn(), object->GetSprite()->GetTileRow());
}

// Stricter than LocalPlayerHero: a hero in the dead state or without hit points counts as none.
Unit* LivingLocalHero() {
    Unit* hero = LocalPlayerHero();
    if (hero == nullptr || hero->GetState() == kObjectStateDead || hero->GetHitPoints() <= 0) return nullptr;
    return hero;
}

// Looks at the first selected object alone; null when that is no unit or belongs to another
// player.
Unit* FirstSelectedOwnUnit() {
    if (gObjects == nullptr) return nullptr;
    Unit* unit = ObjectCast<Unit>(gObjects->GetFirstSelected());
    return unit != nullptr && unit->GetOwner() == gLocalPlayer ? unit : nullptr;
}

void RefreshPanel() { GamePanel::RestoreControlPanel(); }

// --- commands ---

void SelectHero(bool addToUnits) {
    Unit* hero = LivingLocalHero();
    if (hero == nullptr || gObjects == nullptr) return;
    // The hero joins a selection that starts with a unit. With a building or nothing selected,
    // command 19 does the same as command 20.
    if (addToUnits && ObjectCast<Unit>(gObjects->GetFirstSelected()) != nullptr) {
        (void)hero->ToggleSelect(true);
    } else {
        (void)hero->Select(true);
    }
}

void OpenSpellBook() {
    Unit* hero = LivingLocalHero();
    if (hero == nullptr) return;
    SpellBookContents contents{};
    SpellBook::BuildContents(static_cast<int16_t>(gLocalPlayer), hero->GetId(), contents);
    // A hero who knows no spell gets no book; the key then does nothing.
    if (std::none_of(std::begin(contents.known), std::end(contents.known), [](uint8_t k) { return k != 0; })) return;
    AttachPanel(new SpellBookPanel(contents));
}

void ToggleHeroCircles() {
    if (gWorldEffects == nullptr) return;
    if (gSelectionGroups.heroCircles != 0) {
        gSelectionGroups.heroCircles = 0;
        gWorldEffects->HideUnitCircles();
        return;
    }
    gSelectionGroups.heroCircles = 1;
    // Room for one record per side. The count is clamped to kSideCount below, so ShowUnitCircles
    // is never told of more records than the list holds.
    uint8_t list[kHeroRecordBytes * kSideCount] = {};
    const int32_t count = gObjects != nullptr ? gObjects->ListHeroes(list) : 0;
    gWorldEffects->ShowUnitCircles(std::min<int32_t>(count, kSideCount), list);
}

// Only the sign of step matters; the speed moves by one within 1 to 5. Speed 0 is the pause and is
// refused here, since leaving it must go through TogglePause to bring the volume back. At 4 a step
// up gives 5, and a further one returns without a message.
void ChangeSpeed(int16_t step) {
    if (IsNetworkGame() || gGameSpeed == 0) return;
    if (step > 0) {
        if (gGameSpeed >= kFastestSpeed) return;
        gGameSpeed = gGameSpeed <= kStepSpeedUpTo ? static_cast<int16_t>(gGameSpeed + 1) : kFastestSpeed;
    } else {
        if (gGameSpeed <= 1) return;
        gGameSpeed = static_cast<int16_t>(gGameSpeed - 1);
    }
    ShowText(kFirstSpeedText + gGameSpeed, kSpeedTextUnits);
}

void StepTooltipLevel() {
    // Runs 0, 1, 2 and back to 0; a level above 2 also falls back to 0.
    gTooltipLevel = static_cast<int16_t>(gTooltipLevel >= 2 ? 0 : gTooltipLevel + 1);
    ShowText(kFirstTooltipText + gTooltipLevel, kTooltipTextUnits);
}

void SetStance(int16_t stance) {
    // The first selected object must be an own unit, though the stance then goes to the whole
    // selection.
    if (FirstSelectedOwnUnit() == nullptr || gObjects == nullptr) return;
    gObjects->SetSelectionStance(stance);
    if (gControlPanel != nullptr) {
        gControlPanel->InvalidateArea(kPanelAreaCommands);
        gControlPanel->Refresh(1);
        gControlPanel->InvalidateArea(kPanelAreaCommands);
        gControlPanel->InvalidateArea(kPanelAreaSelection);
    }
    PlayClickVoice();
}

// Ctrl+A, Ctrl+S, Ctrl+Z, Ctrl+T: the nearest own units to the view centre, on the whole map or
// in the view, of any type or of the first selected unit's.
void SelectNearestUnits(bool wholeMap, bool sameType) {
    if (gScene == nullptr || gMap == nullptr || gObjects == nullptr) return;
    // -1 stands for units of any type.
    int32_t code = -1;
    if (sameType) {
        const Unit* first = ObjectCast<Unit>(gObjects->GetFirstSelected());
        if (first == nullptr || first->GetSprite() == nullptr) return;
        code = static_cast<int32_t>(first->GetSprite()->GetCode());
    }
    int32_t minX = 0;
    int32_t minY = 0;
    // A maximum below the minimum marks the area as unlimited; the whole-map commands pass it
    // unchanged.
    int32_t maxX = -1;
    int32_t maxY = -1;
    if (!wholeMap) {
        // The area reaches one tile beyond the view on each side. With origin 10 and width 20 the
        // view shows columns 10 to 29 and the search covers 9 to 30. Only the low end is clamped
        // here, at 0.
        minX = std::max(0, gMap->ViewOriginX(0) - 1);
        minY = std::max(0, gMap->ViewOriginY(0) - 1);
        maxX = gMap->ViewOriginX(0) + gMap->ViewWidthInTiles();
        maxY = gMap->ViewOriginY(0) + gMap->ViewHeightInTiles();
    }
    MapSprite* found[kSelectionSlotCount] = {};
    const int32_t count = gScene->FindNearestUnits(static_cast<int16_t>(gLocalPlayer), found, kSelectionSlotCount,
                                                   gMap->ViewCenterX(), gMap->ViewCenterY(), minX, minY, maxX, maxY,
                                                   code);
    if (count <= 0) return;
    // Cleared only after something was found, so a search without result keeps the old selection.
    // It must happen before the loop, because ToggleSelect could otherwise drop a unit that was
    // already selected.
    gObjects->ClearSelection();
    for (int32_t i = 0; i < std::min<int32_t>(count, kSelectionSlotCount); ++i) {
        if (found[i] != nullptr && found[i]->GetOwner() != nullptr) (void)found[i]->GetOwner()->ToggleSelect(true);
    }
}

bool PressIcon(int16_t icon) { return gControlPanel != nullptr && gControlPanel->PressButtonByIcon(icon); }

// Runs the action of command key i.
void RunCommand(int16_t command) {
    // The button table comes first and ends the command even when no button with that icon could
    // be pressed.
    for (const IconKey& entry : kIconKeys) {
        if (entry.command == command) {
            (void)PressIcon(entry.icon);
            return;
        }
    }
    switch (command) {
    case 19: SelectHero(true); break;
    case 20: SelectHero(false); break;
    case 21: OpenSpellBook(); break;
    case 22: OpenItemExchange(); break;
    case 23: OpenQuest(); break;
    case 24:
        if (gObjects != nullptr) CenterOn(gObjects->GetFirstSelected());
        break;
    case 25:
    case 26:
        // Saving and loading need a running game with no panel open, and are refused in
        // multiplayer and in the tutorial. Command 25 opens the panel with 0, command 26 with 1.
        if (IsRunning() && NoPanelOpen() && gGameMode != kGameModeMultiplayer && gGameMode != kGameModeTutorial) {
            (void)SaveLoadPanel::Open(command == 25 ? 0 : 1);
        }
        break;
    case 27:
        // Unlike the resign question below, quitting is offered in any run state and over an open
        // panel, which is closed first.
        ClosePanel();
        RefreshPanel();
        (void)QuestionPanel::Open(kQuitQuestion, kQuitTexts);
        break;
    case 28:
        if (IsRunning() && NoPanelOpen()) (void)QuestionPanel::Open(kResignQuestion, kResignTexts);
        break;
    case 30: ToggleHeroCircles(); break;
    case 31:
    case 56: ChangeSpeed(1); break;
    case 32: ChangeSpeed(-1); break;
    case 33:
        if (IsRunning() && NoPanelOpen()) (void)GameMenuPanel::Open();
        break;
    case 47:
        if (IsRunning() && NoPanelOpen()) (void)OptionsPanel::Open();
        break;
    case 38: StepTooltipLevel(); break;
    case 39:
        // The network check stands here because TogglePause itself makes none; another caller has
        // to decide that for itself.
        if (IsRunning() && !IsNetworkGame()) TogglePauseWithMessage();
        break;
    case 40:
    case 41:
    case 42:
    case 43:
    // Commands 40 to 44 are stances 0 to 4, so the five numbers must stay consecutive.
    case 44: SetStance(static_cast<int16_t>(command - 40)); break;
    case 46: DestroySelection(); break;
    case 49: SelectNearestUnits(true, false); break;
    case 50: SelectNearestUnits(true, true); break;
    case 51: SelectNearestUnits(false, false); break;
    case 52: SelectNearestUnits(false, true); break;
    case 55:
    case 57:
    case 60:
        // The three panels share these conditions; after them exactly one of the tests below
        // matches.
        if (!IsRunning() || !NoPanelOpen() || gGameMode == kGameModeTutorial) break;
        if (command == 55) (void)SendResourcesPanel::Open();
        if (command == 57) ShowVictoryConditions();
        if (command == 60) (void)ConnectionPanel::Open();
        break;
    case 58: SelectNextIdleWorker(); break;
    default:
        // The panels' own keys (0-10) and the keys bound without an action.
        break;
    }
}

// --- the steps of a key ---

bool ChatStep(int32_t key) {
    // An open line consumes each key, Escape included, so no game command runs while the player
    // types. Enter closes the line even when there are no world effects to submit it to.
    if (gChatEntry.open == 0) return false;
    if (key == kKeyEnter) {
        gChatEntry.open = 0;
        if (gWorldEffects != nullptr) gWorldEffects->SubmitChatLine(gChatEntry.target);
    } else if (gWorldEffects != nullptr) {
        gWorldEffects->ChatKey(key);
    }
    return true;
}

void OpenChat(int16_t target) {
    gChatEntry.open = 1;
    gChatEntry.target = target;
    // Key 0 shows the empty line.
    if (gWorldEffects != nullptr) gWorldEffects->ChatKey(0);
}

bool QuickSpellStep(int32_t key) {
    // Slots follow the function keys in order: key 266 is slot 0, key 267 slot 1. A false from
    // this step lets the key go on to the later ones, so a function key without a usable spell can
    // still run a bound command.
    if (key < kKeyF1 || key >= kKeyF1 + kQuickSpellSlotCount) return false;
    Unit* hero = LocalPlayerHero();
    if (hero == nullptr) return false;
    const int16_t spell = gSelectionGroups.quickSpells[key - kKeyF1];
    // The block is checked when it is loaded; the spell still indexes tables here.
    if (spell < 0 || spell >= kSpellCount || spell >= kGrantedSpellSlots) return false;
    const auto side = static_cast<int16_t>(gLocalPlayer);
    // The spell is usable when its command slot is available to the side or a bonus was granted
    // for it; either is enough.
    if (!IsCommandSlotAvailable(side, spell) && gSideSpellBonus[side][spell] == 0) return false;
    (void)SpellBook::CastWithChoice(hero, spell, nullptr);
    // The key counts as used whatever came of the cast.
    return true;
}

// Gives two answers: handled tells whether the key is settled here, and the return value is then
// what HandleGameKey returns. Tab with no building to go to is handled but returns false, so no
// later step sees it.
bool FixedKeyStep(int32_t key, int32_t modifiers, bool& handled) {
    handled = true;
    switch (key) {
    case kKeyTab: return CycleBuildings(false);
    case kKeyShiftTab: return CycleBuildingsBack(false);
    case kKeyCtrlTab: return CycleBuildings(true);
    case kKeyCtrlShiftTab: return CycleBuildingsBack(true);
    case kKeyEscape:
        // With Shift the last queued order goes; without it the button with icon 1 is tried, then
        // the one with icon 16. When nothing was done, handled is reset so that the command table
        // may still use Escape.
        if ((modifiers & kEventModShift) != 0) {
            if (RemoveLastQueuedOrder()) return true;
        } else if (PressIcon(kIconStop) || PressIcon(kIconOther)) {
            return true;
        }
        handled = false;
        return false;
    case kKeyEnd:
        if (ClearQueuedOrders()) return true;
        handled = false;
        return false;
    default:
        break;
    }
    if (key > kKeyPad0 && key <= kKeyPad0 + 9) {
        // Keypad 7 is key 507, index 6, and so position 0; keypad 1 is index 0 and position 6.
        // Keypad 0 is left out by the range test, which keeps the index from becoming -1.
        return gControlPanel != nullptr && gControlPanel->PressButtonAt(kKeypadPositions[key - kKeyPad0 - 1]);
    }
    handled = false;
    return false;
}

bool CenterOnEvent(int32_t index) {
    // The index is not checked; callers must pass 0 to kRecentEventCount - 1. True means that the
    // entry is valid, even when there is no map to move.
    if (gSelectionGroups.eventValid[index] == 0) return false;
    if (gMap != nullptr) (void)gMap->CenterViewOn(gSelectionGroups.eventX[index], gSelectionGroups.eventY[index]);
    return true;
}

void RecentEventStep() {
    const uint32_t now = PlatformTimeMs();
    SelectionGroupsBlock& block = gSelectionGroups;
    // The first press shows event 0, another within 2000 ms event 1, and so on, each jump starting
    // the time anew and the last index wrapping to 0. A time of 0 means no jump yet. The unsigned
    // difference stays right when the millisecond counter wraps.
    if (block.lastJumpTime != 0 && now - block.lastJumpTime <= kRecentEventStepMs) {
        const int32_t next = (block.lastJumpIndex + 1) % kRecentEventCount;
        if (CenterOnEvent(next)) {
            block.lastJumpIndex = next;
            block.lastJumpTime = now;
            return;
        }
    }
    // Reached after a late press or when the next entry is empty: the walk starts over at event 0.
    block.lastJumpIndex = 0;
    (void)CenterOnEvent(0);
    block.lastJumpTime = now;
}

bool CommandTableStep(int32_t key) {
    const int16_t open = OpenPanelKind();
    // One key can serve several commands with different panel contexts; the lowest command whose
    // context fits wins. Context 0 fits everywhere, and without a map contexts are ignored.
    for (int16_t command = 0; command < kCommandKeyCount; ++command) {
        if (gCommandKeys[command] != key) continue;
        const int16_t context = gCommandKeyContext[command];
        if (context != 0 && gMap != nullptr && context != open) continue;
        RunCommand(command);
        // The key is used up even when RunCommand found its conditions unmet and did nothing.
        return true;
    }
    return false;
}

// The selected own object, when there is one, is where a building cycle starts.
GameObject* CycleStart() {
    if (gObjects == nullptr) return nullptr;
    GameObject* first = gObjects->GetFirstSelected();
    // An object outside the player list has no usable place to step from, so the cycle then starts
    // at the list's end for its direction.
    return first != nullptr && first->GetOwner() == gLocalPlayer && first->IsInPlayerList() ? first : nullptr;
}

bool IsCycleTarget(GameObject* object, bool unitProducersOnly) {
    const Building* building = ObjectCast<Building>(object);
    return building != nullptr && building->GetState() != kObjectStateDead && building->IsProductionBuilding() &&
           (!unitProducersOnly || building->IsUnitProducer());
}

// Walks the whole list, and needs gObjects to be checked by the caller.
GameObject* LastOfPlayer() {
    GameObject* last = gObjects->FirstObjectOf(gLocalPlayer);
    while (last != nullptr && last->GetNextOfPlayer() != nullptr) last = last->GetNextOfPlayer();
    return last;
}

// Treats the player's list as a ring and tests each object at most once. With A, B, C in the list
// and B selected, forwards tests C, A, B and backwards A, C, B. The selected building comes last,
// so it is picked again when it is the only match.
bool Cycle(bool forwards, bool unitProducersOnly) {
    if (gObjects == nullptr || !IsValidSide(gLocalPlayer) || CountOwnBuildings() == 0) return false;
    GameObject* head = gObjects->FirstObjectOf(gLocalPlayer);
    if (head == nullptr) return false;
    GameObject* start = CycleStart();
    const auto step = [&](GameObject* object) {
        GameObject* next = forwards ? object->GetNextOfPlayer() : object->GetPrevOfPlayer();
        // The head was checked above, so the list is not empty and stepping past either end still
        // yields an object.
        return next != nullptr ? next : (forwards ? head : LastOfPlayer());
    };
    // From the selected object the walk begins after it; from the head, at the head.
    GameObject* object = start != nullptr ? step(start) : (forwards ? head : LastOfPlayer());
    GameObject* const stop = object;
    do {
        if (IsCycleTarget(object, unitProducersOnly)) {
            (void)object->Select(false);
            CenterOn(object);
            return true;
        }
        object = step(object);
    } while (object != stop);
    return false;
}

}  // namespace

void OpenItemExchange() {
    if (LivingLocalHero() == nullptr || OpenPanelKind() == kPanelKindItemExchange) return;
    ClosePanel();
    AttachPanel(CreateItemExchangePanel());
    RefreshPanel();
}

void OpenQuest() {
    // The side check must come before gQuestSlots is indexed with the local player.
    if (LivingLocalHero() == nullptr || !IsValidSide(gLocalPlayer)) return;
    const QuestSlot& slot = gQuestSlots[gLocalPlayer];
    if (slot.used == 0) return;
    ClosePanel();
    AttachPanel(new QuestOfferPanel(kQuestMode, slot.quest, nullptr));
}

void SetDefaultKeys() {
    // The defaults must be set before the key map is loaded, or they would overwrite its bindings.
    SetDefaultKeyBindings();
    LoadKeyMap();
    SelectionGroups::Reset();
}

bool IsChatEntryOpen() { return gChatEntry.open != 0; }

bool HandleGameKey(int32_t key, int32_t modifiers) {
    if (gGameScreenActive == 0 || gGameOver != 0) return false;
    // Chat has to be first: otherwise a digit typed into the line would recall a group.
    if (ChatStep(key)) return true;
    // An ability key is reported as used but starts nothing here.
    if (IsAbilityKey(key)) return true;
    // Keys 300 to 309 store the selection as groups 0 to 9.
    if (key >= kKeyCtrlDigit0 && key <= kKeyCtrlDigit0 + 9) {
        SelectionGroups::Assign(static_cast<int16_t>(key - kKeyCtrlDigit0));
        return true;
    }
    if (key >= '0' && key <= '9') {
        const auto group = static_cast<int16_t>(key - '0');
        // The first press of a digit recalls its group; pressing it again while that group is
        // selected centres the view on its first object. The key is used up in either case, even
        // when the recall fails.
        if (SelectionGroups::IsSelected(group)) {
            CenterOn(gObjects->GetFirstSelected());
        } else {
            (void)SelectionGroups::Recall(group);
        }
        return true;
    }
    if (QuickSpellStep(key)) return true;
    bool handled = false;
    const bool taken = FixedKeyStep(key, modifiers, handled);
    if (handled) return taken;
    // Tested before the command table because RunCommand has no case for this command; the table
    // would take the key and do nothing.
    if (key == gCommandKeys[kRecentEventsCommand]) {
        RecentEventStep();
        return true;
    }
    switch (key) {
    case kKeyEnter:
        OpenChat(0);
        return true;
    case '[':
    case ']':
        // Turning a formation needs more than one selected object, the first of them an own unit.
        // The brackets are used up even when this does not hold.
        if (gObjects != nullptr && FirstSelectedOwnUnit() != nullptr && gObjects->GetSelectionCount() > 1) {
            key == '[' ? CmdRotateFormationRight() : CmdRotateFormationLeft();
        }
        return true;
    case kKeyHome:
        if (gMap != nullptr && IsValidSide(gLocalPlayer)) {
            (void)gMap->CenterViewOn(gSides[gLocalPlayer].startX, gSides[gLocalPlayer].startY);
        }
        return true;
    case kKeyCtrlEnter:
    case kKeyShiftEnter:
        // Outside network games both keys are used up without opening a line.
        if (IsNetworkGame()) OpenChat(key == kKeyCtrlEnter ? 1 : 2);
        return true;
    default:
        break;
    }
    // A panel's own key that the panel did not take is swallowed by the command table.
    return CommandTableStep(key);
}

void TogglePause(bool showMessage) {
    // Pausing at speed 3 and volume 80 saves both and sets both to 0; the next call puts 3 and 80
    // back. The saved pair is written only while the game runs, so it cannot be overwritten with
    // the zeros of a pause.
    if (gGameSpeed != 0) {
        gPauseState.speed = gGameSpeed;
        gPauseState.soundVolume = gOptions.soundVolume;
        gGameSpeed = 0;
        gOptions.soundVolume = 0;
    } else if (gPauseState.speed != 0) {
        gGameSpeed = gPauseState.speed;
        gOptions.soundVolume = gPauseState.soundVolume;
        // Marks the saved pair as spent, so a later stop made elsewhere does not bring back old
        // values.
        gPauseState.speed = 0;
    } else {
        // Stopped without this pause (nothing saved): going on at the slowest speed keeps the
        // game from staying frozen and silent.
        gGameSpeed = 1;
    }
    if (gScene != nullptr) {
        // Both calls come after the volume option has its new value, since the option alone does
        // not touch the scene's sound state.
        gScene->BuildVolumeTable();
        (void)gScene->UpdateAmbience();
    }
    if (showMessage) ShowText(kFirstSpeedText + gGameSpeed, kSpeedTextUnits);
}

void TogglePauseWithMessage() { TogglePause(true); }

bool ClearQueuedOrders() {
    if (gObjects == nullptr) return false;
    bool changed = false;
    for (GameObject* object = gObjects->GetFirstSelected(); object != nullptr; object = object->GetNextSelected()) {
        Unit* unit = ObjectCast<Unit>(object);
        // The first order is the one being carried out, so a count of 1 or less means nothing is
        // queued. Selected buildings are passed over.
        if (unit == nullptr || unit->Orders().Count() <= 1) continue;
        unit->Orders().ClearAfterFirst();
        changed = true;
    }
    if (changed && gMap != nullptr) gMap->RequestFullRedraw();
    return changed;
}

bool RemoveLastQueuedOrder() {
    if (gObjects == nullptr) return false;
    bool changed = false;
    for (GameObject* object = gObjects->GetFirstSelected(); object != nullptr; object = object->GetNextSelected()) {
        Unit* unit = ObjectCast<Unit>(object);
        if (unit == nullptr || unit->Orders().Count() <= 1) continue;
        // With at least two orders the tail is never the current one. Each call takes one order
        // per unit: three become two, and a unit down to its current order is left alone.
        unit->Orders().Remove(unit->Orders().Tail());
        changed = true;
    }
    if (changed && gMap != nullptr) gMap->RequestFullRedraw();
    return changed;
}

bool CycleBuildings(bool unitProducersOnly) { return Cycle(true, unitProducersOnly); }

bool CycleBuildingsBack(bool unitProducersOnly) { return Cycle(false, unitProducersOnly); }

int32_t CountOwnBuildings() {
    if (gObjects == nullptr || !IsValidSide(gLocalPlayer)) return 0;
    int32_t count = 0;
    for (GameObject* object = gObjects->FirstObjectOf(gLocalPlayer); object != nullptr;
         object = object->GetNextOfPlayer()) {
        // Counts buildings of any state and type, so a count above 0 does not promise that Cycle
        // finds a target.
        if (ObjectCast<Building>(object) != nullptr) ++count;
    }
    return count;
}
