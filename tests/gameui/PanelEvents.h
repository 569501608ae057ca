#pragma once
// The interface events the game screen hands an in-game panel, for tests that
// call its slots.

#include "engine/ui/InterfaceTypes.h"

#include <cstdint>

namespace paneltest {

inline InterfaceEvent PointerEvent(int32_t x, int32_t y, int32_t kind = kEventPress) {
    return InterfaceEvent{kind, 0, 0, x, y, x, y, 0, 0, 0};
}

inline InterfaceEvent KeyEvent(int32_t key) { return InterfaceEvent{kEventKey, key, 0, 0, 0, 0, 0, 0, 0, 0}; }

inline InterfaceEvent TickEvent(uint32_t now) {
    return InterfaceEvent{kEventTick, 0, 0, 0, 0, 0, 0, 0, static_cast<int32_t>(now), 0};
}

}  // namespace paneltest
