#include "world/Quest.h"

void Quest::Visit(Unit*, GameObject*) {}
