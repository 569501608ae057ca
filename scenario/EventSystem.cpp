#include "scenario/EventSystem.h"

EventSystem* gEventSystem = nullptr;
