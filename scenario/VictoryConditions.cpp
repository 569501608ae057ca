#include "scenario/VictoryConditions.h"

void SetUpVictoryEvent() {}
