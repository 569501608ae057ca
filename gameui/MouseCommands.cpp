// The pointer on the map turned into commands: presses by command mode, the selection press and
// its rectangle, wall lines, and the release that ends a mode. Also DestroySelection.

#include "gameui/GameScreen.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/Options.h"
#include "gameui/ControlPanel.h"
#include "gameui/PlayerCommand.h"
#include "gameui/PointerTarget.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "net/PlayerState.h"
#include "net/RemoveUnitMessage.h"
#include "rules/SideRecord.h"
#include "scenario/GameTick.h"
#include "scenario/GameWorldState.h"
#include "scenario/ScriptedSequence.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PlacementChecks.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Values of the kind argument of MouseToCommand. Any other kind returns false with the command
// reset.
constexpr int32_t kPress = 1;
constexpr int32_t kRelease = 2;
constexpr int32_t kDragMove = 3;
// Bounds the sprite lookup of RectangleRelease, not the selection itself: the command carries the
// corners of the box and not the units found, so a box over 40 units is not cut to 32 here.
constexpr int32_t kMaxRectangleUnits = 32;
// MayRemove refuses a building with this code even when it is the local player's own.
constexpr uint32_t kNeverRemovedCode = MakeFourCharCode("BMFL");
// The removal request's flags above the owner: to the host, removal mode, and the top bit the
// request always carries.
constexpr uint8_t kRemovalRequestFlags = 0xE0;

bool HasControl(int32_t modifiers) { return (modifiers & kEventModControl) != 0; }
bool HasShift(int32_t modifiers) { return (modifiers & kEventModShift) != 0; }
bool HasAlt(int32_t modifiers) { return (modifiers & kEventModAlt) != 0; }

// Plain, Shift or Alt form of an object command; Alt wins when both keys are held.
int16_t Variant(int32_t modifiers, int16_t plain, int16_t shift, int16_t alt) {
    if (HasAlt(modifiers)) return alt;
    return HasShift(modifiers) ? shift : plain;
}

// The ground move for the keys: the group-move option picks whether a plain click keeps pace,
// Control swaps it; without Control Alt wins over Shift, with it Shift wins.
int16_t GroundMove(int32_t modifiers) {
    const bool control = HasControl(modifiers);
    // The != acts as an exclusive or, and comparing the option with 0 first lets any nonzero style
    // count as one. Style 0 without Control moves freely and with Control keeps pace; style 1 does
    // the reverse.
    const bool paced = (gOptions.mouseCommandStyle != 0) != control;
    const bool shift = HasShift(modifiers);
    const bool alt = HasAlt(modifiers);
    int variant = 0;
    if (control) {
        // With Shift and Alt both held the index is 1 here and 2 in the other branch.
        variant = shift ? 1 : (alt ? 2 : 0);
    } else {
        variant = alt ? 2 : (shift ? 1 : 0);
    }
    // Both tables are indexed by the same variant, so they must keep the order plain, Shift, Alt.
    constexpr int16_t kPaced[3] = {kCommandMovePaced, kCommandMovePacedShift, kCommandMovePacedAlt};
    constexpr int16_t kFree[3] = {kCommandMoveFree, kCommandMoveFreeShift, kCommandMoveFreeAlt};
    return paced ? kPaced[variant] : kFree[variant];
}

// Turns a plain object command into its form for the held keys. A type without a case passes
// unchanged, so a new command with Shift or Alt forms needs one here. Ground moves get their keys
// from GroundMove instead.
int16_t VariantOf(int16_t plainType, int32_t modifiers) {
    switch (plainType) {
        case kCommandAttack: return Variant(modifiers, kCommandAttack, kCommandAttackShift, kCommandAttackAlt);
        case kCommandRepair: return Variant(modifiers, kCommandRepair, kCommandRepairShift, kCommandRepairAlt);
        case kCommandWork: return Variant(modifiers, kCommandWork, kCommandWorkShift, kCommandWorkAlt);
        // Garrison and board have no Alt form and pass the plain one in its place. As Alt wins in
        // Variant, Shift with Alt gives the plain command here, not the Shift one.
        case kCommandGarrison: return Variant(modifiers, kCommandGarrison, kCommandGarrisonShift, kCommandGarrison);
        case kCommandVisit: return Variant(modifiers, kCommandVisit, kCommandVisitShift, kCommandVisitAlt);
        case kCommandBuild: return Variant(modifiers, kCommandBuild, kCommandBuildShift, kCommandBuildAlt);
        case kCommandBoard: return Variant(modifiers, kCommandBoard, kCommandBoardShift, kCommandBoard);
        default: return plainType;
    }
}

