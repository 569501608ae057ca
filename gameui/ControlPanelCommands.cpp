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

void CmdStop(int16_t) {
    if (gObjects == nullptr || gObjects->GetSelectionLeader() == nullptr) return;
    for (GameObject* object = gObjects->GetFirstSelected(); object != nullptr; object = object->GetNextSelected()) {
        Unit* unit = ObjectCast<Unit>(object);
        if (unit == nullptr) continue;
        if (OrderNode* current = unit->Orders().Head()) (void)unit->FinishOrder(current);
        unit->Orders().Clear();
    }
    Click();
}

void CmdMove(int16_t) { Point(kCommandModeMove); }
void CmdAttack(int16_t) { Point(kCommandModeAttack); }
void CmdPatrol(int16_t) { Point(kCommandModePatrol); }
void CmdFollow(int16_t) { Point(kCommandModeFollow); }

void CmdBuild(int16_t) {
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
void SelectNextIdleWorker(int16_t) {}
void CmdRotateFormationRight(int16_t) {}
void CmdRotateFormationLeft(int16_t) {}
void CmdDwarvenBrew(int16_t) {}
void CmdPTHA(int16_t) {}
void CmdRally(int16_t) {}
void CmdFormationMenu(int16_t) {}
void CmdStance(int16_t) {}
void CmdBack(int16_t) {}
void OpenGameMenu(int16_t) {}
void CmdConvert(int16_t) {}
void CmdChooseFormation(int16_t) {}
void CmdUnload(int16_t) {}
void CmdSelectWorker(int16_t) {}
void CmdUngarrisonAll(int16_t) {}
void CmdKeepConvert(int16_t) {}
void CmdLeaveBuilding(int16_t) {}
void CmdBuildWalls(int16_t) {}
void CmdSpellBook(int16_t) {}
void CmdRepair(int16_t) {}
void CmdTransmute(int16_t) {}
void CmdBuyABBX(int16_t) {}
void CmdRaiseAUIX(int16_t) {}
void CmdPROD(int16_t) {}
void CmdPDKC(int16_t) {}
void CmdPHOL(int16_t) {}
void CmdPELC(int16_t) {}
void CmdPSAC(int16_t) {}
void CmdPWSP(int16_t) {}
void CmdPFAN(int16_t) {}
void CmdCorpseAbility(int16_t) {}
void CmdMorphAUJX(int16_t) {}
void CmdMorphAUKX(int16_t) {}
void CmdMorphAUXX(int16_t) {}
void CmdMorphAULX(int16_t) {}
void CmdMorphAUMX(int16_t) {}
void CmdUnitAbility(int16_t) {}
