#pragma once
// What the controls' draw callbacks share: finding their control and holding the device clip.

#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/ControlRegistry.h"
#include "engine/ui/InterfaceRecords.h"

// Sets the device clip to the part being repainted and clears it again.
class DrawClip {
public:
    DrawClip(GraphicsDevice* device, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
             int32_t clipHeight)
        : mDevice(device) {
        mDevice->SetClipRect(left + clipX, top + clipY, clipWidth, clipHeight);
    }
    ~DrawClip() { mDevice->SetClipRect(0, 0, 0, 0); }
    DrawClip(const DrawClip&) = delete;
    DrawClip& operator=(const DrawClip&) = delete;

    // Narrows the clip to the intersection with another rectangle of the target; false when
    // nothing is left to draw.
    [[nodiscard]] bool Narrow(int32_t x, int32_t y, int32_t width, int32_t height) {
        const ScreenRect current = mDevice->GetClipRect();
        const int32_t left = current.x > x ? current.x : x;
        const int32_t top = current.y > y ? current.y : y;
        const int32_t right = current.x + current.width < x + width ? current.x + current.width : x + width;
        const int32_t bottom = current.y + current.height < y + height ? current.y + current.height : y + height;
        if (right <= left || bottom <= top) return false;
        mDevice->SetClipRect(left, top, right - left, bottom - top);
        return true;
    }

private:
    GraphicsDevice* mDevice;
};

// The control a draw callback is for, with its template; none when either is gone.
inline DialogControl* DrawnControl(int32_t handle) {
    DialogControl* control = ControlRegistry::Find(handle);
    if (control == nullptr || control->controlTemplate == nullptr) return nullptr;
    return control;
}

// The text a control shows: its buffer, which outlives an immediate close only while a fading
// or sliding overlay still draws it.
inline const char* DrawnText(const DialogControl* control) {
    return control->textStore ? control->textStore.get() : "";
}
