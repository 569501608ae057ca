#include "world/Quest.h"

void Quest::Visit(Unit*, GameObject*) {}

void Quest::CheckGoal(int16_t, int16_t, GameObject*) {}
