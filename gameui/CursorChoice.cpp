// The pointer's shape over the game screen: what a click would do at the point, by command mode,
// selection and the object under the pointer; and the hover box of the control panel.

#include "gameui/GameScreen.h"

#include "engine/gfx/GraphicsDevice.h"
#include "gameui/ControlPanel.h"
#include "gameui/GamePanel.h"
#include "gameui/PointerTarget.h"
#include "map/Map.h"
#include "net/PlayerState.h"
#include "rules/AbilityMask.h"
#include "rules/BuildingType.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "rules/UnitType.h"
#include "scenario/GameTick.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

namespace {

// In SelectModeCursor and ModeCursor this is also the fallback shape, used when no command fits
// the point or the mode.
constexpr int32_t kCursorArrow = 1;
constexpr int32_t kCursorPanel = 2;
constexpr int32_t kCursorPanelPressed = 3;
constexpr int32_t kCursorPanelReleased = 4;
constexpr int32_t kCursorNoAttack = 6;
constexpr int32_t kCursorAttack = 7;
constexpr int32_t kCursorMove = 8;
constexpr int32_t kCursorPatrol = 9;
constexpr int32_t kCursorVisit = 12;
constexpr int32_t kCursorSpecialAction = 13;
constexpr int32_t kCursorFollow = 14;

// Attack targets of a unit type: bit 0 what walks, bit 1 what flies.
constexpr int16_t kTargetsFliers = 2;

// A null object is passed on as it is; callers use it to say that nothing is to be shown.
void TellHover(GameObject* object) {
    if (gPanelShowsHoverInfo != 0 && gControlPanel != nullptr) gControlPanel->SetHoverObject(object);
}

// The first selected object answers for the whole selection. An own unit counts as able to attack
// whatever its type, while a building needs a type record with damage above 0.
bool SelectionCanAttack(const GameObject* first) {
    if (first == nullptr || !IsLocalPlayers(first)) return false;
    if (first->GetKind() == kObjectKindUnit) return true;
    const Building* building = ObjectCast<Building>(first);
    if (building == nullptr) return false;
    const BuildingType* type = FindBuildingType(building->GetCode());
    return type != nullptr && type->attack.damage > 0;
}

// A single selected unit whose type cannot reach the target's layer (air or ground).
bool CannotReachLayer(const GameObject& target) {
    // False here means no objection: with several objects selected the layer is not tested and the
    // attack shape stands.
    if (gObjects == nullptr || gObjects->GetSelectionCount() != 1) return false;
    const Unit* unit = ObjectCast<Unit>(gObjects->GetFirstSelected());
    const UnitType* type = unit != nullptr ? unit->Type() : nullptr;
    if (type == nullptr) return false;
    const Unit* targetUnit = ObjectCast<Unit>(&target);
    const bool flying = targetUnit != nullptr && (targetUnit->GetAbilityMask() & kAbilityAirborne) != 0;
    // The field is a bit mask, so 1 reaches walkers, 2 fliers and 3 both. Against a flier, 1 < 2
    // gives true, out of reach; against the ground, 2 & 1 is 0 and also gives true. A building is
    // no Unit, so it counts as ground.
    return flying ? type->attackTargets < kTargetsFliers : (type->attackTargets & 1) == 0;
}

// The tests run from the most specific to the least and the first match wins: drag, unexplored
// tile, quest site, foreign object, own object, bare ground.
int32_t SelectModeCursor(int32_t x, int32_t y, const PointerTile& tile, GameObject* under) {
    const bool moved = gDragCurrent[0] != gDragAnchor[0] || gDragCurrent[1] != gDragAnchor[1];
    // While a selection press is pending and the drag point has left its anchor, the arrow stays
    // whatever lies below.
    if (gSelectPressPending != 0 && moved) return kCursorArrow;
    GameObject* first = FirstSelectedObject();
    const bool units = SelectionIsOwnUnits();
    // Returning before the object searches keeps the shape from giving away what stands on an
    // unexplored tile.
    if (tile.unexplored) return units ? kCursorMove : kCursorArrow;
    // The visit shape needs the local hero as the first selected object; a hero further down the
    // selection does not count.
    if (gQuestSetting != 0 && first != nullptr && first == LocalPlayerHero()) {
        const Building* site = ObjectCast<Building>(FirstObjectAt(x, y, kOthersSeenSites));
        if (site != nullptr && Building::IsSpecial(site->GetCode())) return kCursorVisit;
    }
    GameObject* other = FirstObjectAt(x, y, tile.fogged ? kOthersSeenBuildingsTested : kOthersLiveTested);
    if (other != nullptr) {
        if (!SelectionCanAttack(first) || IsAlliedWithLocal(other)) return kCursorNoAttack;
        // The layer test is skipped in fog, where the attack shape is shown without it.
        if (!tile.fogged && CannotReachLayer(*other)) return kCursorNoAttack;
        return kCursorAttack;
    }
    if (under != nullptr && IsLocalPlayers(under)) {
        const Unit* leader = ObjectCast<Unit>(first);
        // OwnObjectCommand is asked for the first selected unit alone, and 0 means it has no
        // command for this target.
        if (units && leader != nullptr && OwnObjectCommand(*leader, *under) != 0) return kCursorSpecialAction;
        return kCursorNoAttack;
    }
    if (under != nullptr) return kCursorNoAttack;
    return units ? kCursorMove : kCursorArrow;
}

int32_t ModeCursor(int16_t mode) {
    switch (mode) {
        case kCommandModeMove: return kCursorMove;
        case kCommandModeAttack: return kCursorAttack;
        case kCommandModePatrol: return kCursorPatrol;
        case kCommandModeFollow: return kCursorFollow;
        case kCommandModeRally: return kCursorNoAttack;
        default: return kCursorArrow;
    }
}

void SetShape(int32_t shape) {
    if (gGraphics != nullptr) gGraphics->SetCursorShape(shape);
}

// The cast gives null both when no popup is open and when the popup is not a GamePanel.
GamePanel* OpenGamePanel() { return gMap != nullptr ? dynamic_cast<GamePanel*>(gMap->Popup()) : nullptr; }

}  // namespace