// The commands for which Checked demands a positive tile. Attack, visit, follow and board are left
// out because they name an object, so their tile does not decide. A new tile command missing here
// would pass Checked with any coordinates.
bool UsesTile(int16_t type) {
    switch (type) {
        case kCommandMovePaced:
        case kCommandMovePacedShift:
        case kCommandMovePacedAlt:
        case kCommandMoveFree:
        case kCommandMoveFreeShift:
        case kCommandMoveFreeAlt:
        case kCommandAttackMove:
        case kCommandRally:
        case kCommandPatrol:
        case kCommandQueueWaypoint:
        case kCommandRepair:
        case kCommandRepairShift:
        case kCommandRepairAlt:
        case kCommandWork:
        case kCommandWorkShift:
        case kCommandWorkAlt:
        case kCommandGarrison:
        case kCommandGarrisonShift: return true;
        default: return false;
    }
}

bool IsPlacement(int16_t type) {
    return type == kCommandBuild || type == kCommandBuildShift || type == kCommandBuildAlt ||
           type == kCommandHeroSpell;
}

// The tile rule: commands on a tile need it positive; placements accept row and column 0.
bool Checked(const PlayerCommand& command) {
    // A build at column 0, row 5 passes, while a move to the same tile is refused by the next
    // test.
    if (IsPlacement(command.type)) return command.x >= 0 && command.y >= 0;
    if (UsesTile(command.type)) return command.x > 0 && command.y > 0;
    return true;
}

// Narrows to the command's 16-bit fields. Callers fill the tile before they ask Checked, which
// reads it from the command.
void SetTile(PlayerCommand& command, int32_t x, int32_t y) {
    command.x = static_cast<int16_t>(x);
    command.y = static_cast<int16_t>(y);
}

void RefreshCommandArea() {
    if (gControlPanel != nullptr) gControlPanel->SetAreaState(0, GetSelectionKind());
}

void EndMode() {
    gCommandMode = kCommandModeNone;
    RefreshCommandArea();
}

// The placement modes end with their preview.
void EndPlacementMode() {
    gCommandMode = kCommandModeNone;
    // Without a map there is no preview to take down, but the mode still ends and the panel is
    // still refreshed.
    if (gMap != nullptr) {
        (void)gMap->SetPlacementPreview(false, 0, 0, 0, nullptr);
        gMap->RequestFullRedraw();
    }
    RefreshCommandArea();
}

// A rally point on an own resource building goes to that building's tile.
void RallyTile(PlayerCommand& command, const PointerTile& tile, const GameObject* under) {
    const Building* building = ObjectCast<Building>(under);
    if (building != nullptr && IsLocalPlayers(building) && building->YieldsResources()) {
        SetTile(command, ObjectTileColumn(building), ObjectTileRow(building));
    } else {
        SetTile(command, tile.x, tile.y);
    }
}

// Fills in a patrol command for the first selected object. The result says whether the patrol is
// finished, not whether the command is good: false means the point was queued and the mode goes
// on, and both callers still pass the command through Checked.
bool PatrolPoint(PlayerCommand& command, int32_t modifiers, const PointerTile& tile) {
    command.object = FirstSelectedObject();
    SetTile(command, tile.x, tile.y);
    // Once the waypoint list is full, a Shift press falls through and finishes the patrol like a
    // plain one.
    if (HasShift(modifiers) && gWaypointCount < kMaxWaypoints) {
        command.type = kCommandQueueWaypoint;
        // Makes the next Release clear this flag instead of the command mode, so another point can
        // be added.
        gKeepCommandMode = 1;
        return false;
    }
    command.type = kCommandPatrol;
    return true;
}

