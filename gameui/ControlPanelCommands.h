#pragma once
// The actions of the control panel's command buttons that the keys reach. The pointer commands
// set the mode of the next map click; the others are the first forms of the actions the control
// panel completes.

#include "gameui/CommandState.h"

#include <cstdint>

class Unit;

void CmdStop();
void CmdMove();
void CmdAttack();
void CmdPatrol();
void CmdFollow();
// The worker's build list in the production panel's build mode.
void CmdBuild();
// The selected building's products; flag as the control panel passes it.
void OpenProductionPanel(int16_t flag);

// Least forms until the control panel's commands exist: each does nothing.
void SelectNextIdleWorker();
void CmdRotateFormationRight();
void CmdRotateFormationLeft();
void CmdDwarvenBrew();
void CmdPTHA();