int32_t GameScreen::ChooseCursor(int32_t x, int32_t y, int32_t) {
    // Leaves before the hover box is touched; UpdateCursor clears it itself for points over the
    // panel.
    if (y >= gPanelTop) return kCursorPanel;
    const PointerTile tile = LocatePointer(x, y);
    if (gCommandMode == kCommandModeNone) {
        GameObject* under = ObjectUnderPointer(x, y, tile);
        TellHover(under);
        return SelectModeCursor(x, y, tile, under);
    }
    // Every other mode, move mode included, shows the object under the pointer in the hover box.
    TellHover(tile.unexplored ? nullptr : FirstObjectAt(x, y, tile.fogged ? kHoverFogged : kHoverVisible));
    return ModeCursor(gCommandMode);
}

void GameScreen::UpdateCursor(const InterfaceEvent& event) {
    if (gGraphics != nullptr && gGraphics->IsScreenHeld()) return;
    if (gGameScreenActive == 0) return;
    InterfaceEvent at = event;
    // A tick carries no pointer position of its own.
    if (event.kind == kEventTick && gGraphics != nullptr) gGraphics->GetMousePosition(&at.x, &at.y);
    const bool overPanel = at.y >= gPanelTop;
    switch (event.kind) {
        case kEventLeftDown:
        case kEventRightDown:
            // Set for presses anywhere on the screen, not just over the panel, so a button held
            // while the pointer moves onto the panel shows the pressed shape there.
            gButtonDown = 1;
            if (overPanel) SetShape(kCursorPanelPressed);
            return;
        case kEventLeftUp:
        case kEventRightUp:
            gButtonDown = 0;
            if (overPanel) SetShape(kCursorPanelReleased);
            return;
        case kEventTick:
        case kEventMove:
        case kEventHover:
            break;
        default:
            return;
    }
    // An open panel under the pointer keeps the shape it has, and the hover box is left alone too.
    // Button events have returned before this test.
    if (GamePanel* panel = OpenGamePanel(); panel != nullptr && panel->HitTest(at)) return;
    if (!overPanel) {
        SetShape(ChooseCursor(at.x, at.y, at.modifiers));
        return;
    }
    TellHover(nullptr);
    SetShape(gButtonDown != 0 ? kCursorPanelPressed : kCursorPanel);
}