// A right press on the minimap: the first selected own unit goes to the tile.
bool PressOnPanel(bool leftButton, int32_t x, int32_t y, int32_t modifiers, PlayerCommand& command) {
    // A left press here leaves gSelectPressPending alone, so its release over the map does not
    // select anything.
    if (leftButton) return false;
    int32_t tileX = 0;
    int32_t tileY = 0;
    if (!SelectionIsOwnUnits() || gControlPanel == nullptr || !gControlPanel->MinimapPointToTile(x, y, &tileX, &tileY)) {
        return true;
    }
    SetTile(command, tileX, tileY);
    switch (gCommandMode) {
        case kCommandModeNone:
        case kCommandModeMove:
            command.type = GroundMove(modifiers);
            // The mode ends at the press already, so the release that follows finds neither a mode
            // nor a pending selection and gives nothing.
            EndMode();
            break;
        case kCommandModeAttack:
            command.type = kCommandAttackMove;
            EndMode();
            break;
        case kCommandModePatrol:
            // The two flags of the tile can be false because PatrolPoint reads only its
            // coordinates. A queued point keeps the mode.
            if (PatrolPoint(command, modifiers, PointerTile{tileX, tileY, false, false})) EndMode();
            break;
        default:
            return true;
    }
    return Checked(command);
}

// A right press with no mode set; the first case that fits decides. An own production building at
// rest comes first, then a rally point for a selected producer, bare ground, an own object, an
// allied one, and last an attack or a visit. Moving a case changes what a press means where two of
// them fit.
bool RightPressInSelectMode(int32_t x, int32_t y, int32_t modifiers, PlayerCommand& command) {
    const PointerTile tile = LocatePointer(x, y);
    GameObject* under = ObjectUnderPointer(x, y, tile);
    GameObject* first = FirstSelectedObject();
    const Unit* firstUnit = ObjectCast<Unit>(first);
    const bool ownUnits = SelectionIsOwnUnits();

    // An own production building at rest opens its products, unless the selected builder can work on it.
    if (Building* building = ObjectCast<Building>(under);
        building != nullptr && IsLocalPlayers(building) && building->IsProductionBuilding() &&
        building->GetProgressPercent() == 0) {
        // ownUnits must be tested before firstUnit is used, since the first selected object may be
        // a building and then the cast to Unit gives null.
        const bool builderWork = TakesConstructionWork(*building) && ownUnits && firstUnit->GetBuildPower() != 0;
        if (!builderWork) {
            command.type = kCommandProductionPanel;
            command.object = building;
            return true;
        }
    }
    // From here on the selection has to be the local player's. The products panel above comes
    // earlier because it needs no own selection.
    if (!IsLocalPlayers(first)) return false;
    // Tested before the object under the pointer, so with a producer selected a press on an enemy
    // sets a rally point and does not attack.
    if (Building* producer = ObjectCast<Building>(first); producer != nullptr && producer->IsUnitProducer()) {
        command.type = kCommandRally;
        command.object = producer;
        RallyTile(command, tile, under);
        return Checked(command);
    }
    if (under == nullptr) {
        command.type = GroundMove(modifiers);
        SetTile(command, tile.x, tile.y);
        return Checked(command);
    }
    if (IsLocalPlayers(under)) {
        // What the first selected unit can do with this own object; kCommandNone leads to the
        // plain move below. For example kCommandRepair with Shift held becomes
        // kCommandRepairShift, with the unit as object and the building as target.
        const int16_t special = ownUnits ? OwnObjectCommand(*firstUnit, *under) : kCommandNone;
        if (special != kCommandNone) {
            command.type = VariantOf(special, modifiers);
            SetTile(command, tile.x, tile.y);
            // An attack names its victim in object and leaves target unset, while the other
            // commands name the acting unit in object and the thing acted on in target.
            if (special == kCommandAttack) {
                command.object = under;
            } else {
                command.object = first;
                command.target = under;
            }
            return Checked(command);
        }
        // The move goes to the object's own tile, not to the tile under the pointer.
        command.type = GroundMove(modifiers);
        command.object = under;
        SetTile(command, ObjectTileColumn(under), ObjectTileRow(under));
        return true;
    }
    if (IsAlliedWithLocal(under)) {
        // Allies are neither attacked nor followed: the move towards them is filled in but not given.
        command.type = HasShift(modifiers) ? kCommandFollow : GroundMove(modifiers);
        command.object = under;
        SetTile(command, ObjectTileColumn(under), ObjectTileRow(under));
        return false;
    }
    const Building* site = ObjectCast<Building>(under);
    // A visit needs the quest setting, a building with a special code and a hero as the first
    // selected unit. If one of these is lacking, the press is an attack.
    const bool visit = gQuestSetting != 0 && site != nullptr && Building::IsSpecial(site->GetCode()) &&
                       firstUnit != nullptr && firstUnit->IsHero();
    command.type = VariantOf(visit ? kCommandVisit : kCommandAttack, modifiers);
    command.object = under;
    return true;
}

