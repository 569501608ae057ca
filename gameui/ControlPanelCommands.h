#pragma once
// The actions of the control panel's command buttons, each called with the button's value (its
// position; a unit ability button's ability number; a formation button's formation). Every action
// checks its own conditions again, since keys press buttons whether enabled or not. Pointer
// commands set the mode of the next map click; the others change the local objects, open a panel
// or pay and send game messages.

#include "gameui/CommandState.h"

#include <cstdint>

// --- pointer commands and menus ---
void CmdMove(int16_t value = 0);
void CmdAttack(int16_t value = 0);
void CmdPatrol(int16_t value = 0);
void CmdFollow(int16_t value = 0);
void CmdRally(int16_t value = 0);
void CmdFormationMenu(int16_t value = 0);
void CmdStance(int16_t value = 0);
void CmdBack(int16_t value = 0);
void OpenGameMenu(int16_t value = 0);

// --- selection and orders ---
void CmdStop(int16_t value = 0);
void CmdConvert(int16_t value = 0);
// The value is the formation (0-7).
void CmdChooseFormation(int16_t value);
void CmdRotateFormationRight(int16_t value = 0);
void CmdRotateFormationLeft(int16_t value = 0);
void CmdUnload(int16_t value = 0);
void CmdSelectWorker(int16_t value = 0);
void CmdUngarrisonAll(int16_t value = 0);
void CmdKeepConvert(int16_t value = 0);
void CmdLeaveBuilding(int16_t value = 0);
void SelectNextIdleWorker(int16_t value = 0);

// --- panels ---
// The selected building's products.
void OpenProductionPanel(int16_t value = 0);
// The worker's build list in the production panel's build mode.
void CmdBuild(int16_t value = 0);
// The worker's walls and towers.
void CmdBuildWalls(int16_t value = 0);
void CmdSpellBook(int16_t value = 0);
void CmdRepair(int16_t value = 0);
void CmdTransmute(int16_t value = 0);

// --- payments and messages ---
void CmdBuyABBX(int16_t value = 0);
void CmdRaiseAUIX(int16_t value = 0);
void CmdPROD(int16_t value = 0);
void CmdPDKC(int16_t value = 0);
void CmdPHOL(int16_t value = 0);
void CmdPELC(int16_t value = 0);
void CmdPSAC(int16_t value = 0);
void CmdPWSP(int16_t value = 0);
void CmdDwarvenBrew(int16_t value = 0);
void CmdPTHA(int16_t value = 0);
void CmdPFAN(int16_t value = 0);
void CmdCorpseAbility(int16_t value = 0);
void CmdMorphAUJX(int16_t value = 0);
void CmdMorphAUKX(int16_t value = 0);
void CmdMorphAUXX(int16_t value = 0);
void CmdMorphAULX(int16_t value = 0);
void CmdMorphAUMX(int16_t value = 0);
// The value is the ability's number.
void CmdUnitAbility(int16_t value);
