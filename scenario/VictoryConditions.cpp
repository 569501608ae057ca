/*
 * Holds two empty entry points, so calling either changes nothing.
 */
#include "scenario/VictoryConditions.h"

void SetUpVictoryEvent() {}

void ShowVictoryConditions() {}