// A press on the map while a mode is set. Apart from the two placement modes, either button gives
// the command. After a command the mode is still set: Release clears it, unless gKeepCommandMode
// is set.
bool PressInMode(bool leftButton, int32_t x, int32_t y, int32_t modifiers, PlayerCommand& command) {
    const int16_t mode = gCommandMode;
    if (mode == kCommandModeMove || mode == kCommandModeAttack || mode == kCommandModeFollow) RefreshCommandArea();
    const PointerTile tile = LocatePointer(x, y);
    GameObject* first = FirstSelectedObject();
    const bool ownSelection = IsLocalPlayers(first);
    switch (mode) {
        case kCommandModeMove: {
            if (!ownSelection) return false;
            if (ObjectUnderPointer(x, y, tile) != nullptr) return true;
            command.type = GroundMove(modifiers);
            SetTile(command, tile.x, tile.y);
            return Checked(command);
        }
        case kCommandModeAttack: {
            if (!ownSelection) return false;
            // Ownership of the target is not asked, so in this mode own and allied objects can be
            // attacked, which the plain right press does not offer for allies. With nothing under
            // the pointer it becomes an attack move to the tile.
            if (GameObject* under = ObjectUnderPointer(x, y, tile)) {
                command.type = kCommandAttack;
                command.object = under;
                return true;
            }
            command.type = kCommandAttackMove;
            SetTile(command, tile.x, tile.y);
            return Checked(command);
        }
        case kCommandModePatrol:
            if (!ownSelection) return false;
            // The result decides only the panel refresh; a queued waypoint is handed out as a
            // command too.
            if (PatrolPoint(command, modifiers, tile)) RefreshCommandArea();
            return Checked(command);
        case kCommandModeFollow: {
            if (!ownSelection) return false;
            GameObject* under = ObjectUnderPointer(x, y, tile);
            if (under == nullptr) return true;
            command.type = kCommandFollow;
            command.object = under;
            return true;
        }
        case kCommandModeRally:
            if (!ownSelection) return false;
            command.type = kCommandRally;
            command.object = first;
            RallyTile(command, tile, ObjectUnderPointer(x, y, tile));
            return Checked(command);
        case kCommandModeBuild: {
            // The right button gives up the building: first the wall line, then the mode and its
            // preview.
            if (!leftButton) {
                CancelWallLine();
                EndPlacementMode();
                return true;
            }
            if (gMap == nullptr || !gMap->IsInPlacementRange(x, y)) {
                EndPlacementMode();
                return true;
            }
            // A wall without Shift or Alt is drawn as a line, so no command is given yet. While
            // gWallPlacing is set, DragMove adds segments and Release gives the whole line as one
            // kCommandBuildWall. With Shift or Alt the wall takes the ordinary build path below.
            if (!HasShift(modifiers) && !HasAlt(modifiers) && IsWallCode(gCommandModeArg)) {
                StartWallLine(gCommandModeArg, static_cast<int16_t>(tile.x), static_cast<int16_t>(tile.y));
                return false;
            }
            command.type = VariantOf(kCommandBuild, modifiers);
            command.object = first;
            SetTile(command, tile.x, tile.y);
            RefreshCommandArea();
            return Checked(command);
        }
        case kCommandModeHeroSpell: {
            // The map is checked before it is used, and the place itself last. A press that fails
            // any of these ends the mode and its preview. CanPlaceObject gets the pointer position
            // here, not the tile.
            if (!leftButton || gMap == nullptr || !gMap->IsInPlacementRange(x, y) ||
                !CanPlaceObject(gCommandModeArg, x, y, nullptr, false)) {
                EndPlacementMode();
                return true;
            }
            Unit* hero = LocalPlayerHero();
            if (hero == nullptr) return false;
            command.type = kCommandHeroSpell;
            command.object = hero;
            SetTile(command, tile.x, tile.y);
            return Checked(command);
        }
        default:
            return false;
    }
}

