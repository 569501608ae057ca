#include "gameui/ControlPanel.h"

#include "gameui/ControlPanelCommands.h"
#include "net/PlayerState.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <iterator>

namespace {

constexpr int16_t kUnitButtonIcons[] = {1, 2, 3, 4, 5};
constexpr int16_t kBuildIcon = 31;

// The unit buttons stand for a selection led by an own unit.
bool HasOwnUnitSelection() {
    if (gObjects == nullptr) return false;
    const Unit* unit = ObjectCast<Unit>(gObjects->GetFirstSelected());
    return unit != nullptr && unit->GetOwner() == gLocalPlayer;
}

bool RunIcon(int16_t icon) {
    switch (icon) {
    case 1: CmdStop(); return true;
    case 2: CmdMove(); return true;
    case 3: CmdAttack(); return true;
    case 4: CmdPatrol(); return true;
    case 5: CmdFollow(); return true;
    case kBuildIcon: CmdBuild(); return true;
    default: return false;
    }
}

}  // namespace

void ControlPanel::Refresh(bool) {}
int16_t ControlPanel::BuildAbilityButtons(int16_t) { return 0; }

bool ControlPanel::PressButtonByIcon(int16_t icon) {
    if (!HasOwnUnitSelection()) return false;
    if (icon == kBuildIcon) {
        const Unit* unit = ObjectCast<Unit>(gObjects->GetFirstSelected());
        if (unit->GetBuildSkill() <= 0) return false;
    }
    return RunIcon(icon);
}

bool ControlPanel::PressButtonAt(int16_t position) {
    if (!HasOwnUnitSelection() || position < 0 || position >= static_cast<int16_t>(std::size(kUnitButtonIcons))) {
        return false;
    }
    return RunIcon(kUnitButtonIcons[position]);
}
void ControlPanel::OpenStanceList() {}
void ControlPanel::ApplyStanceChoice(int16_t) {}
void ControlPanel::SetButton(int16_t position, int16_t icon, ButtonAction action, bool enabled, int16_t value) {
    if (position < 0 || position >= kButtonCount) return;
    mButtons[position] = Button{icon, action, value < 0 ? position : value, enabled};
}
void ControlPanel::ClearButtons() {
    for (Button& button : mButtons) button = Button{};
}
void ControlPanel::RefreshBuilding() {}

void RefreshControlPanel(bool setKind) {
    (void)setKind;
}
void RefreshControlPanelButtons() {}
bool SelectionHasManaFor(uint32_t, int16_t) { return false; }
bool CollectHeroSpells(Unit*, SpellBookContents*) { return false; }
