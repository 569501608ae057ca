/*
 * Maps numeric handles to controls under one mutex: Register stores the pointer under the next
 * number, Find looks it up, and Unregister drops the entry without touching the control.
 */
#include "engine/ui/ControlRegistry.h"

std::mutex ControlRegistry::sLock;
std::unordered_map<int32_t, DialogControl*> ControlRegistry::sControls;
int32_t ControlRegistry::sNextHandle = 1;

int32_t ControlRegistry::Register(DialogControl* control) {
    std::lock_guard<std::mutex> guard(sLock);
    const int32_t handle = sNextHandle;
    // Wrapping after two thousand million loads would only reuse handles of long-gone tables.
    sNextHandle = sNextHandle == INT32_MAX ? 1 : sNextHandle + 1;
    sControls[handle] = control;
    return handle;
}

void ControlRegistry::Unregister(int32_t handle) {
    std::lock_guard<std::mutex> guard(sLock);
    // Erasing an unknown handle changes nothing, so a repeated call has no effect.
    sControls.erase(handle);
}

DialogControl* ControlRegistry::Find(int32_t handle) {
    std::lock_guard<std::mutex> guard(sLock);
    const auto found = sControls.find(handle);
    return found != sControls.end() ? found->second : nullptr;
}