// A click on one own unit: a second on the same unit within the double-click time picks every own
// unit of its type in the view.
bool ClickOnUnit(GameObject* unit, int32_t modifiers, PlayerCommand& command) {
    command.object = unit;
    // gGameScreenTickCount serves as the age of the last click: a first click sets it to 0 below,
    // and a second on the same unit must come before it reaches kDoubleClickTicks.
    if (unit == gLastClickedObject && gGameScreenTickCount < kDoubleClickTicks && gMap != nullptr) {
        // Setting 0 here instead would let a third quick click count as another double click.
        gGameScreenTickCount = kClickAgeSpent;
        const Unit* clicked = ObjectCast<Unit>(unit);
        // The command holds only the view's rectangle, so the type to select is left in this
        // global.
        gDoubleClickTypeCode = clicked != nullptr ? clicked->GetCode() : 0;
        command.type = kCommandSelectType;
        // The corners are in map pixels: with the view origin at 640 and a view 800 wide, x is 640
        // and x2 is 1440.
        const int32_t left = gMap->ViewOriginX(1);
        const int32_t top = gMap->ViewOriginY(1);
        command.x = static_cast<int16_t>(left);
        command.y = static_cast<int16_t>(top);
        command.x2 = static_cast<int16_t>(left + gMap->ViewWidthInPixels());
        command.y2 = static_cast<int16_t>(top + gMap->ViewHeightInPixels());
        return true;
    }
    gGameScreenTickCount = 0;
    gLastClickedObject = unit;
    // Shift toggles the unit only when own units are selected already; otherwise the click
    // replaces the selection.
    command.type = HasShift(modifiers) && SelectionIsOwnUnits() ? kCommandToggleSelect : kCommandSelect;
    return true;
}

bool ClickAt(int32_t x, int32_t y, int32_t modifiers, PlayerCommand& command) {
    // Units are looked up before buildings, so where both lie under the pointer the unit is taken.
    GameObject* own = FirstObjectAt(x, y, kOwnLiveUnits);
    if (own == nullptr) own = FirstObjectAt(x, y, kOwnLiveBuildings);
    if (own != nullptr) {
        if (own->GetKind() == kObjectKindUnit) return ClickOnUnit(own, modifiers, command);
        command.type = kCommandSelect;
        command.object = own;
        gGameScreenTickCount = 0;
        gLastClickedObject = own;
        return true;
    }
    // Another player's object is selected only where the player can see it.
    const PointerTile tile = LocatePointer(x, y);
    GameObject* other = nullptr;
    // Unexplored ground gives nothing, fogged ground is searched with kOthersSeenBuildings only,
    // and clear ground with kOthersLiveObjects.
    if (!tile.unexplored) other = FirstObjectAt(x, y, tile.fogged ? kOthersSeenBuildings : kOthersLiveObjects);
    if (other != nullptr) {
        command.type = kCommandSelect;
        command.object = other;
        gGameScreenTickCount = 0;
        return true;
    }
    command.type = kCommandClearSelection;
    return true;
}

