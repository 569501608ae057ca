/*
 * Answers false for any hero and object, looking at neither.
 */
#include "ai/world/AiRewards.h"

bool AiGrantRandomItem(Unit*, GameObject*) { return false; }
