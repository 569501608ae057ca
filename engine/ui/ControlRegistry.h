#pragma once
// Handles for the controls that draw themselves. An overlay's user value is a 32-bit number, too
// small for a pointer, so each control gets a handle when its dialog table is loaded and gives it
// back when the table is freed. Handles are never reused: an overlay still fading out after its
// manager is gone finds no control and draws nothing.
//
// Any thread: the draw callbacks look controls up on whichever thread composes the overlays.

#include <cstdint>
#include <mutex>
#include <unordered_map>

struct DialogControl;

class ControlRegistry {
public:
    // A new handle for the control (never 0).
    static int32_t Register(DialogControl* control);
    static void Unregister(int32_t handle);
    // The control of a handle, or none.
    static DialogControl* Find(int32_t handle);

private:
    static std::mutex sLock;
    static std::unordered_map<int32_t, DialogControl*> sControls;
    static int32_t sNextHandle;
};