bool RectangleRelease(int32_t modifiers, PlayerCommand& command) {
    // The drag may run in any direction. From 300,200 to 100,250 the box is left 100, top 200,
    // right 300, bottom 250.
    const int32_t left = std::min(gDragAnchor[0], gDragCurrent[0]);
    const int32_t top = std::min(gDragAnchor[1], gDragCurrent[1]);
    const int32_t right = std::max(gDragAnchor[0], gDragCurrent[0]);
    const int32_t bottom = std::max(gDragAnchor[1], gDragCurrent[1]);
    MapSprite* found[kMaxRectangleUnits] = {};
    const int32_t count = gScene != nullptr && gMap != nullptr
                              ? gScene->CollectSpritesInRect(left, top, right - left, bottom - top, kOwnLiveUnits,
                                                             found, kMaxRectangleUnits)
                              : 0;
    // One unit in the box is a click on it.
    if (count == 1 && found[0] != nullptr && found[0]->owner != nullptr) {
        // Going through ClickOnUnit means a small box can also be the second half of a double
        // click, and that Shift toggles the unit.
        return ClickOnUnit(found[0]->owner, modifiers, command);
    }
    // The drag points are screen positions, while the command carries map pixels: left 100 with
    // the view origin at 640 gives 740. A box with no unit in it still gives its command.
    const int32_t originX = gMap != nullptr ? gMap->ViewOriginX(1) : 0;
    const int32_t originY = gMap != nullptr ? gMap->ViewOriginY(1) : 0;
    command.x = static_cast<int16_t>(left + originX);
    command.y = static_cast<int16_t>(top + originY);
    command.x2 = static_cast<int16_t>(right + originX);
    command.y2 = static_cast<int16_t>(bottom + originY);
    // Shift adds to the selection only if it holds own units; otherwise the box starts a new one.
    // In both forms Alt is asked before Control, so Alt decides when both are held.
    if (HasShift(modifiers) && SelectionIsOwnUnits()) {
        command.type = HasAlt(modifiers)       ? kCommandAddRectNonBoarders
                       : HasControl(modifiers) ? kCommandAddRectBoarders
                                               : kCommandAddRect;
    } else {
        command.type = HasAlt(modifiers)       ? kCommandSelectRectNonBoarders
                       : HasControl(modifiers) ? kCommandSelectRectBoarders
                                               : kCommandSelectRect;
    }
    return true;
}

// Ends what the press began, in a fixed order: a wall line, then a command mode, then a selection.
// The wall comes first because its line is drawn while the build mode is still set, and the mode
// branch would return without giving it.
bool Release(bool leftButton, int32_t x, int32_t y, int32_t modifiers, PlayerCommand& command) {
    if (gWallPlacing != 0) {
        command.type = kCommandBuildWall;
        command.object = FirstSelectedObject();
        // The ghost count has to be copied before it is cleared, as it becomes the number of
        // segments to build.
        gWallSegmentCount = gWallGhostCount;
        gWallGhostCount = 0;
        gWallPlacing = 0;
        EndMode();
        return true;
    }
    if (gCommandMode != kCommandModeNone) {
        // The flag holds the mode over one release only; the next one ends it unless a further
        // press sets the flag again.
        if (gKeepCommandMode != 0) {
            gKeepCommandMode = 0;
        } else {
            gCommandMode = kCommandModeNone;
        }
        return false;
    }
    // A release without its press (pressed on the panel, or with the other button) selects nothing.
    if (gSelectPressPending == 0) return false;
    gDragCurrent[0] = x;
    gDragCurrent[1] = y;
    // Both flags are cleared before the button is looked at, so a right release during a left drag
    // ends the drag without selecting.
    gSelectPressPending = 0;
    gDragSelecting = 0;
    if (!leftButton) return false;
    // A click is a release exactly on the anchor. One pixel of movement already makes a box,
    // though one holding a single own unit ends as a click again.
    if (gDragCurrent[0] != gDragAnchor[0] || gDragCurrent[1] != gDragAnchor[1]) {
        return RectangleRelease(modifiers, command);
    }
    return ClickAt(x, y, modifiers, command);
}

