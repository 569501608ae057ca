#include "gameui/ControlPanelCommands.h"

#include "audio/GameSoundSets.h"
#include "audio/SoundSystem.h"
#include "gameui/ControlPanel.h"
#include "gameui/GameScreen.h"
#include "gameui/ProductList.h"
#include "gameui/ProductionPanel.h"
#include "map/Map.h"
#include "net/PlayerState.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

constexpr int16_t kPointingState = 6;

void Click() {
    if (gSoundSystem != nullptr && gClickVoice >= 0) (void)gSoundSystem->PlayVoice(gClickVoice, 0, 0);
}

void Point(int16_t mode) {
    GameScreen::SetCommandMode(mode, 0, 0, 0, 0);
    Click();
    if (gControlPanel != nullptr) gControlPanel->SetAreaState(0, kPointingState);
}

uint8_t OpenPanelKind() { return gMap != nullptr && gMap->Popup() != nullptr ? gMap->Popup()->PanelKind() : 0; }

}  // namespace

void CmdStop() {
    if (gObjects == nullptr || gObjects->GetSelectionLeader() == nullptr) return;
    for (GameObject* object = gObjects->GetFirstSelected(); object != nullptr; object = object->GetNextSelected()) {
        Unit* unit = ObjectCast<Unit>(object);
        if (unit == nullptr) continue;
        if (OrderNode* current = unit->Orders().Head()) (void)unit->FinishOrder(current);
        unit->Orders().Clear();
    }
    Click();
}

void CmdMove() { Point(kCommandModeMove); }
void CmdAttack() { Point(kCommandModeAttack); }
void CmdPatrol() { Point(kCommandModePatrol); }
void CmdFollow() { Point(kCommandModeFollow); }

void CmdBuild() {
    Click();
    if (gObjects == nullptr || gMap == nullptr) return;
    Unit* worker = ObjectCast<Unit>(gObjects->GetFirstSelected());
    if (worker == nullptr) return;
    const uint8_t open = OpenPanelKind();
    if (open == kPanelKindProduction || open == kPanelKindTutorialText) gMap->ClosePopup();
    ProductList list;
    (void)CollectCommandsKind2(*worker, list);
    gMap->AttachPopup(new ProductionPanel(&list, true));
    if (gControlPanel != nullptr) gControlPanel->Refresh(1);
}

void OpenProductionPanel(int16_t) {}

void SelectNextIdleWorker() {}
void CmdRotateFormationRight() {}
void CmdRotateFormationLeft() {}
void CmdDwarvenBrew() {}
void CmdPTHA() {}
