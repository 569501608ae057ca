#pragma once
// The campaign screen, where the campaign hero picks a chapter and a scenario. So far its least
// form: it gives the current hero its campaign progress (a new one, stored, when it has none)
// and, while the chapters cannot be played, goes back to the main menu.

#include "frontend/ConnectionChoice.h"

namespace CampaignScreen {

// The choice is kept only to be handed back when the screen opens itself again.
void Open(ConnectionChoice choice);
void Reopen();

}  // namespace CampaignScreen