bool Press(bool leftButton, int32_t x, int32_t y, int32_t modifiers, PlayerCommand& command) {
    // The panel is tested before the mode, so a press there with a mode set goes to PressOnPanel,
    // which handles the modes itself.
    if (y >= gPanelTop) return PressOnPanel(leftButton, x, y, modifiers, command);
    if (gCommandMode != kCommandModeNone) return PressInMode(leftButton, x, y, modifiers, command);
    if (leftButton) {
        // Anchor and current point start equal, so that a release without movement counts as a
        // click. No command is given yet, because only the release tells a click from a box.
        gDragAnchor[0] = gDragCurrent[0] = x;
        gDragAnchor[1] = gDragCurrent[1] = y;
        gSelectPressPending = 1;
        return false;
    }
    return RightPressInSelectMode(x, y, modifiers, command);
}

bool DragMove(int32_t x, int32_t y, PlayerCommand& command) {
    // While a wall line is being drawn the pointer only extends it; the command stays reset and
    // the selection is not touched.
    if (gWallPlacing != 0) {
        const PointerTile tile = LocatePointer(x, y);
        (void)PlaceWallSegment(tile.x, tile.y);
        return true;
    }
    if (gSelectPressPending == 0) return false;
    command.type = kCommandDragging;
    gDragSelecting = 1;
    gDragCurrent[0] = x;
    gDragCurrent[1] = y;
    return true;
}

// Heroes never go; a named character only while a scripted sequence runs, and never with others.
bool MayRemove(const GameObject& object, bool alone) {
    if (!IsLocalPlayers(&object)) return false;
    if (const Unit* unit = ObjectCast<Unit>(&object)) {
        if (unit->IsHero()) return false;
        // Needs both a selection of exactly one object and a running sequence, which gNisPlayer
        // being set stands for.
        if (unit->HasOwnPicture()) return alone && gNisPlayer != nullptr;
        return true;
    }
    if (const Building* building = ObjectCast<Building>(&object)) return building->GetCode() != kNeverRemovedCode;
    return false;
}

}  // namespace

bool GameScreen::MouseToCommand(int32_t kind, bool leftButton, int32_t x, int32_t y, int32_t modifiers,
                                PlayerCommand& command) {
    // Reset before any branch runs, since many return without filling each field and would
    // otherwise hand on values of an earlier event.
    command = PlayerCommand{};
    switch (kind) {
        case kPress: return Press(leftButton, x, y, modifiers, command);
        case kRelease: return Release(leftButton, x, y, modifiers, command);
        case kDragMove: return DragMove(x, y, command);
        default:
            return false;
    }
}

void DestroySelection() {
    if (gObjects == nullptr) return;
    const int32_t count = gObjects->GetSelectionCount();
    if (count <= 0) return;
    // The requests execute here at once on the host and take objects out of the selection, so the
    // removals are listed before the first is sent.
    struct Removal {
        int16_t id;
        int16_t owner;
    };
    Removal removals[kSelectionSlotCount];
    int n = 0;
    for (GameObject* o = gObjects->GetFirstSelected(); o != nullptr && n < kSelectionSlotCount; o = o->GetNextSelected()) {
        // alone is judged by the whole selection, not by what may be removed: with a hero and a
        // named character selected the count is 2, so neither goes.
        if (MayRemove(*o, count == 1)) removals[n++] = Removal{static_cast<int16_t>(o->GetId()), o->GetOwner()};
    }
    // Works from the copied ids and owners, so no object pointer is read once removals have begun.
    for (int i = 0; i < n; ++i) SendRemoveUnitToHost(removals[i].id, removals[i].owner, kRemovalRequestFlags);
}
