/*
 * Picks the cursor shape from the control under the pointer and the state of the mouse buttons,
 * and tracks those buttons for other screens. DefaultScreenInput passes each event to
 * UpdateCursorFeedback first and then updates the button flags, which follow the mouse even while
 * cursor feedback is off.
 */
#include "app/CursorFeedback.h"

#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceManager.h"

uint8_t gCursorFeedbackEnabled = 1;
PROGRAM_STATE(gCursorFeedbackEnabled);
uint8_t gCursorOverPressedControl = 0;
PROGRAM_STATE(gCursorOverPressedControl);
// The shell hands the addresses of both button flags to gScreenInputHooks, so they are also
// reached through pointers.
uint8_t gLeftButtonDown = 0;
PROGRAM_STATE(gLeftButtonDown);
uint8_t gRightButtonDown = 0;
PROGRAM_STATE(gRightButtonDown);

namespace {

constexpr int32_t kShapeOverControl = 2;
constexpr int32_t kShapePressedOverControl = 3;
constexpr int32_t kShapePlain = 4;

// A control that takes a click: a button, edit box, scroll bar or list box that is enabled.
bool IsActiveControlAt(int32_t x, int32_t y) {
    if (!gInterface) return false;
    DialogTemplate* dialog = nullptr;
    const DialogControl* control = gInterface->HitTest(x, y, &dialog);
    if (!control || !dialog || !control->controlTemplate || !control->enabled) return false;
    const int32_t kind = control->controlTemplate->kind;
    // A range test: it relies on the accepted kinds being numbered without gaps from
    // kControlButton to kControlListBox.
    return kind >= kControlButton && kind <= kControlListBox;
}

void SetShape(int32_t shape) {
    if (gCursorFeedbackEnabled && gGraphics) gGraphics->SetCursorShape(shape);
}

}  // namespace

bool UpdateCursorFeedback(const InterfaceEvent* event) {
    if (!event || event->kind < kEventTick || event->kind > kEventRightUp) return true;
    const bool active = IsActiveControlAt(event->x, event->y);
    switch (event->kind) {
    case kEventLeftDown:
    case kEventRightDown:
        if (active) {
            SetShape(kShapePressedOverControl);
            // Latches the press, so the pressed shape stays while the pointer is dragged off the
            // control.
            if (gCursorFeedbackEnabled) gCursorOverPressedControl = 1;
        } else {
            SetShape(kShapePlain);
        }
        break;
    case kEventLeftUp:
    case kEventRightUp:
        // Releasing either button ends the latch, even if the other is still held.
        if (gCursorFeedbackEnabled) gCursorOverPressedControl = 0;
        // Plain even over a control; the next tick or move event brings back the over-control
        // shape.
        SetShape(kShapePlain);
        break;
    default:
        if (gCursorOverPressedControl) SetShape(kShapePressedOverControl);
        else SetShape(active ? kShapeOverControl : kShapePlain);
        break;
    }
    return true;
}

int32_t DefaultScreenInput(InterfaceEvent* event) {
    if (!event || event->kind < kEventTick || event->kind > kEventRightUp) return 0;
    (void)UpdateCursorFeedback(event);
    switch (event->kind) {
    case kEventLeftDown: gLeftButtonDown = 1; break;
    case kEventLeftUp: gLeftButtonDown = 0; break;
    case kEventRightDown: gRightButtonDown = 1; break;
    case kEventRightUp: gRightButtonDown = 0; break;
    default: break;
    }
    // Returns 0 for handled and ignored events alike.
    return 0;
}

// Switching feedback off leaves the current shape in place; it only stops further changes from
// here.
void SetCursorFeedback(uint8_t flag) { gCursorFeedbackEnabled = flag; }
